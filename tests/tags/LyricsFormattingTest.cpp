/*
 * Tests the formatting commands used on a QTextDocument filled from a RichTextDocument: a style is
 * toggled only when the selection is uniform, sizes go up and down in steps, and alignment and
 * font family can be set. Each result is read back with ToRichText, so the checks see the formats
 * that would be saved.
 */
#include "tags/LyricsFormatting.h"

#include "tags/rtf/TextDocumentConversion.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

namespace sonolux {
namespace {

// "aaa" plain 10 pt, "bbb" bold 14 pt in paragraph 1; "ccc" plain 10 pt in paragraph 2.
RichTextDocument mixed()
{
    CharacterFormat plain;
    plain.font = QStringLiteral("Arial");
    plain.points = 10;
    CharacterFormat bold = plain;
    bold.bold = true;
    bold.points = 14;
    RichTextDocument d;
    d.paragraphs = {
        {ParagraphAlignment::Left, {{QStringLiteral("aaa"), plain}, {QStringLiteral("bbb"), bold}}},
        {ParagraphAlignment::Left, {{QStringLiteral("ccc"), plain}}}};
    return d;
}

// An end of -1 leaves the cursor at `start` with no selection.
QTextCursor select(QTextDocument& doc, int start, int end)
{
    QTextCursor c(&doc);
    c.setPosition(start);
    if (end >= 0)
        c.setPosition(end, QTextCursor::KeepAnchor);
    return c;
}

TEST(LyricsFormatting, StylesToggleOnlyWhenUniform)
{
    struct Case
    {
        const char* what;
        int start;
        int end; // -1: no selection
        bool changed;
        QVector<bool> boldPerLetterGroup; // aaa, bbb, ccc
    };
    // Positions: "aaabbb" takes 0 to 5, the paragraph break is at 6, and "ccc" takes 7 to 9, so
    // 7..10 selects exactly "ccc".
    const Case cases[] = {
        {"plain selection becomes bold", 0, 3, true, {true, true, false}},
        {"bold selection becomes plain", 3, 6, true, {false, false, false}},
        {"mixed selection: nothing", 1, 5, false, {false, true, false}},
        {"no selection, mixed text: nothing", 2, -1, false, {false, true, false}},
        {"the second paragraph, all plain", 7, 10, true, {false, true, true}},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        FillTextDocument(doc, mixed());
        QTextCursor cursor = select(doc, c.start, c.end);
        EXPECT_EQ(ToggleStyle(cursor, CharacterStyle::Bold), c.changed) << c.what;
        const RichTextDocument after = ToRichText(doc);
        const QString text = after.plainText();
        QVector<bool> bold;
        // A cursor's charFormat is the format of the character before it, so group + 1 reads the
        // first letter of each group.
        for (int group : {0, 3, 7}) {
            QTextCursor probe(&doc);
            probe.setPosition(group + 1);
            bold.append(probe.charFormat().fontWeight() >= QFont::DemiBold);
        }
        EXPECT_EQ(bold, c.boldPerLetterGroup) << c.what;
        // Toggling changes formats only; the text must stay "aaabbb\nccc" in every case.
        EXPECT_EQ(text, QStringLiteral("aaabbb\nccc")) << c.what;
    }

    // All plain, no selection: the whole text, left unselected.
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("one\ntwo"));
    QTextCursor cursor(&doc);
    // With no selection and uniform text the whole document is toggled, and the cursor is left
    // without a selection.
    ASSERT_TRUE(ToggleStyle(cursor, CharacterStyle::Underline));
    EXPECT_FALSE(cursor.hasSelection());
    for (const RichParagraph& p : ToRichText(doc).paragraphs)
        EXPECT_TRUE(p.runs.at(0).format.underline);
    ASSERT_TRUE(ToggleStyle(cursor, CharacterStyle::Underline));
    for (const RichParagraph& p : ToRichText(doc).paragraphs)
        EXPECT_FALSE(p.runs.at(0).format.underline);
}

TEST(LyricsFormatting, SizesAlignmentAndFont)
{
    QTextDocument doc;
    FillTextDocument(doc, mixed());
    QTextCursor all(&doc);
    // A cursor with no selection changes every run: 10 becomes 12 and 14 becomes 16.
    ChangeFontSize(all, +2);
    RichTextDocument d = ToRichText(doc);
    EXPECT_EQ(d.paragraphs[0].runs[0].format.points, 12);
    EXPECT_EQ(d.paragraphs[0].runs[1].format.points, 16);
    EXPECT_EQ(d.paragraphs[1].runs[0].format.points, 12);
    // Ten steps of -2 from 12 would pass zero, but the size stops at 2 and further steps leave it
    // there.
    for (int i = 0; i < 10; ++i)
        ChangeFontSize(all, -2);
    d = ToRichText(doc);
    EXPECT_EQ(d.paragraphs[0].runs[0].format.points, 2);

    // Alignment of the selected paragraph only, then of everything.
    QTextCursor second = select(doc, 8, 9);
    ApplyAlignment(second, ParagraphAlignment::Right);
    d = ToRichText(doc);
    EXPECT_EQ(d.paragraphs[0].alignment, ParagraphAlignment::Left);
    EXPECT_EQ(d.paragraphs[1].alignment, ParagraphAlignment::Right);
    ApplyAlignment(all, ParagraphAlignment::Centre);
    d = ToRichText(doc);
    EXPECT_EQ(d.paragraphs[0].alignment, ParagraphAlignment::Centre);
    EXPECT_EQ(d.paragraphs[1].alignment, ParagraphAlignment::Centre);

    // 0..3 covers "aaa", so the font changes in the first run only and the second paragraph keeps
    // "Arial".
    QTextCursor first = select(doc, 0, 3);
    SetFontFamily(first, QStringLiteral("Courier"));
    d = ToRichText(doc);
    EXPECT_EQ(d.paragraphs[0].runs[0].format.font, QStringLiteral("Courier"));
    EXPECT_EQ(d.paragraphs[1].runs[0].format.font, QStringLiteral("Arial"));
}

} // namespace
} // namespace sonolux
