/*
 * Tests the two line rewriters of the editor. deleteSearchText removes the search text once from
 * the start of each line, trims blanks, drops blank lines and joins the rest with single line
 * feeds. normaliseLines ends each remaining line with CR LF. Drive-letter searches match in any
 * letter case, while a POSIX folder must match case exactly, as the cases show.
 */
#include "slxedit/LineRebuilder.h"

#include <gtest/gtest.h>

namespace sonolux::slxedit {
namespace {

// One deletion case: a name shown on failure, the search text, one input line, and the line
// expected back.
struct DeletionCase
{
    const char* name;
    const char* search;
    const char* line;
    const char* expected;
};

// One line at a time, as the playlist reader later sees it.
const DeletionCase kDeletionCases[] = {
    {"drive root gives a relative line", "D:\\", "D:\\music\\a.mp3", "music\\a.mp3"},
    {"bare drive gives a folder-rooted line", "D:", "D:\\music\\a.mp3", "\\music\\a.mp3"},
    {"other drive keeps its letter", "D:\\", "E:\\music\\a.mp3", "E:\\music\\a.mp3"},
    {"lower-case line, upper-case search", "D:\\MUSIC\\", "d:\\music\\a.mp3", "a.mp3"},
    {"search text in the middle", "music\\", "D:\\music\\a.mp3", "D:\\music\\a.mp3"},
    {"search text at the end", "a.mp3", "D:\\music\\a.mp3", "D:\\music\\a.mp3"},
    {"removed once only", "D:\\", "D:\\D:\\a.mp3", "D:\\a.mp3"},
    {"folder below the playlist", "/home/u/music/", "/home/u/music/a.mp3", "a.mp3"},
    {"sub-folder below the playlist", "/home/u/music/", "/home/u/music/live/b.ogg", "live/b.ogg"},
    {"file outside the playlist's folder", "/home/u/music/", "/home/u/other/c.mp3",
     "/home/u/other/c.mp3"},
    // Here letter case tells files apart: another case is another folder.
    {"POSIX path in other case", "/home/u/music/", "/home/u/Music/a.mp3", "/home/u/Music/a.mp3"},
    {"empty search text", "", "D:\\music\\a.mp3", "D:\\music\\a.mp3"},
};

TEST(SlxeditDeleteSearchText, RemovesTheSearchTextOnlyFromTheStartOfALine)
{
    for (const DeletionCase& c : kDeletionCases) {
        const QString line = QString::fromUtf8(c.line);
        // Each line is given with CR LF; a single line comes back with no line end at all.
        EXPECT_EQ(deleteSearchText(line + QStringLiteral("\r\n"), QString::fromUtf8(c.search)),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(SlxeditDeleteSearchText, JoinsLinesWithSingleLineFeedsAndTrimsBlanks)
{
    const QString text = QStringLiteral("  D:\\music\\a.mp3 \r\n\tD:\\music\\b.mp3\r\n"
                                        "E:\\c.mp3\r\n");
    // Spaces and tabs at either end of a line are trimmed before the search text is matched.
    EXPECT_EQ(deleteSearchText(text, QStringLiteral("D:\\music\\")),
              QStringLiteral("a.mp3\nb.mp3\nE:\\c.mp3"));
}

TEST(SlxeditDeleteSearchText, KeepsEveryLineAfterABlankOne)
{
    // Blank lines (empty, CR only, blanks only) used to end the walk, and
    // with it the playlist: every entry after them was lost.
    const QString text = QStringLiteral("D:\\a.mp3\n\nD:\\b.mp3\r\n\r\nD:\\c.mp3\n   \n"
                                        "D:\\d.mp3\n\n\n");
    // Every blank line disappears, and no line feed follows the last entry.
    EXPECT_EQ(deleteSearchText(text, QStringLiteral("D:\\")),
              QStringLiteral("a.mp3\nb.mp3\nc.mp3\nd.mp3"));
    // The same text normalised keeps the drive letters, with CR LF after every entry.
    EXPECT_EQ(normaliseLines(text),
              QStringLiteral("D:\\a.mp3\r\nD:\\b.mp3\r\nD:\\c.mp3\r\nD:\\d.mp3\r\n"));
}

// Any line end, whether LF, CR LF or a lone CR, becomes CR LF; blank lines are dropped, and empty
// input gives an empty string rather than a bare CR LF.
TEST(SlxeditNormaliseLines, EndsEveryLineWithCrLfWhateverTheLineEnds)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        {"LF, no end on last", "a.mp3\nb.mp3", "a.mp3\r\nb.mp3\r\n"},
        {"already CR LF", "a.mp3\r\nb.mp3\r\n", "a.mp3\r\nb.mp3\r\n"},
        {"lone CR (read as a line end)", "a.mp3\rb.mp3\r", "a.mp3\r\nb.mp3\r\n"},
        {"doubled ends of old files", "a.mp3\r\r\n\nb.mp3\r\n\r\n", "a.mp3\r\nb.mp3\r\n"},
        {"single line", "a.mp3", "a.mp3\r\n"},
        {"empty playlist", "", ""},
        {"only blank lines", "\r\n \r\n", ""},
    };
    // Each failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(normaliseLines(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.name;
}

TEST(SlxeditNormaliseLines, KeepsCharactersThatAreNotBlanksOrLineEnds)
{
    // A no-break space and non-ASCII letters belong to file names.
    const QString line = QStringLiteral("/home/u/mus\u00A0ique/été\u20AC.mp3");
    // Trimming touches only blanks at the ends, so the no-break space inside a folder name stays.
    EXPECT_EQ(normaliseLines(line), line + QStringLiteral("\r\n"));
}

} // namespace
} // namespace sonolux::slxedit
