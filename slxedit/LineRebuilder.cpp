/*
 * playlistLines splits text into trimmed lines; deleteSearchText and normaliseLines both rebuild a
 * playlist from those lines, the first joining them with LF and the second ending each with CR LF.
 * Because both go through playlistLines, either one also drops blank lines and the blanks at line
 * ends.
 */
#include "slxedit/LineRebuilder.h"

#include "slxedit/SearchText.h"

namespace sonolux::slxedit {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString withoutBlanks(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    // Only space and tab count as blanks, so a no-break space at a line's end is kept.
    while (begin < end && isBlank(line.at(begin)))
        ++begin;
    while (end > begin && isBlank(line.at(end - 1)))
        --end;
    return line.mid(begin, end - begin).toString();
}

} // namespace

QStringList playlistLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // The <= gives one last pass at start == size for text after the final line end; on "a\n" that
    // pass reads an empty line and drops it.
    while (start <= size) {
        qsizetype end = start;
        while (end < size && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        QString line = withoutBlanks(QStringView(text).mid(start, end - start));
        if (!line.isEmpty())
            lines.append(line);
        if (end < size && text.at(end) == QLatin1Char('\r') && end + 1 < size &&
            text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return lines;
}

QString deleteSearchText(const QString& text, const QString& searchText)
{
    const Qt::CaseSensitivity sensitivity =
        isWindowsFormPath(searchText) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QStringList lines = playlistLines(text);
    for (QString& line : lines) {
        // An empty search text would match every line, so it is skipped and the lines are only
        // rebuilt.
        if (!searchText.isEmpty() && line.startsWith(searchText, sensitivity))
            line.remove(0, searchText.size());
    }
    return lines.join(QLatin1Char('\n'));
}

QString normaliseLines(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (const QString& line : playlistLines(text)) {
        result += line;
        result += QStringLiteral("\r\n");
    }
    return result;
}

} // namespace sonolux::slxedit
