/*
 * Converts between RichTextDocument and QTextDocument, mapping paragraph alignment to block
 * formats and each run's CharacterFormat to a QTextCharFormat and back. FillTextDocument writes
 * runs into a cleared document through one cursor; ToRichText reads every block's fragments and
 * fills missing values from the document's default font.
 */
#include "tags/rtf/TextDocumentConversion.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace sonolux {
namespace {

Qt::Alignment toQt(ParagraphAlignment a)
{
    switch (a) {
    case ParagraphAlignment::Centre:
        return Qt::AlignHCenter;
    case ParagraphAlignment::Right:
        return Qt::AlignRight;
    case ParagraphAlignment::Justify:
        return Qt::AlignJustify;
    case ParagraphAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

ParagraphAlignment fromQt(Qt::Alignment a)
{
    // When several horizontal bits are set, centre wins over right, and right over justify.
    if (a & Qt::AlignHCenter)
        return ParagraphAlignment::Centre;
    if (a & Qt::AlignRight)
        return ParagraphAlignment::Right;
    if (a & Qt::AlignJustify)
        return ParagraphAlignment::Justify;
    return ParagraphAlignment::Left;
}

QTextCharFormat toQt(const CharacterFormat& f)
{
    QTextCharFormat c;
    if (!f.font.isEmpty())
        c.setFontFamilies({f.font});
    c.setFontPointSize(f.points);
    // Weight and point size are always set, so a non-bold run is stored as explicitly normal
    // rather than left unset.
    c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(f.italic);
    c.setFontUnderline(f.underline);
    if (f.colour.isValid())
        c.setForeground(f.colour);
    return c;
}

CharacterFormat fromQt(const QTextCharFormat& c, const QFont& defaultFont)
{
    CharacterFormat f;
    const QStringList families = c.fontFamilies().toStringList();
    f.font = families.isEmpty() ? defaultFont.family() : families.first();
    // A point size of 0 or less means the fragment sets none, so the default font's size is used.
    f.points = c.fontPointSize() > 0 ? c.fontPointSize() : defaultFont.pointSizeF();
    // DemiBold and heavier count as bold, so a semibold fragment reads back as bold.
    f.bold = c.fontWeight() >= QFont::DemiBold;
    f.italic = c.fontItalic();
    f.underline = c.fontUnderline();
    // Colour is taken only from an explicitly set, non-empty brush; otherwise it stays as
    // CharacterFormat leaves it.
    if (c.hasProperty(QTextFormat::ForegroundBrush) && c.foreground().style() != Qt::NoBrush)
        f.colour = c.foreground().color();
    return f;
}

} // namespace

void FillTextDocument(QTextDocument& target, const RichTextDocument& source)
{
    // clear() leaves one empty block, which the first paragraph reuses instead of inserting
    // another that would leave an empty line at the top. The edit block makes the whole fill a
    // single undo step.
    target.clear();
    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    bool first = true;
    for (const RichParagraph& p : source.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(toQt(p.alignment));
        // The block character format comes from the first run; a paragraph with no runs gets an
        // empty format.
        const QTextCharFormat blockChars =
            p.runs.isEmpty() ? QTextCharFormat() : toQt(p.runs.first().format);
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(blockChars);
            first = false;
        } else {
            cursor.insertBlock(block, blockChars);
        }
        for (const TextRun& run : p.runs)
            cursor.insertText(run.text, toQt(run.format));
    }
    cursor.endEditBlock();
}

RichTextDocument ToRichText(const QTextDocument& source)
{
    RichTextDocument doc;
    const QFont defaultFont = source.defaultFont();
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        RichParagraph p;
        p.alignment = fromQt(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                p.runs.append({fragment.text(), fromQt(fragment.charFormat(), defaultFont)});
        }
        doc.paragraphs.append(p);
    }
    // An empty document still holds one empty block.
    if (doc.paragraphs.size() == 1 && doc.paragraphs.front().runs.isEmpty())
        doc.paragraphs.clear();
    doc.normalise();
    return doc;
}

} // namespace sonolux
