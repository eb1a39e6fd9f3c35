#include "karaoke/KarLyricsExtraction.h"

#include "core/TextTable.h"
#include "karaoke/KarMetaScan.h"
#include "karaoke/KarTextInterpreter.h"

#include <QFile>

#include <array>
#include <initializer_list>

namespace sonolux::karaoke {
namespace {

// Tracks this long were never read by the structured read; their files go to
// the raw stages, which find the same lyrics.
constexpr quint32 kMaxTrackBytes = 32767;

quint32 be32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 |
           quint32(quint8(b[at + 2])) << 8 | quint32(quint8(b[at + 3]));
}

quint16 be16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}

bool isLyricsTrackName(const QByteArray& name)
{
    return name.left(5).trimmed().toLower() == "words" || name.left(7).toLower() == "paroles";
}

// Interprets the text events of a lyrics track. The walk is deliberately
// loose (it resynchronises on any byte below 128 followed by FF 01) so that
// tracks with odd events in between still give their words.
void walkTextEvents(const QByteArray& data, qsizetype from, QString& box)
{
    const qsizetype last = data.size() - 4;
    qsizetype i = from;
    while (i <= last) {
        if (quint8(data[i]) >= 0x80) {
            ++i;
            continue;
        }
        ++i;
        if (quint8(data[i]) == 0xFF && data[i + 1] == 0x01) {
            quint32 length = 0;
            qsizetype text = 0;
            if (!ReadMetaLength(data, i + 2, data.size(), &length, &text))
                return;
            const qsizetype take = std::min<qsizetype>(qsizetype(length), data.size() - text);
            InterpretKarText(data.mid(text, take), box);
            i = text + take;
        } else {
            ++i;
        }
    }
}

struct NameEvent
{
    qsizetype eventStart; // the FF byte
    qsizetype nameEnd;    // just after the name
    QByteArray name;
};

// Every track-name event (FF 03, a length, the name) of the raw file, in file order.
QVector<NameEvent> trackNames(const QByteArray& raw)
{
    QVector<NameEvent> names;
    const QByteArray marker("\xFF\x03", 2);
    for (qsizetype at = raw.indexOf(marker); at >= 0; at = raw.indexOf(marker, at + 2)) {
        quint32 length = 0;
        qsizetype start = 0;
        if (!ReadMetaLength(raw, at + 2, raw.size(), &length, &start))
            continue;
        const qsizetype take = std::min<qsizetype>(qsizetype(length), raw.size() - start);
        names.push_back({at, start + take, raw.mid(start, take)});
    }
    return names;
}

const NameEvent* firstNamed(const QVector<NameEvent>& names,
                            std::initializer_list<const char*> wanted, qsizetype from = 0)
{
    for (const NameEvent& n : names) {
        if (n.eventStart < from)
            continue;
        for (const char* w : wanted)
            if (n.name == QByteArray(w))
                return &n;
    }
    return nullptr;
}

const std::initializer_list<const char*> kWordsNames = {"Words", "Paroles", "Words ", "Paroles "};
// "Mélodie" in Windows-1252.
const std::initializer_list<const char*> kMelodyNames = {"Melody", "M\xE9lodie", "Melody ",
                                                         "M\xE9lodie "};
const std::initializer_list<const char*> kInfoNames = {"Soft karaoke", "Soft Karaoke",
                                                       "Soft karaoke ", "Soft Karaoke "};

// The stretch from just after the first start name (or the file's start) up
// to the first end name after it (or the file's end). Looking for the end
// after the start keeps files whose melody track comes first from giving an
// empty section.
QByteArray section(const QByteArray& raw, const QVector<NameEvent>& names,
                   std::initializer_list<const char*> startNames,
                   std::initializer_list<const char*> endNames)
{
    const NameEvent* start = firstNamed(names, startNames);
    const qsizetype from = start ? start->nameEnd : 0;
    const NameEvent* end = firstNamed(names, endNames, from);
    const qsizetype to = end ? end->eventStart : raw.size();
    return raw.mid(from, to - from);
}

} // namespace

bool ParseSoftKaraoke(const QByteArray& file, QString& box)
{
    box.clear();
    if (file.size() < 14 || !file.startsWith("MThd"))
        return false;
    const quint32 headerLength = be32(file, 4);
    if (headerLength < 6 || headerLength > quint32(file.size()) - 8)
        return false;
    const int trackCount = be16(file, 10);
    qsizetype pos = 8 + qsizetype(headerLength);

    // Reads one chunk header and its data; false on any damage.
    QByteArray data;
    const auto readTrack = [&]() {
        if (pos + 8 > file.size() || file.mid(pos, 4) != "MTrk")
            return false;
        const quint32 length = be32(file, pos + 4);
        if (length >= kMaxTrackBytes || qsizetype(length) > file.size() - pos - 8)
            return false;
        data = file.mid(pos + 8, length);
        pos += 8 + qsizetype(length);
        return true;
    };

    if (!readTrack())
        return false;
    for (int track = 2; track <= trackCount; ++track) {
        if (!readTrack())
            return false;
        const qsizetype nameEvent = data.indexOf(QByteArray("\xFF\x03", 2));
        if (nameEvent < 0)
            continue;
        quint32 nameLength = 0;
        qsizetype nameStart = 0;
        if (!ReadMetaLength(data, nameEvent + 2, data.size(), &nameLength, &nameStart))
            continue;
        const qsizetype nameEnd =
            std::min<qsizetype>(nameStart + qsizetype(nameLength), data.size());
        if (!isLyricsTrackName(data.mid(nameStart, nameEnd - nameStart)))
            continue;
        walkTextEvents(data, nameEnd, box);
        return true;
    }
    return false;
}

bool ParseSoftKaraokeFile(const QString& path, QString& box)
{
    box.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return ParseSoftKaraoke(f.readAll(), box);
}

KarExtraction ExtractKarLyrics(const QByteArray& file,
                               const std::function<void(const QString&)>& notice,
                               const std::function<void()>& yield)
{
    KarExtraction result;
    if (ParseSoftKaraoke(file, result.text))
        return result;

    const QVector<NameEvent> names = trackNames(file);
    if (yield)
        yield();

    result.text.clear();
    ScanMetaEvents(section(file, names, kWordsNames, kMelodyNames), 0x01, result.text, yield);
    result.text += QLatin1Char('\n');
    ScanMetaEvents(section(file, names, kInfoNames, kWordsNames), 0x01, result.text, yield);

    const bool known = firstNamed(names, kInfoNames) || firstNamed(names, kMelodyNames) ||
                       firstNamed(names, kWordsNames);
    if (known)
        return result;

    result.unknownFormat = true;
    result.text.clear();
    if (notice)
        notice(LoadText(Text::KaraokeFormatNotRecognised));
    for (quint8 type : {0x03, 0x06, 0x05, 0x01, 0x02, 0x04})
        ScanMetaEvents(file, type, result.text, yield);
    return result;
}

KarExtraction ExtractKarLyricsFile(const QString& path,
                                   const std::function<void(const QString&)>& notice,
                                   const std::function<void()>& yield)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ExtractKarLyrics(f.readAll(), notice, yield);
}

} // namespace sonolux::karaoke
