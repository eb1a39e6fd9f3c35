/*
 * Stores the syllable table as a little-endian array of records and reads it back. readRecord
 * parses one record and moves the position past it; ReadSyncData uses it first for the count
 * record and then for each syllable. Serialize, with put16 and put32, builds the same layout, and
 * WriteSyncFile adds the tag block and hands everything to one atomic file write. Entry 0 is
 * rebuilt from count_ before each write, so the written count record always matches the table.
 */
#include "karaoke/SyncFile.h"

#include "platform/SafeSaveFile.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QtEndian>

namespace sonolux::karaoke {

const QString SyncFile::kEmptyPathError = QStringLiteral("nom de fichier vide");
const QString SyncFile::kReadError = QStringLiteral("erreur dans la lecture du fichier kok");
const QString SyncFile::kWriteError =
    QStringLiteral("problème pendant la sauvegarde du fichier kok");

namespace {

const QByteArray kMark("KDT");
// An array this short takes no tag block.
constexpr int kTagBytes = 128;

// Reads one record at `pos`; false when it runs past the end.
bool readRecord(const QByteArray& bytes, qsizetype& pos, qint32* time, QByteArray* text)
{
    // The six bytes are the 32-bit time and the 16-bit length, so a record whose text is "KDT"
    // takes 9 bytes.
    if (bytes.size() - pos < 6)
        return false;
    *time = qFromLittleEndian<qint32>(bytes.constData() + pos);
    const quint16 length = qFromLittleEndian<quint16>(bytes.constData() + pos + 4);
    pos += 6;
    if (bytes.size() - pos < length)
        return false;
    *text = bytes.mid(pos, length);
    pos += length;
    return true;
}

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

SyncFile::SyncFile()
{
    // Even an empty table gets entry 0 and the closing entry, so entries_[0] always exists when
    // WriteSyncFile overwrites it.
    SetSyllables({});
}

void SyncFile::SetSyllables(const QVector<SyncEntry>& syllables)
{
    count_ = int(syllables.size());
    entries_.clear();
    entries_.reserve(count_ + 2);
    entries_.push_back({qint32(count_), QString::fromLatin1(kMark)});
    entries_.append(syllables);
    entries_.push_back({});
}

void SyncFile::SetTime(int k, qint32 ms)
{
    if (k >= 1 && k <= count_)
        entries_[k].Time = ms;
}

bool SyncFile::ReadSyncFile(const QString& path)
{
    if (path.isEmpty()) {
        lastError_ = kEmptyPathError;
        return false;
    }
    if (!QFile::exists(path))
        return true;
    QFile f(path);
    // The array is at most kMaxArrayBytes long; a tag block may follow it.
    // Reading no more than that bounds the work on a hostile file.
    if (!f.open(QIODevice::ReadOnly)) {
        lastError_ = kReadError;
        return false;
    }
    // The 128 bytes beyond the array limit leave room for a tag block after a full-size array.
    return ReadSyncData(f.read(kMaxArrayBytes + 128));
}

bool SyncFile::ReadSyncData(const QByteArray& bytes)
{
    // The 10 header bytes are skipped without being read. The time of the first record is taken as
    // the syllable count.
    qsizetype pos = kHeaderBytes;
    qint32 n = 0;
    QByteArray text;
    // Each record takes at least 6 bytes, which caps a believable count.
    if (!readRecord(bytes, pos, &n, &text) || n < 0 || n > (bytes.size() - pos) / 6) {
        lastError_ = kReadError;
        return false;
    }
    // Entries are built in a local vector and moved into the table only at the end, so any failure
    // on the way leaves the table as it was.
    QVector<SyncEntry> entries;
    entries.reserve(n + 2);
    entries.push_back({n, DecodeWindows1252(text)});
    for (qint32 k = 1; k <= n; ++k) {
        qint32 time = 0;
        if (!readRecord(bytes, pos, &time, &text)) {
            lastError_ = kReadError;
            return false;
        }
        entries.push_back({time, DecodeWindows1252(text)});
    }
    entries.push_back({});
    entries_ = std::move(entries);
    count_ = n;
    return true;
}

QByteArray SyncFile::Serialize() const
{
    QByteArray out;
    put16(out, 1);
    // The array header holds one dimension, count_ + 2 records (the count record, the syllables
    // and the closing entry), and first index 0.
    put32(out, quint32(count_ + 2));
    put32(out, 0);
    for (int k = 0; k < entries_.size(); ++k) {
        const SyncEntry& e = entries_[k];
        const QByteArray text = k == 0 ? kMark : EncodeWindows1252(e.Text);
        put32(out, quint32(k == 0 ? count_ : e.Time));
        // Both size checks return an empty array instead of a cut one, and WriteSyncFile treats
        // empty as a failure.
        if (text.size() > kMaxArrayBytes)
            return {};
        put16(out, quint16(text.size()));
        out.append(text);
        if (out.size() > kMaxArrayBytes)
            return {};
    }
    return out;
}

qsizetype SyncFile::ArrayBytes() const
{
    qsizetype bytes = kHeaderBytes;
    for (int k = 0; k < entries_.size(); ++k)
        bytes += 6 + (k == 0 ? kMark.size() : EncodeWindows1252(entries_[k].Text).size());
    return bytes;
}

bool SyncFile::WriteSyncFile(const QString& path, const QByteArray& tagBlock)
{
    if (path.isEmpty()) {
        lastError_ = kEmptyPathError;
        return false;
    }
    entries_[0] = {qint32(count_), QString::fromLatin1(kMark)};
    // The smallest array, an empty table, is 10 + 9 + 6 = 25 bytes. An array of 128 bytes or less
    // never gets the tag, just as WriteSyncFileTag leaves such files alone.
    QByteArray bytes = Serialize();
    // The tag goes in with the array: written apart, a crash between the two
    // writes would leave the song without its title and artist.
    if (bytes.size() > kTagBytes)
        bytes += tagBlock;
    if (bytes.isEmpty() || !WriteFileAtomically(path, bytes)) {
        lastError_ = kWriteError;
        return false;
    }
    return true;
}

bool IsSyncFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // 19 bytes are the header, one record header and three bytes of text. A record with longer
    // text fails readRecord, and one with shorter text fails the comparison.
    const QByteArray head = f.read(SyncFile::kHeaderBytes + 6 + 3);
    qsizetype pos = SyncFile::kHeaderBytes;
    qint32 n = 0;
    QByteArray text;
    return readRecord(head, pos, &n, &text) && text == kMark;
}

} // namespace sonolux::karaoke
