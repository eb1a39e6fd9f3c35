/*
 * Tests two command-line helpers of the editor. playlistPathFromArgument removes surrounding
 * double quotes from an argument, even when the closing quote is missing. isSlxPath accepts a path
 * only when its last component ends in ".slx", in any letter case.
 */
#include "slxedit/CommandLinePath.h"

#include <gtest/gtest.h>

namespace sonolux::slxedit {
namespace {

TEST(SlxeditCommandLine, RemovesTheQuotesTheShellVerbPutsAround)
{
    const struct
    {
        const char* argument;
        const char* path;
    } cases[] = {
        {"\"/home/u/my music/list.slx\"", "/home/u/my music/list.slx"},
        {"/home/u/list.slx", "/home/u/list.slx"},
        {"\"D:\\list.slx\"", "D:\\list.slx"},
        // A missing closing quote costs no character of the path.
        {"\"/home/u/list.slx", "/home/u/list.slx"},
        {"\"", ""},
        {"", ""},
    };
    // Each failure prints the argument, so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(playlistPathFromArgument(QString::fromUtf8(c.argument)),
                  QString::fromUtf8(c.path))
            << c.argument;
}

TEST(SlxeditCommandLine, AcceptsOnlySlxFilesInAnyLetterCase)
{
    EXPECT_TRUE(isSlxPath(QStringLiteral("/home/u/list.slx")));
    EXPECT_TRUE(isSlxPath(QStringLiteral("D:\\LIST.SLX")));
    EXPECT_TRUE(isSlxPath(QStringLiteral("/a.b/list.Slx")));
    EXPECT_FALSE(isSlxPath(QStringLiteral("/home/u/list.m3u")));
    // The extension must belong to the last component: a folder named "u.slx" does not count.
    EXPECT_FALSE(isSlxPath(QStringLiteral("/home/u.slx/list")));
    // "slx" without a dot is not an extension.
    EXPECT_FALSE(isSlxPath(QStringLiteral("/home/u/slx")));
    EXPECT_FALSE(isSlxPath(QString()));
}

} // namespace
} // namespace sonolux::slxedit
