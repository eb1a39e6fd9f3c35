/*
 * Builds and parses the 44-byte RIFF track file and keeps the track folder in line with a disc.
 * SyncCdTrackFiles encodes one file per audio track and compares it with the bytes already on
 * disk. It writes only the files that differ, atomically, then deletes the TrackNN.cda files the
 * disc no longer names. DecodeCdTrackFile accepts only the sizes and tags that EncodeCdTrackFile
 * writes.
 */
#include "media/cdaudio/CdTrackFile.h"

#include "platform/Folders.h"

#include "platform/SafeSaveFile.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

namespace sonolux {
namespace {

void put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void put16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

// Frame, second and minute bytes, then a pad byte. For 33000 sectors: 33000 % 75 = 0 and 440 % 60
// = 20, giving 7 minutes, 20 seconds, 0 frames.
void putMsf(QByteArray& b, int sectors)
{
    b.append(char(sectors % kCdSectorsPerSecond));
    b.append(char((sectors / kCdSectorsPerSecond) % 60));
    b.append(char(sectors / kCdSectorsPerSecond / 60));
    b.append('\0');
}

} // namespace

QByteArray EncodeCdTrackFile(const CdTrackFileInfo& info)
{
    QByteArray b;
    b.append("RIFF");
    // The RIFF size counts what follows it: 4 ("CDDA") + 4 ("fmt ") + 4 (size) + 24 (body) = 36,
    // so the file is 44 bytes.
    put32(b, 36);
    b.append("CDDA");
    b.append("fmt ");
    // The body is 2 + 2 + 4 + 4 + 4 + 4 + 4 = 24 bytes.
    put32(b, 24);
    put16(b, 1);
    put16(b, quint16(info.track));
    put32(b, info.discId);
    put32(b, quint32(info.startSector));
    put32(b, quint32(info.sectors));
    // The start address is on the disc's time line, so it includes the 150-sector gap; the length
    // is a plain span.
    putMsf(b, info.startSector + kCdPregapSectors);
    putMsf(b, info.sectors);
    return b;
}

std::optional<CdTrackFileInfo> DecodeCdTrackFile(const QByteArray& b)
{
    // Offsets: form and chunk tag at 8, version at 20 (not checked), track at 22, disc id at 24,
    // start at 28, length at 32. The addresses from 36 on are not read.
    if (b.size() != 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "CDDAfmt ")
        return std::nullopt;
    const auto* d = reinterpret_cast<const uchar*>(b.constData());
    if (qFromLittleEndian<quint32>(d + 4) != 36 || qFromLittleEndian<quint32>(d + 16) != 24)
        return std::nullopt;
    CdTrackFileInfo info;
    info.track = qFromLittleEndian<quint16>(d + 22);
    info.discId = qFromLittleEndian<quint32>(d + 24);
    const quint32 start = qFromLittleEndian<quint32>(d + 28);
    const quint32 length = qFromLittleEndian<quint32>(d + 32);
    // A start of 0 is allowed, but a length of 0 is refused.
    if (info.track < 1 || info.track > 99 || start > quint32(kCdLastSector) || length == 0 ||
        length > quint32(kCdLastSector))
        return std::nullopt;
    info.startSector = int(start);
    info.sectors = int(length);
    return info;
}

std::optional<CdTrackFileInfo> ReadCdTrackFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() != 44)
        return std::nullopt;
    return DecodeCdTrackFile(f.readAll());
}

QString CdTrackFolder()
{
    return ProgramFolder() + QStringLiteral("cd/");
}

bool SyncCdTrackFiles(const std::optional<CdToc>& toc)
{
    const QString folder = CdTrackFolder();
    QDir dir(folder);
    bool ok = true;
    QSet<QString> wanted;
    if (toc) {
        // The folder is created only while a disc is present.
        if (!dir.exists() && !QDir().mkpath(folder))
            return false;
        for (const CdTrack& t : toc->tracks) {
            if (!t.audio)
                continue;
            const QString name =
                QStringLiteral("Track%1.cda").arg(t.number, 2, 10, QLatin1Char('0'));
            wanted.insert(name);
            const QByteArray bytes =
                EncodeCdTrackFile({t.number, toc->discId, t.startSector, t.sectors});
            QFile existing(folder + name);
            // A file with identical bytes is left untouched, so repeated syncs do not rewrite it.
            if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
                continue;
            existing.close();
            if (!WriteFileAtomically(folder + name, bytes))
                ok = false;
        }
    }
    if (!dir.exists())
        return ok;
    // Exactly two digits, in any letter case.
    static const QRegularExpression pattern(QStringLiteral("^Track\\d\\d\\.cda$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (pattern.match(name).hasMatch() && !wanted.contains(name))
            ok = dir.remove(name) && ok;
    }
    return ok;
}

} // namespace sonolux
