/*
 * Helpers of the lyrics document model: font-name cleaning, flattening to plain text, an emptiness
 * test, building from plain lines, and merging runs.
 */
#include "tags/rtf/RichTextDocument.h"

#include <QRegularExpression>

namespace sonolux {

QString CleanFontName(const QString& name)
{
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
        // Everything below U+0020 is dropped, tabs and line breaks included.
        if (c.unicode() >= 0x20)
            clean += c;
    }
    return clean.trimmed();
}

QString RichTextDocument::plainText() const
{
    QString text;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // n paragraphs give n - 1 newlines, so an empty last paragraph still adds a trailing '\n'.
        if (i > 0)
            text += QLatin1Char('\n');
        for (const TextRun& run : paragraphs[i].runs)
            text += run.text;
    }
    // Done after joining, so line breaks inside a paragraph and paragraph ends both read as '\n'.
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    return text;
}

bool RichTextDocument::isEmpty() const
{
    // Paragraphs with no runs, or with only empty runs, do not count as text.
    for (const RichParagraph& p : paragraphs) {
        for (const TextRun& run : p.runs) {
            if (!run.text.isEmpty())
                return false;
        }
    }
    return true;
}

RichTextDocument RichTextDocument::fromPlainText(const QString& text, const CharacterFormat& format,
                                                 ParagraphAlignment alignment)
{
    RichTextDocument doc;
    // "\r\n" comes first in the pattern, so a Windows line end counts as one break and not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // Empty pieces are kept, so each blank line becomes a paragraph without runs, and an empty
    // text gives one empty paragraph.
    for (const QString& line : text.split(lineEnd)) {
        RichParagraph p;
        p.alignment = alignment;
        if (!line.isEmpty())
            p.runs.append({line, format});
        doc.paragraphs.append(p);
    }
    return doc;
}

void RichTextDocument::normalise()
{
    for (RichParagraph& p : paragraphs) {
        QVector<TextRun> merged;
        for (const TextRun& run : p.runs) {
            if (run.text.isEmpty())
                continue;
            // Compared with the last kept run, so runs separated only by empty ones merge too.
            if (!merged.isEmpty() && merged.back().format == run.format)
                merged.back().text += run.text;
            else
                merged.append(run);
        }
        p.runs = merged;
    }
}

} // namespace sonolux
