/*
 * Checks the 126-name genre table: numbers map to names and back, unknown input is rejected, and
 * FillGenreList appends the names in table order.
 */
#include "tags/GenreTable.h"

#include <gtest/gtest.h>

#include <QSet>

namespace sonolux {
namespace {

TEST(GenreTable, EveryNumberGoesToItsNameAndBack)
{
    ASSERT_EQ(GenreTable().size(), 126);
    // Names are unique, so the two directions are inverse on the whole table.
    for (int n = 0; n < 126; ++n)
        EXPECT_EQ(GenreNumberOf(GenreNameOf(n)), n) << n;
    // Putting the names in a set leaves all 126, which proves none repeats.
    EXPECT_EQ(QSet<QString>(GenreTable().begin(), GenreTable().end()).size(), 126);
    EXPECT_EQ(GenreNameOf(0), QStringLiteral("Blues"));
    EXPECT_EQ(GenreNameOf(32), QStringLiteral("Classical"));
    EXPECT_EQ(GenreNameOf(67), QStringLiteral("Psychadelic"));
    EXPECT_EQ(GenreNameOf(125), QStringLiteral("Dance Hall"));
}

TEST(GenreTable, UnknownNamesAndNumbers)
{
    struct Case
    {
        const char* name;
        int number;
    };
    // Compared exactly: case and blanks count.
    for (const Case& c : {Case{"", 0}, Case{"blues", 0}, Case{"Rock ", 0}, Case{"Polka", 75},
                          Case{"Rock & Roll", 78}, Case{"Unknown", 0}})
        EXPECT_EQ(GenreNumberOf(QString::fromUtf8(c.name)), c.number) << c.name;
    // Numbers outside 0..125 give an empty name.
    for (int n : {-1, 126, 255, 1000})
        EXPECT_TRUE(GenreNameOf(n).isEmpty()) << n;
}

TEST(GenreTable, FillAppendsInTableOrder)
{
    QStringList list{QStringLiteral("already there")};
    FillGenreList(list);
    // The existing entry is kept: 1 + 126 = 127 entries.
    ASSERT_EQ(list.size(), 127);
    EXPECT_EQ(list.mid(1), GenreTable());
}

} // namespace
} // namespace sonolux
