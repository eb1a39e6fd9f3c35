/*
 * Checks the two search-text helpers: defaultSearchText turns a playlist path into its folder with
 * the trailing separator kept, or empty when there is none, and isWindowsFormPath tells
 * Windows-form paths from POSIX ones.
 */
#include "slxedit/SearchText.h"

#include <gtest/gtest.h>

namespace sonolux::slxedit {
namespace {

TEST(SlxeditSearchText, DefaultIsThePlaylistsFolderWithItsSeparator)
{
    const struct
    {
        const char* playlist;
        const char* search;
    } cases[] = {
        {"/home/u/music/list.slx", "/home/u/music/"},
        {"/list.slx", "/"},
        {"D:\\list.slx", "D:\\"},
        {"D:\\music\\list.slx", "D:\\music\\"},
        // A backslash is an ordinary character of a name here.
        {"/home/u/odd\\name.slx", "/home/u/"},
        {"list.slx", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultSearchText(QString::fromUtf8(c.playlist)), QString::fromUtf8(c.search))
            << c.playlist;
}

TEST(SlxeditSearchText, RecognisesWindowsFormPaths)
{
    // Drive-letter, backslash-rooted and backslash-ended forms count as Windows; a digit or a
    // colon before the colon does not, and neither does the empty string.
    for (const char* windows : {"D:", "d:\\music\\", "\\music\\", "music\\"})
        EXPECT_TRUE(isWindowsFormPath(QString::fromUtf8(windows))) << windows;
    for (const char* posix : {"/home/u/", "music/", "", "1:", "::"})
        EXPECT_FALSE(isWindowsFormPath(QString::fromUtf8(posix))) << posix;
}

} // namespace
} // namespace sonolux::slxedit
