/*
 * Pulls lyric text out of raw MIDI bytes without reading its chunk structure. ScanMetaEvents finds
 * each FF-type pair and reads the length after it with ReadMetaLength. It then clips the data to
 * the stretch before the next pair and appends it to the caller's box through InterpretKarText.
 * NthField is a plain splitter on a byte separator.
 */
#include "karaoke/KarMetaScan.h"

#include "karaoke/KarTextInterpreter.h"

namespace sonolux::karaoke {

QByteArray NthField(const QByteArray& text, const QByteArray& separator, int n)
{
    if (n < 1 || separator.isEmpty())
        return {};
    qsizetype start = 0;
    // Each pass skips one separator: for n = 3 on "a,b,c,d" cut at ",", start moves to 2, then 4,
    // and the field is "c".
    for (int field = 1; field < n; ++field) {
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0)
            return {};
        start = at + separator.size();
    }
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

bool ReadMetaLength(const QByteArray& bytes, qsizetype pos, qsizetype end, quint32* length,
                    qsizetype* dataStart)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= end)
            return false;
        const quint8 b = quint8(bytes.at(pos++));
        // Seven bits per byte, most significant first: the bytes 81 00 give 128.
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            *length = value;
            *dataStart = pos;
            return true;
        }
    }
    // Four bytes that all have the top bit set give no length.
    return false;
}

void ScanMetaEvents(const QByteArray& raw, quint8 type, QString& box,
                    const std::function<void()>& yield)
{
    const QByteArray separator = QByteArray(1, char(0xFF)) + char(type);
    // One pass with a cursor gives the fields 2, 3, 4... that successive
    // NthField calls would, without searching the text from its start each time.
    qsizetype at = raw.indexOf(separator);
    while (at >= 0) {
        const qsizetype start = at + separator.size();
        const qsizetype next = raw.indexOf(separator, start);
        const qsizetype end = next < 0 ? raw.size() : next;
        // Two pairs back to back, or a pair at the very end, stop the scan here, even when more
        // pairs follow.
        if (end == start)
            break;
        quint32 length = 0;
        qsizetype data = 0;
        if (ReadMetaLength(raw, start, end, &length, &data)) {
            // A declared length of 200 with only 12 bytes before the next pair takes 12.
            const qsizetype take = std::min<qsizetype>(qsizetype(length), end - data);
            InterpretKarText(raw.mid(data, take), box);
        }
        if (yield)
            yield();
        at = next;
    }
}

} // namespace sonolux::karaoke
