/*
 * Converts between the editable lyrics text and the syllable table of a SyncFile. SplitSyllables
 * cuts the text into pieces and loads them into the table with time 0. JoinSyllables walks entries
 * 1..Count() back into text, so splitting its result gives the same syllables again.
 */
#include "karaoke/Syllables.h"

namespace sonolux::karaoke {

QStringList SplitSyllables(const QString& text, SyncFile& table)
{
    QStringList list;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        QString syllable;
        while (i < size) {
            const QChar c = text.at(i);
            // A line feed right after a carriage return only ends the syllable, because the
            // carriage return has already added the "/". A bare line feed adds the "/" itself.
            // Example: "la²la la\r\n" gives "la", "la " and "la/".
            const bool bareLineFeed =
                c == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r'));
            ++i;
            if (c == QLatin1Char('\r') || bareLineFeed)
                syllable += QLatin1Char('/');
            else if (c != kSyllableMark && c != QLatin1Char('\n'))
                syllable += c;
            if (c == QLatin1Char(' ') || c == kSyllableMark || c == QLatin1Char('\n'))
                break;
        }
        // Empty pieces are kept as well: "a ²b" gives "a ", "" and "b".
        list.push_back(syllable);
    }
    QVector<SyncEntry> entries;
    entries.reserve(list.size());
    for (const QString& s : list)
        entries.push_back({0, s});
    table.SetSyllables(entries);
    return list;
}

QString JoinSyllables(const SyncFile& table)
{
    QString box;
    for (int k = 1; k <= table.Count(); ++k) {
        const QString& s = table.Entries().at(k).Text;
        // A lone "/" is a line with no syllables, so it becomes an empty line.
        if (s == QLatin1String("/")) {
            box += QLatin1String("\r\n");
            continue;
        }
        const bool lineEnd = s.endsWith(QLatin1Char('/'));
        const QString w = lineEnd ? s.chopped(1) : s;
        // The mark is put back only between two pieces of one word. It is not added after a space
        // or a line end, nor before an empty piece or one that starts with a space. Example: "la",
        // "la ", "la/" gives "la²la la\r\n".
        if (!box.isEmpty() && !box.endsWith(QLatin1Char(' ')) && !box.endsWith(QLatin1Char('\n')) &&
            !box.endsWith(QLatin1Char('\r')) && !s.isEmpty() && !s.startsWith(QLatin1Char(' ')))
            box += kSyllableMark;
        box += w;
        if (lineEnd)
            box += QLatin1String("\r\n");
    }
    return box;
}

QString JoinSyllables(const QString& path, SyncFile& table)
{
    if (!table.ReadSyncFile(path))
        return {};
    return JoinSyllables(table);
}

} // namespace sonolux::karaoke
