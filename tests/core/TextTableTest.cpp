/*
 * Tests the text table. LoadText finds a text by its number plus the current language offset,
 * where 0 gives French and 1000 English. An offset or number with no entry gives empty text.
 * SwitchLanguage both sets the offset and stores the choice as sonolang.
 */
#include "core/TextTable.h"

#include "platform/Registry.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

using namespace sonolux;

namespace {

class TextTableTest : public ::testing::Test
{
protected:
    // Puts the offset back to French after each test, because the offset is kept beyond the test
    // that set it.
    void TearDown() override { SetLanguageOffset(0); }
};

TEST_F(TextTableTest, TextsComeInTheCurrentLanguageByTheirFrenchNumber)
{
    SetLanguageOffset(0);
    EXPECT_EQ(LoadText(Text::AlreadyRunning), QStringLiteral("Orvane Sonolux est déjà ouvert !"));
    EXPECT_EQ(LoadText(Text::Deleted), QStringLiteral(" (supprimé)"));
    SetLanguageOffset(1000);
    EXPECT_EQ(LoadText(Text::FileWord), QStringLiteral("File "));
    EXPECT_EQ(LoadText(Text::ListDeleted), QStringLiteral("Sonolux has been deleted !"));
    EXPECT_EQ(LoadText(Text::AlreadyRunning), QStringLiteral("Orvane Sonolux is already open !"));
}

// An offset of 2000 has no table, and 999 and -5 have no entry in the French table.
TEST_F(TextTableTest, AnUnknownLanguageOrNumberGivesEmptyTexts)
{
    SetLanguageOffset(2000);
    EXPECT_TRUE(LoadText(Text::AlreadyRunning).isEmpty());
    SetLanguageOffset(0);
    EXPECT_TRUE(LoadText(999).isEmpty());
    EXPECT_TRUE(LoadText(-5).isEmpty());
}

TEST_F(TextTableTest, SwitchingTheLanguageIsStored)
{
    test::FixtureFolder folder;
    RegistryStore::resetInstance(folder.path());
    SwitchLanguage(1);
    EXPECT_EQ(LanguageOffset(), 1000);
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser,
                            QStringLiteral("Software\\Orvane\\Orvane Sonolux\\Preferences"),
                            QStringLiteral("sonolang"), QString()),
              QStringLiteral("1"));
    RegistryStore::resetInstance();
}

} // namespace
