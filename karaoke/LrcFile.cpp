/*
 * Writes and reads LRC lyrics. WriteLrc puts the title and artist tags first, then one line per
 * lyric line: a line time tag followed by an angle-bracket time before each syllable. ReadLrc
 * reads the leading bracket tags of each text line, either time tags or ti/ar/offset, and gives
 * every time tag that line's body. It then sorts the entries by time and splits each body at its
 * angle-bracket times into syllables. A blank timed line marks the next kept line as opening a
 * paragraph, so a paragraph written by WriteLrc reads back the same way.
 */
#include "karaoke/LrcFile.h"

#include "platform/SafeSaveFile.h"

#include <algorithm>

namespace sonolux::karaoke {

QString LrcTime(qint64 ms)
{
    ms = std::max<qint64>(0, ms);
    // Rounds to the nearest hundredth; negative times become zero. Example: 65432 ms gives 6543
    // hundredths, which is 1 minute, 5 seconds and 43 hundredths, written "01:05.43". The minutes
    // field widens past two digits after 99 minutes.
    const qint64 centis = (ms + 5) / 10;
    return QStringLiteral("%1:%2.%3")
        .arg(centis / 6000, 2, 10, QLatin1Char('0'))
        .arg((centis / 100) % 60, 2, 10, QLatin1Char('0'))
        .arg(centis % 100, 2, 10, QLatin1Char('0'));
}

QString WriteLrc(const KaraokeSong& song)
{
    QString out;
    if (!song.Title.isEmpty())
        out += QStringLiteral("[ti:%1]\n").arg(song.Title);
    if (!song.Artist.isEmpty())
        out += QStringLiteral("[ar:%1]\n").arg(song.Artist);
    for (const KaraokeLine& line : song.Lines) {
        if (line.Syllables.isEmpty())
            continue;
        // The paragraph is written as a body-less line at the same time. Because the sort is
        // stable, ReadLrc keeps it before the lyric line and marks that line as a paragraph start.
        if (line.ParagraphStart)
            out += QLatin1Char('[') + LrcTime(line.StartMs()) + QLatin1String("]\n");
        out += QLatin1Char('[') + LrcTime(line.StartMs()) + QLatin1Char(']');
        for (const KaraokeSyllable& s : line.Syllables)
            out += QLatin1Char('<') + LrcTime(s.StartMs) + QLatin1Char('>') + s.Text;
        out += QLatin1Char('\n');
    }
    return out;
}

bool WriteLrcFile(const QString& path, const KaraokeSong& song)
{
    // The text is stored as UTF-8.
    return WriteFileAtomically(path, WriteLrc(song).toUtf8());
}

namespace {

// The number of up to `maxDigits` digits at `pos`, moving past them; -1 when
// there is no digit there.
qint64 digitsAt(QStringView text, qsizetype& pos, int maxDigits, int* count = nullptr)
{
    qint64 value = 0;
    int n = 0;
    // At most `maxDigits` digits are read. With "12345:00" the minutes stop at "1234", the next
    // character is "5" rather than ":", and parseTime rejects the text.
    while (pos < text.size() && n < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++n;
    }
    if (count)
        *count = n;
    return n == 0 ? -1 : value;
}

// "mm:ss", "mm:ss.x", "mm:ss.xx" or "mm:ss.xxx" in milliseconds; -1 when not a time.
qint64 parseTime(QStringView text)
{
    text = text.trimmed();
    qsizetype pos = 0;
    const qint64 minutes = digitsAt(text, pos, 4);
    if (minutes < 0 || pos >= text.size() || text[pos] != u':')
        return -1;
    ++pos;
    const qint64 seconds = digitsAt(text, pos, 2);
    if (seconds < 0)
        return -1;
    qint64 ms = minutes * 60000 + seconds * 1000;
    // Either "." or ":" is taken before the fraction. Example: "01:02.5" gives 60000 + 2000 + 500
    // = 62500.
    if (pos < text.size() && (text[pos] == u'.' || text[pos] == u':')) {
        ++pos;
        int count = 0;
        const qint64 fraction = digitsAt(text, pos, 3, &count);
        if (fraction < 0)
            return -1;
        // ".5" is half a second, ".05" five hundredths.
        ms += fraction * (count == 1 ? 100 : count == 2 ? 10 : 1);
    }
    // Anything left after the time, such as "01:02x", makes the whole tag not a time.
    return pos == text.size() ? ms : -1;
}

struct TimedLine
{
    qint64 ms;
    int order;
    // This is a view into the text passed to ReadLrc, so it is valid only while that text lives.
    QStringView body; // the text after the line's time tags
};

} // namespace

// One pass over the text: every search starts where the last one ended, so
// a line of a million time tags costs no more than a million short lines.
std::optional<KaraokeSong> ReadLrc(const QString& text)
{
    KaraokeSong song;
    song.Kind = QStringLiteral("LRC");
    qint64 offset = 0;
    QVector<TimedLine> lines;
    int order = 0;
    const QStringView all(text);
    qsizetype lineStart = 0;
    // "<=" lets a text without a final newline still have its last line read.
    while (lineStart <= all.size()) {
        qsizetype lineEnd = all.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = all.size();
        QStringView line = all.sliced(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Every time tag at the head of this line gets the same body at the loop below. Example:
        // "[00:10.00][01:20.00]chorus" gives two entries, both with body "chorus".
        const qsizetype firstTime = lines.size();
        qsizetype pos = 0;
        // Tags are read only at the start of a line. A "[" without a "]" ends the tags, and the
        // rest of the line, bracket included, becomes the body.
        while (pos < line.size() && line[pos] == u'[') {
            const qsizetype close = line.indexOf(u']', pos + 1);
            if (close < 0)
                break;
            const QStringView tag = line.sliced(pos + 1, close - pos - 1);
            pos = close + 1;
            const qint64 t = parseTime(tag);
            if (t >= 0) {
                lines.push_back({t, 0, {}});
                continue;
            }
            const qsizetype colon = tag.indexOf(u':');
            // Unknown keys are ignored. A non-numeric offset reads as 0. The last offset tag in
            // the file applies to every time, because it is subtracted only after all lines are
            // read.
            const QString key = (colon < 0 ? tag : tag.left(colon)).trimmed().toString().toLower();
            const QString value = colon < 0 ? QString() : tag.mid(colon + 1).trimmed().toString();
            if (key == QLatin1String("ti"))
                song.Title = value;
            else if (key == QLatin1String("ar"))
                song.Artist = value;
            else if (key == QLatin1String("offset"))
                offset = value.toLongLong();
        }
        const QStringView body = line.sliced(pos);
        for (qsizetype i = firstTime; i < lines.size(); ++i) {
            lines[i].order = order++;
            lines[i].body = body;
        }
    }
    if (lines.isEmpty())
        return std::nullopt;
    // Sorting uses only the time and is stable, so equal times keep their file order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TimedLine& a, const TimedLine& b) { return a.ms < b.ms; });

    bool paragraph = false;
    for (const TimedLine& l : lines) {
        KaraokeLine line;
        line.ParagraphStart = paragraph;
        qint64 syllableStart = l.ms;
        const auto add = [&](QStringView piece) {
            if (!piece.isEmpty())
                line.Syllables.push_back(
                    {std::max<qint64>(0, syllableStart - offset), piece.toString()});
        };
        // Text before the first syllable tag (or the whole line) is sung at
        // the line's time; "<" without a closing ">" is text.
        qsizetype pos = 0;
        for (;;) {
            const qsizetype open = l.body.indexOf(u'<', pos);
            const qsizetype close = open < 0 ? -1 : l.body.indexOf(u'>', open + 1);
            if (close < 0)
                break;
            add(l.body.sliced(pos, open - pos));
            const qint64 t = parseTime(l.body.sliced(open + 1, close - open - 1));
            // The text inside a tag that is not a time is dropped. The following syllables keep
            // the previous start time.
            if (t >= 0)
                syllableStart = t;
            pos = close + 1;
        }
        add(l.body.sliced(pos));
        // A whitespace-only line counts as blank. Several blanks in a row still give one
        // paragraph, and blanks before the first kept line give none.
        if (line.Syllables.isEmpty() || line.Text().trimmed().isEmpty()) {
            paragraph = !song.Lines.isEmpty();
            continue;
        }
        paragraph = false;
        song.Lines.push_back(line);
    }
    // A text whose timed lines are all blank yields nothing, just like a text with no time tags.
    if (song.IsEmpty())
        return std::nullopt;
    return song;
}

} // namespace sonolux::karaoke
