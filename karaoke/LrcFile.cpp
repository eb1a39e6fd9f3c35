#include "karaoke/LrcFile.h"

#include <QRegularExpression>

#include <algorithm>

namespace sonolux::karaoke {

QString LrcTime(qint64 ms)
{
    ms = std::max<qint64>(0, ms);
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
        if (line.ParagraphStart)
            out += QLatin1Char('[') + LrcTime(line.StartMs()) + QLatin1String("]\n");
        out += QLatin1Char('[') + LrcTime(line.StartMs()) + QLatin1Char(']');
        for (const KaraokeSyllable& s : line.Syllables)
            out += QLatin1Char('<') + LrcTime(s.StartMs) + QLatin1Char('>') + s.Text;
        out += QLatin1Char('\n');
    }
    return out;
}

namespace {

// "mm:ss", "mm:ss.x", "mm:ss.xx" or "mm:ss.xxx" in milliseconds; -1 when not a time.
qint64 parseTime(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,4}):(\\d{1,2})(?:[.:](\\d{1,3}))?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return -1;
    qint64 ms = m.captured(1).toLongLong() * 60000 + m.captured(2).toLongLong() * 1000;
    QString fraction = m.captured(3);
    if (!fraction.isEmpty()) {
        fraction = fraction.leftJustified(3, QLatin1Char('0'));
        ms += fraction.toLongLong();
    }
    return ms;
}

struct TimedLine
{
    qint64 ms;
    int order;
    QString body; // the text after the line's time tags
};

} // namespace

std::optional<KaraokeSong> ReadLrc(const QString& text)
{
    static const QRegularExpression tagRe(QStringLiteral("^\\[([^\\]]*)\\]"));
    static const QRegularExpression wordRe(QStringLiteral("<([^>]*)>"));
    KaraokeSong song;
    song.Kind = QStringLiteral("LRC");
    qint64 offset = 0;
    QVector<TimedLine> lines;
    int order = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        QVector<qint64> times;
        QRegularExpressionMatch m;
        while ((m = tagRe.match(line)).hasMatch()) {
            const QString tag = m.captured(1);
            const qint64 t = parseTime(tag);
            if (t >= 0) {
                times.push_back(t);
            } else {
                const qsizetype colon = tag.indexOf(QLatin1Char(':'));
                const QString key = tag.left(colon).trimmed().toLower();
                const QString value = colon < 0 ? QString() : tag.mid(colon + 1).trimmed();
                if (key == QLatin1String("ti"))
                    song.Title = value;
                else if (key == QLatin1String("ar"))
                    song.Artist = value;
                else if (key == QLatin1String("offset"))
                    offset = value.toLongLong();
            }
            line.remove(0, m.capturedLength());
        }
        for (qint64 t : times)
            lines.push_back({t, order++, line});
    }
    if (lines.isEmpty())
        return std::nullopt;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TimedLine& a, const TimedLine& b) { return a.ms < b.ms; });

    bool paragraph = false;
    for (const TimedLine& l : lines) {
        KaraokeLine line;
        line.ParagraphStart = paragraph;
        qint64 syllableStart = l.ms;
        qsizetype pos = 0;
        // Text before the first syllable tag (or the whole line) is sung at the line's time.
        for (QRegularExpressionMatchIterator it = wordRe.globalMatch(l.body); it.hasNext();) {
            const QRegularExpressionMatch w = it.next();
            const QString before = l.body.mid(pos, w.capturedStart() - pos);
            if (!before.isEmpty())
                line.Syllables.push_back({std::max<qint64>(0, syllableStart - offset), before});
            const qint64 t = parseTime(w.captured(1));
            if (t >= 0)
                syllableStart = t;
            pos = w.capturedEnd();
        }
        const QString rest = l.body.mid(pos);
        if (!rest.isEmpty())
            line.Syllables.push_back({std::max<qint64>(0, syllableStart - offset), rest});
        if (line.Syllables.isEmpty() || line.Text().trimmed().isEmpty()) {
            paragraph = !song.Lines.isEmpty();
            continue;
        }
        paragraph = false;
        song.Lines.push_back(line);
    }
    if (song.IsEmpty())
        return std::nullopt;
    return song;
}

} // namespace sonolux::karaoke
