/*
 * Converts "description|patterns" pairs from the text table into QFileDialog filter syntax, and
 * opens the lyrics import dialog with such a filter.
 */
#include "tags/widgets/LyricsFileDialog.h"

#include "core/TextTable.h"
#include "platform/Folders.h"

#include <QFileDialog>

namespace sonolux {

QString DialogFilterOf(const QString& tableFilter)
{
    const QStringList parts = tableFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Reads the parts in pairs, so a trailing unpaired part is dropped. For example, "Text
    // (*.txt)|*.txt;*.rtf" becomes "Text (*.txt *.rtf)". An existing parenthesis in the
    // description is cut off so the patterns are not written twice.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i];
        const qsizetype paren = description.indexOf(QLatin1Char('('));
        if (paren > 0)
            description = description.left(paren).trimmed();
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString ChooseLyricsFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, LoadText(Text::ImportLyricsTitle),
                                        ProgramFolder() + QStringLiteral("lyrics"),
                                        DialogFilterOf(LoadText(Text::LyricsFileFilter)));
}

} // namespace sonolux
