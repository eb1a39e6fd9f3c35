/*
 * Tests the preference layer against a registry store that each test points at its own fixture
 * folder. The cases cover Boolean texts and their stored forms, startup flags with their defaults
 * and bad values, and the five-slot recent playlist list. They also cover removal of preferences,
 * which spares the format filter sets, and the text written for twips.
 */
#include "core/Preferences.h"
#include "core/AppState.h"
#include "core/RecentPlaylists.h"
#include "platform/Registry.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

class PreferencesTest : public ::testing::Test
{
protected:
    // The fixture folder is a member, so it exists before SetUp runs and is destroyed only after
    // TearDown; the store is pointed away from it before its files go.
    void SetUp() override { RegistryStore::resetInstance(folder.path()); }
    void TearDown() override { RegistryStore::resetInstance(); }
    FixtureFolder folder;
};

// Any integer text counts as true unless it is zero, so "-1" and "42" are true. Other words, the
// empty text and near misses such as "Truee" give no value at all.
TEST_F(PreferencesTest, BooleanTextsConvertAsStored)
{
    const struct
    {
        const char* text;
        std::optional<bool> value;
    } cases[] = {
        {"True", true},
        {"TRUE", true},
        {"false", false},
        {"False", false},
        {"0", false},
        {"1", true},
        {"-1", true},
        {"42", true},
        {"yes", std::nullopt},
        {"", std::nullopt},
        {"Truee", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PrefTextToBool(QString::fromLatin1(c.text)), c.value);
    }
    EXPECT_EQ(BoolToPrefText(true), QStringLiteral("True"));
    EXPECT_EQ(BoolToPrefText(false), QStringLiteral("False"));
}

// The first pass runs on an empty store, so every field takes its default. The second pass writes
// values that are neither Booleans nor numbers, to see which flags fall back to true and which
// stay off.
TEST_F(PreferencesTest, StartupFlagsTakeDefaultsAndCountNonsenseAsTrue)
{
    AppState app;
    RunState run;
    LoadStartupFlags(app, run);
    EXPECT_TRUE(app.StartLaunch);
    EXPECT_FALSE(app.StartMinimize);
    EXPECT_TRUE(app.ShowTaskBar);
    EXPECT_FALSE(app.FullOK);
    EXPECT_TRUE(app.VuMetre);
    EXPECT_FALSE(app.ShowTrans);
    EXPECT_EQ(app.MP3, 128);
    EXPECT_FALSE(run.MiniView);

    WritePref(QStringLiteral("startminimize"), QStringLiteral("maybe"));
    WritePref(QStringLiteral("FULLOK"), QStringLiteral("1"));
    WritePref(QStringLiteral("MP3"), QStringLiteral("high"));
    WritePref(QStringLiteral("MiniView"), QStringLiteral("maybe"));
    LoadStartupFlags(app, run);
    EXPECT_TRUE(app.StartMinimize) << "a flag that is not a Boolean counts as true";
    EXPECT_TRUE(app.FullOK);
    EXPECT_EQ(app.MP3, 0) << "an unreadable priority matches no menu item";
    EXPECT_FALSE(run.MiniView) << "the mini view stays off on nonsense";
}

// With nothing stored, the list is still five empty paths. Six adds keep the newest five, so
// /lists/1.slx drops off. Adding a path that is already present moves it to the front instead of
// listing it twice.
TEST_F(PreferencesTest, RecentListKeepsFiveDistinctPathsNewestFirst)
{
    EXPECT_EQ(RecentPlaylists::load(), QStringList(5, QString()));
    for (int i = 1; i <= 6; ++i)
        AddRecentPlaylist(QStringLiteral("/lists/%1.slx").arg(i));
    EXPECT_EQ(RecentPlaylists::load(),
              (QStringList{QStringLiteral("/lists/6.slx"), QStringLiteral("/lists/5.slx"),
                           QStringLiteral("/lists/4.slx"), QStringLiteral("/lists/3.slx"),
                           QStringLiteral("/lists/2.slx")}));

    AddRecentPlaylist(QStringLiteral("/lists/3.slx"));
    EXPECT_EQ(RecentPlaylists::load().first(), QStringLiteral("/lists/3.slx"));
    EXPECT_EQ(RecentPlaylists::load().count(QStringLiteral("/lists/3.slx")), 1);

    // On a case-sensitive file system another case is another playlist.
    AddRecentPlaylist(QStringLiteral("/LISTS/3.slx"));
    EXPECT_EQ(RecentPlaylists::load().mid(0, 2),
              (QStringList{QStringLiteral("/LISTS/3.slx"), QStringLiteral("/lists/3.slx")}));
}

// Slots 0 and 3 hold paths and slots 1, 2 and 4 are empty. After one add the list is /new, /a, /d,
// then two empties, so filled entries close up ahead of the empty ones.
TEST_F(PreferencesTest, RecentEntriesStayBehindEmptyOnes)
{
    WritePref(QStringLiteral("Recent0"), QStringLiteral("/a.slx"));
    WritePref(QStringLiteral("Recent3"), QStringLiteral("/d.slx"));
    AddRecentPlaylist(QStringLiteral("/new.slx"));
    EXPECT_EQ(RecentPlaylists::load(),
              (QStringList{QStringLiteral("/new.slx"), QStringLiteral("/a.slx"),
                           QStringLiteral("/d.slx"), QString(), QString()}));
}

TEST_F(PreferencesTest, RemovingPreferencesLeavesTheFilterSets)
{
    WritePref(QStringLiteral("NbRun"), QStringLiteral("7"));
    WriteRegString(RegRoot::CurrentUser, kFormatsKey + QStringLiteral("\\Mine"),
                   QStringLiteral("mp3"), QStringLiteral("1"));
    RemoveAllPreferences();
    EXPECT_EQ(ReadPrefInt(QStringLiteral("NbRun"), 0), 0);
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kFormatsKey + QStringLiteral("\\Mine"),
                            QStringLiteral("mp3"), QString()),
              QStringLiteral("1"));
    // The next exit writes the counter again.
    WritePrefInt(QStringLiteral("NbRun"), ReadPrefInt(QStringLiteral("NbRun"), 0) + 1);
    // The counter is written as NbRun and read back as nbrun, so preference names match without
    // regard to case.
    EXPECT_EQ(ReadPref(QStringLiteral("nbrun"), QString()), QStringLiteral("1"));
}

TEST_F(PreferencesTest, TwipsAreStoredAsSinglePrecisionText)
{
    EXPECT_EQ(TwipsText(240), QStringLiteral("240"));
    EXPECT_EQ(TwipsText(9945.5), QStringLiteral("9945.5"));
}

} // namespace
