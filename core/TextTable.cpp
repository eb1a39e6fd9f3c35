/*
 * Serves numbered texts from a tab-separated resource table, which is loaded once on the first
 * lookup and kept for the rest of the run. LoadText adds the current language offset to the number
 * it is given. SwitchLanguage stores the choice as a preference and sets that offset, so after
 * SwitchLanguage(1) a request for text 5 returns entry 1005.
 */
#include "core/TextTable.h"

#include "core/Preferences.h"

#include <QFile>
#include <QHash>

namespace sonolux {
namespace {

int g_offset = 0;

QString unescape(QStringView field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar ch = field[i];
        // A backslash in last place has nothing to escape, so it is kept as it is. An unknown
        // escape such as \x is kept as both characters.
        if (ch != QLatin1Char('\\') || i + 1 == field.size()) {
            out += ch;
            continue;
        }
        const QChar next = field[++i];
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + QString(next);
    }
    return out;
}

const QHash<int, QString>& table()
{
    // If the resource cannot be opened, the table stays empty for the whole run and every lookup
    // returns an empty string.
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> loaded;
        QFile file(QStringLiteral(":/sonolux/texts/texttable.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return loaded;
        const QString all = QString::fromUtf8(file.readAll());
        for (QStringView line : QStringView(all).split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            // A tab at position 0 leaves no number, and a line with no tab has no text, so both
            // kinds of line are skipped.
            if (tab <= 0)
                continue;
            bool ok = false;
            const int number = line.left(tab).toInt(&ok);
            // A repeated number replaces the earlier entry, so the last such line wins.
            if (ok)
                loaded.insert(number, unescape(line.mid(tab + 1)));
        }
        return loaded;
    }();
    return texts;
}

} // namespace

QString TextAt(int number)
{
    return table().value(number);
}

QString LoadText(int n)
{
    return TextAt(n + g_offset);
}

int LanguageOffset()
{
    return g_offset;
}

void SetLanguageOffset(int offset)
{
    g_offset = offset;
}

void SwitchLanguage(int language)
{
    WritePref(QStringLiteral("SonoLang"), QString::number(language));
    g_offset = 1000 * language;
}

} // namespace sonolux
