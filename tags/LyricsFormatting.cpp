/*
 * Formatting commands for the lyrics box's QTextCursor, plus one that formats a RichTextDocument
 * directly. Each cursor command gets its Range from rangeOf and merges a format over that span
 * through a separate cursor, so the user's cursor does not move. When the range was the whole
 * text, the user's cursor is unselected and given the format, so typing continues in it.
 * ToggleStyle and ChangeFontSize read the existing formats through forEachPiece before changing
 * anything.
 */
#include "tags/LyricsFormatting.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>

namespace sonolux {
namespace {

// The range a command works on: the selection, or the whole document.
struct Range
{
    int start;
    int end;
    // Set only when there was no selection; commands then clear the selection and carry the format
    // to the cursor.
    bool wholeText;
};

Range rangeOf(const QTextCursor& cursor)
{
    if (cursor.hasSelection())
        return {cursor.selectionStart(), cursor.selectionEnd(), false};
    // With no selection the range runs from 0 to the document's end position.
    QTextCursor all(cursor.document());
    all.movePosition(QTextCursor::End);
    return {0, all.position(), true};
}

// Calls f for each piece of text of one format inside the range.
void forEachPiece(QTextDocument* doc, const Range& r,
                  const std::function<void(int start, int end, const QTextCharFormat&)>& f)
{
    // A block that starts exactly at r.end is still visited; its fragments clip to empty and fail
    // the s < e test.
    for (QTextBlock b = doc->findBlock(r.start); b.isValid() && b.position() <= r.end;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Fragments are clipped to the range: a fragment at 5..20 with range 10..15 reports
            // 10..15.
            const int s = std::max(frag.position(), r.start);
            const int e = std::min(frag.position() + frag.length(), r.end);
            if (s < e)
                f(s, e, frag.charFormat());
        }
    }
}

bool hasStyle(const QTextCharFormat& f, CharacterStyle style)
{
    switch (style) {
    case CharacterStyle::Bold:
        // DemiBold and heavier count as bold, so a semi-bold run is treated as styled.
        return f.fontWeight() >= QFont::DemiBold;
    case CharacterStyle::Italic:
        return f.fontItalic();
    case CharacterStyle::Underline:
        return f.fontUnderline();
    }
    return false;
}

void mergeOver(QTextCursor& cursor, const Range& r, const QTextCharFormat& format)
{
    QTextCursor c(cursor.document());
    c.setPosition(r.start);
    c.setPosition(r.end, QTextCursor::KeepAnchor);
    c.mergeCharFormat(format);
    if (r.wholeText) {
        cursor.clearSelection();
        // Text typed next continues in the new format.
        cursor.mergeCharFormat(format);
    }
}

} // namespace

void ApplyAlignment(QTextCursor& cursor, ParagraphAlignment alignment)
{
    const Range r = rangeOf(cursor);
    Qt::Alignment a = Qt::AlignLeft;
    if (alignment == ParagraphAlignment::Centre)
        a = Qt::AlignHCenter;
    else if (alignment == ParagraphAlignment::Right)
        a = Qt::AlignRight;
    else if (alignment == ParagraphAlignment::Justify)
        a = Qt::AlignJustify;
    QTextCursor c(cursor.document());
    c.setPosition(r.start);
    c.setPosition(r.end, QTextCursor::KeepAnchor);
    QTextBlockFormat block;
    block.setAlignment(a);
    c.mergeBlockFormat(block);
    if (r.wholeText)
        cursor.clearSelection();
}

bool ToggleStyle(QTextCursor& cursor, CharacterStyle style)
{
    const Range r = rangeOf(cursor);
    bool anyStyled = false;
    bool anyPlain = false;
    forEachPiece(cursor.document(), r, [&](int, int, const QTextCharFormat& f) {
        (hasStyle(f, style) ? anyStyled : anyPlain) = true;
    });
    if (anyStyled && anyPlain)
        return false;
    // An empty range has no pieces, so both flags stay false and the style is set.
    const bool set = !anyStyled;
    QTextCharFormat format;
    switch (style) {
    case CharacterStyle::Bold:
        format.setFontWeight(set ? QFont::Bold : QFont::Normal);
        break;
    case CharacterStyle::Italic:
        format.setFontItalic(set);
        break;
    case CharacterStyle::Underline:
        format.setFontUnderline(set);
        break;
    }
    mergeOver(cursor, r, format);
    return true;
}

void ChangeFontSize(QTextCursor& cursor, double deltaPoints)
{
    const Range r = rangeOf(cursor);
    const double fallback = cursor.document()->defaultFont().pointSizeF();
    struct Piece
    {
        int start;
        int end;
        double points;
    };
    // Sizes are gathered first and applied afterwards, so the walk over fragments never sees
    // formats this command has already changed.
    QVector<Piece> pieces;
    forEachPiece(cursor.document(), r, [&](int s, int e, const QTextCharFormat& f) {
        // A piece with no size of its own uses the document default. For example, default 10 with
        // delta -9 gives 1, which is raised to 2.
        const double now = f.fontPointSize() > 0 ? f.fontPointSize() : fallback;
        pieces.append({s, e, std::max(2.0, now + deltaPoints)});
    });
    for (const Piece& p : pieces) {
        QTextCharFormat format;
        format.setFontPointSize(p.points);
        QTextCursor c(cursor.document());
        c.setPosition(p.start);
        c.setPosition(p.end, QTextCursor::KeepAnchor);
        c.mergeCharFormat(format);
    }
    if (r.wholeText) {
        cursor.clearSelection();
        // When pieces were changed, the cursor's format is read after those merges, so delta is
        // added here only for an empty document.
        const double now = cursor.charFormat().fontPointSize() > 0
                               ? cursor.charFormat().fontPointSize()
                               : fallback;
        QTextCharFormat format;
        format.setFontPointSize(std::max(2.0, now + (pieces.isEmpty() ? deltaPoints : 0)));
        cursor.mergeCharFormat(format);
    }
}

void SetFontFamily(QTextCursor& cursor, const QString& family)
{
    if (family.isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies({family});
    mergeOver(cursor, rangeOf(cursor), format);
}

void FormatAsPlainLyrics(RichTextDocument& document, const QString& family, double points)
{
    for (RichParagraph& p : document.paragraphs) {
        p.alignment = ParagraphAlignment::Centre;
        for (TextRun& run : p.runs) {
            run.format.font = family;
            run.format.points = points;
        }
    }
    // Only alignment, font name and size are overwritten; the text of each run is kept.
    document.normalise();
}

} // namespace sonolux
