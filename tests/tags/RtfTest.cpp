/*
 * Exercises the RTF reader and writer, the conversion between RichTextDocument and QTextDocument,
 * and the detection of plain-text encodings. A sample document packed with awkward characters and
 * formats must survive writing and reading byte for byte, a trip through a QTextDocument, and a
 * save and reopen. Files in the style of word processors, several code pages and damaged or
 * hostile input must read into the expected plain text. For each damaged case, what was read must
 * also write and read again without changing.
 */
#include "tags/rtf/PlainTextDecoding.h"
#include "tags/rtf/RtfReader.h"
#include "tags/rtf/RtfWriter.h"
#include "tags/rtf/TextDocumentConversion.h"

#include <gtest/gtest.h>

#include <QTextDocument>

#include <ostream>

namespace sonolux {

// Readable failures: one line per run.
void PrintTo(const RichTextDocument& doc, std::ostream* os)
{
    // Alignment prints as its underlying integer, and an invalid colour gets "(none)" after its
    // name, so a run with no colour can be told apart from one with a set colour.
    for (const RichParagraph& p : doc.paragraphs) {
        *os << "\n  [align " << static_cast<int>(p.alignment) << "]";
        for (const TextRun& r : p.runs) {
            const CharacterFormat& f = r.format;
            *os << "\n    \"" << r.text.toStdString() << "\" " << f.font.toStdString() << " "
                << f.points << (f.bold ? " b" : "") << (f.italic ? " i" : "")
                << (f.underline ? " u" : "") << " " << f.colour.name().toStdString()
                << (f.colour.isValid() ? "" : "(none)");
        }
    }
}

namespace {

// Every flag defaults to false, and a default QColor is invalid, which stands for "no colour". For
// example, fmt("Arial", 14, true) is 14-point bold Arial with no colour.
CharacterFormat fmt(const char* font, double points, bool b = false, bool i = false, bool u = false,
                    QColor colour = {})
{
    CharacterFormat f;
    f.font = QString::fromUtf8(font);
    f.points = points;
    f.bold = b;
    f.italic = i;
    f.underline = u;
    f.colour = colour;
    return f;
}

// Each paragraph stresses the writer in a different way: braces and a backslash that RTF must
// escape, characters outside Latin-1 including a surrogate pair, a fractional size of 10.5, an
// empty paragraph, a tab and U+2028, a font name holding the font table's ';' separator, an empty
// font with a colour, and all four alignments.
RichTextDocument sample()
{
    RichTextDocument doc;
    doc.paragraphs = {
        {ParagraphAlignment::Centre,
         {{QStringLiteral("Refrain: "), fmt("Arial", 14, true)},
          {QStringLiteral(u"l'été à Paris {braces} \\ back"),
           fmt("Times New Roman", 12, false, true)},
          {QStringLiteral(u"€ “quotes” – Ω 中文 😀"),
           fmt("Arial", 10.5, false, false, true, Qt::red)}}},
        {ParagraphAlignment::Left, {}},
        {ParagraphAlignment::Right,
         {{QStringLiteral(u"tab\there\u2028next line"), fmt("Font;With;Semicolons", 20)},
          {QStringLiteral("no font"), fmt("", 8, true, true, true, QColor(1, 2, 3))}}},
        {ParagraphAlignment::Justify, {{QStringLiteral("last"), fmt("Arial", 12)}}},
    };
    return doc;
}

TEST(Rtf, WhatWeWriteReadsBackIdentically)
{
    const RichTextDocument doc = sample();
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(LooksLikeRtf(rtf));
    // Only 7-bit bytes: the file survives any transport.
    for (const char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    EXPECT_EQ(ReadRtf(rtf), doc);
    // Writing what was read must give the same bytes again, so the writer's output depends only on
    // the document.
    EXPECT_EQ(WriteRtf(ReadRtf(rtf)), rtf);
}

TEST(Rtf, TextDocumentRoundTrip)
{
    QTextDocument text;
    // A run without a font of its own shows in the box's default font.
    RichTextDocument doc = sample();
    doc.paragraphs[2].runs[1].format.font = text.defaultFont().family();
    // The run whose font was emptied now carries the default family, because a QTextDocument gives
    // every run a font; otherwise the comparison below would fail on that run alone.
    FillTextDocument(text, doc);
    EXPECT_EQ(ToRichText(text), doc);

    // And through the file, as the lyrics tab saves and reopens it.
    QTextDocument reopened;
    FillTextDocument(reopened, ReadRtf(WriteRtf(ToRichText(text))));
    EXPECT_EQ(reopened.toPlainText(), text.toPlainText());
    // Both the plain text and the full rich structure are compared, so a loss of formatting in the
    // file path fails even when the words survive.
    EXPECT_EQ(ToRichText(reopened), doc);
}

// As word processors write it: headers, tables of fonts, colours and styles,
// document information, optional destinations, fields.
TEST(Rtf, WordProcessorFileKeepsItsText)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036"
        "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}"
        "{\\f2\\froman\\fcharset204{\\*\\panose 02020603050405020304}Times New Roman Cyr;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green77\\blue187;}\r\n"
        "{\\stylesheet{\\s0 Normal;}{\\s1\\b Heading 1;}}\r\n"
        "{\\info{\\author Someone}{\\title Not lyrics}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\qc\\f0\\fs28\\lang12 Premi\\'e8re ligne\\par\r\n"
        "\\pard\\ql\\b Gras\\b0 , \\i italique\\i0 , \\ul soulign\\'e9\\ulnone , "
        "\\cf1 rouge\\cf0 .\\par\r\n"
        "{\\*\\bkmkstart x}{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt lien}}\\par\r\n"
        "\\f2\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\f0\\u8364?\\uc2\\u8364\\'80\\'80 fin"
        "{\\pict\\wmetafile8 0123456789abcdef}\\par\r\n}";
    const RichTextDocument doc = ReadRtf(rtf);
    EXPECT_EQ(doc.plainText(), QStringLiteral(u"Première ligne\nGras, italique, souligné, "
                                              u"rouge.\nlien\nПривет €€ fin"));
    ASSERT_GE(doc.paragraphs.size(), 2);
    EXPECT_EQ(doc.paragraphs[0].alignment, ParagraphAlignment::Centre);
    // \fs counts half-points, so \fs28 is 14 points. \f0 resolves to Calibri through the font
    // table, and no bold is set yet.
    EXPECT_EQ(doc.paragraphs[0].runs[0].format, fmt("Calibri", 14));
    EXPECT_EQ(doc.paragraphs[1].alignment, ParagraphAlignment::Left);
    // Runs alternate between formatted words and plain ", " separators: 0 bold, 2 italic, 4
    // underlined, and 6 coloured with \cf1, the first entry after the colour table's empty slot.
    const QVector<TextRun>& runs = doc.paragraphs[1].runs;
    ASSERT_GE(runs.size(), 7);
    EXPECT_TRUE(runs[0].format.bold);
    EXPECT_TRUE(runs[2].format.italic);
    EXPECT_TRUE(runs[4].format.underline);
    EXPECT_EQ(runs[6].format.colour, QColor(255, 0, 0));
}

TEST(Rtf, DocumentCodePages)
{
    struct Case
    {
        const char* what;
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", QStringLiteral(u"При")},
        {"1250", "{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8}", QStringLiteral(u"šč")},
        {"1253", "{\\rtf1\\ansi\\ansicpg1253 \\'e1\\'e2}", QStringLiteral(u"αβ")},
        {"932, two bytes a character", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}",
         QStringLiteral(u"あ")},
        {"unknown code page falls back", "{\\rtf1\\ansi\\ansicpg99999 \\'e9}",
         QStringLiteral(u"é")},
        {"raw 8-bit text", "{\\rtf1\\ansi \xE9t\xE9}", QStringLiteral(u"été")},
        {"negative \\u", "{\\rtf1 \\u-3913?}", QString(QChar(0xF0B7))},
        {"\\uc0: no fallback", "{\\rtf1\\uc0\\u233 x}", QStringLiteral(u"éx")},
        // One converter serves every piece of a code page, and every piece
        // starts afresh: an undefined byte or a half character in one does
        // not spill into the next.
        {"pieces in two code pages",
         "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset161 B;}}"
         "\\f0 \\'cf{\\b \\'f0}\\f1 \\'e1\\f0 \\'e8{\\i \\'98}\\'e0}",
         QStringLiteral(u"Прαи\uFFFDа")},
        {"a half character, then a whole one", "{\\rtf1\\ansi\\ansicpg932 \\'82{\\b \\'82\\'a0}}",
         QStringLiteral(u"\uFFFDあ")},
    };
    // Only plainText() is compared; `what` names the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(ReadRtf(c.rtf).plainText(), c.text) << c.what;
}

// Damaged and hostile input: every row must come back, with the text that
// can be saved, without crashing or hanging.
TEST(Rtf, DamagedAndHostileInput)
{
    struct Case
    {
        const char* what;
        QByteArray rtf;
        QString text;
    };
    // Text nested 200000 groups deep is dropped while the text after it survives. Numbers too
    // large to parse, and a \bin that reaches past the end, must not crash the reader. Input
    // without an RTF header is returned as its words.
    const Case cases[] = {
        {"unbalanced open", "{\\rtf1 {\\b bold {\\i more", QStringLiteral("bold more")},
        {"stray closing braces", "{\\rtf1 a}}}} b", QStringLiteral("a b")},
        {"deep nesting",
         "{\\rtf1 " + QByteArray(200000, '{') + "deep" + QByteArray(200000, '}') + " after}",
         QStringLiteral(" after")},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999\\f-99999999999999\\cf88888888888 x}",
         QStringLiteral("x")},
        {"sizes below the smallest written", "{\\rtf1\\fs2\\b a\\fs1 b}", QStringLiteral("ab")},
        {"endless keyword", "{\\rtf1 \\" + QByteArray(100000, 'a') + " y}", QStringLiteral("y")},
        {"\\bin past the end", "{\\rtf1 z\\bin999999999 rest}", QStringLiteral("z")},
        {"half an escape", "{\\rtf1 w\\'", QStringLiteral("w")},
        {"lone backslash", "\\", QString()},
        {"not RTF at all", "just words", QStringLiteral("just words")},
        {"control characters in a font name",
         QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari\tal\0\0;}}\\f0 t}", 37), QStringLiteral("t")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadRtf(c.rtf).plainText(), c.text) << c.what;
        // Whatever was read is written and read again unchanged.
        const QByteArray once = WriteRtf(ReadRtf(c.rtf));
        EXPECT_EQ(WriteRtf(ReadRtf(once)), once) << c.what;
    }

    // Many paragraphs and escapes: still linear.
    const RichTextDocument many = ReadRtf("{\\rtf1 " + QByteArray("\\'e9\\par ").repeated(100000));
    // Each "\par" closes one paragraph, so 100000 of them give exactly 100000 paragraphs, with no
    // extra empty one at the end.
    EXPECT_EQ(many.paragraphs.size(), 100000);
}

TEST(PlainText, EncodingIsDetected)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // Without a byte-order mark, bytes that are not valid UTF-8 fall back to Windows-1252, where
    // 0x80 is €. The UTF-16 row passes an explicit length because its bytes contain NULs.
    const Case cases[] = {
        {"UTF-8", "\xC3\xA9t\xC3\xA9", QStringLiteral(u"été")},
        {"UTF-8 with mark", "\xEF\xBB\xBF\xC3\xA9", QStringLiteral(u"é")},
        {"Windows-1252", "\xE9t\xE9 \x80", QStringLiteral(u"été €")},
        {"UTF-16LE with mark", QByteArray("\xFF\xFE\xE9\x00t\x00", 6), QStringLiteral(u"ét")},
        {"ASCII", "plain", QStringLiteral("plain")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodePlainText(c.bytes), c.text) << c.what;
}

} // namespace
} // namespace sonolux
