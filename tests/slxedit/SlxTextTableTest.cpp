/*
 * Checks the table of interface texts. Numbers 1 to 14 must have distinct French and English
 * texts, and numbers outside that range must give empty text. The information area must join texts
 * 8 to 11, and a new session must start in English.
 */
#include "slxedit/SlxTextTable.h"
#include "slxedit/SlxEditSession.h"

#include <gtest/gtest.h>

namespace sonolux::slxedit {
namespace {

TEST(SlxeditTexts, EveryNumberHasAFrenchAndAnEnglishText)
{
    // The English text of number n sits at n + kEnglishOffset, so 0, 15 and the offset itself
    // (number 0 in English) all fall outside the table.
    for (int n = 1; n <= 14; ++n) {
        EXPECT_FALSE(slxText(n).isEmpty()) << n;
        EXPECT_FALSE(slxText(n + kEnglishOffset).isEmpty()) << n;
        EXPECT_NE(slxText(n), slxText(n + kEnglishOffset)) << n;
    }
    EXPECT_TRUE(slxText(0).isEmpty());
    EXPECT_TRUE(slxText(15).isEmpty());
    EXPECT_TRUE(slxText(kEnglishOffset).isEmpty());
}

TEST(SlxeditTexts, ButtonAndDialogTitlesInBothLanguages)
{
    EXPECT_EQ(slxText(TextDeleteButton, kFrenchOffset),
              QStringLiteral("Cliquez ici pour chercher et supprimer :"));
    EXPECT_EQ(slxText(TextDeleteButton, kEnglishOffset),
              QStringLiteral("Click to find and delete :"));
    EXPECT_EQ(slxText(TextOpenDialogTitle, kFrenchOffset), QStringLiteral("Importer un Sonolux"));
    EXPECT_EQ(slxText(TextSaveDialogTitle, kEnglishOffset), QStringLiteral("Export Sonolux"));
}

TEST(SlxeditTexts, InformationAreaJoinsTextsEightToEleven)
{
    const QString info = slxInformationText(kEnglishOffset);
    // A blank line separates 8 from 9 and 10 from 11, but only a space joins 9 and 10.
    EXPECT_EQ(info, slxText(1008) + QStringLiteral("\n\n") + slxText(1009) + QStringLiteral(" ") +
                        slxText(1010) + QStringLiteral("\n\n") + slxText(1011));
    EXPECT_TRUE(
        slxInformationText(kFrenchOffset).startsWith(QStringLiteral("Orvane Sonolux sauve")));
}

TEST(SlxeditTexts, StartsInEnglish)
{
    const SlxEditSession session;
    EXPECT_EQ(session.languageOffset(), kEnglishOffset);
    EXPECT_EQ(session.text(TextFileMenu), QStringLiteral("File"));
}

} // namespace
} // namespace sonolux::slxedit
