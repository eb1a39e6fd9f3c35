// The preferences dialog's logic: what it shows from the stored values, the
// shortcut list's edits with their questions, and what "OK" / "Appliquer"
// and "Annuler" leave stored and changed in the run.
#include "app/PreferencesForm.h"
#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "platform/IniProfile.h"
#include "platform/Registry.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user at the other end of the questions: scripted answers, and every
// question asked kept in order.
struct ScriptedUser
{
    QString folder;
    // std::nullopt stands for a cancelled input box.
    std::optional<QString> name;
    // Defaults to false here, unlike the dialog test, so a question is refused unless a test says
    // yes.
    bool yes = false;
    // Each entry is prefixed with the kind of question; a name question joins title, prompt and
    // proposed name with '|'.
    QStringList asked;

    // The lambdas capture this and read the fields when they are called, so answers changed after
    // the form is built still count. The user must outlive the form, which the fixture ensures.
    PreferencesQuestions questions()
    {
        PreferencesQuestions q;
        q.chooseFolder = [this](const QString& title) {
            asked << QStringLiteral("folder: ") + title;
            return folder;
        };
        q.askText = [this](const QString& title, const QString& prompt, const QString& proposed) {
            asked << QStringLiteral("name: ") + title + QLatin1Char('|') + prompt +
                         QLatin1Char('|') + proposed;
            return name;
        };
        q.askYesNo = [this](const QString& text) {
            asked << QStringLiteral("yes/no: ") + text;
            return yes;
        };
        return q;
    }
};

class PreferencesFormTest : public ::testing::Test
{
protected:
    // appState and shortcutFolders are process-wide, so each test starts from their defaults.
    void SetUp() override
    {
        RegistryStore::resetInstance(store.path());
        SetLanguageOffset(0);
        appState() = AppState{};
        shortcutFolders() = ShortcutFolders();
    }
    void TearDown() override
    {
        RegistryStore::resetInstance();
        shortcutFolders() = ShortcutFolders();
    }

    // load() reads the stored values, so the form reflects what SetUp or the test wrote before it.
    // Effects left empty set no hooks.
    PreferencesForm makeForm(PreferencesEffects effects = {})
    {
        PreferencesForm form(user.questions(), std::move(effects), shortcutFile());
        form.load();
        return form;
    }
    // The shortcut file lives in its own fixture folder, apart from the registry store.
    QString shortcutFile() const { return data.file(QStringLiteral("shortcuts.ini")); }

    FixtureFolder store;
    FixtureFolder data;
    ScriptedUser user;
};

TEST_F(PreferencesFormTest, ShowsEachStoredFlagWithItsDefaultAndTakesOtherTextsAsTrue)
{
    // Nothing stored: each box shows its default.
    {
        const PreferencesForm form = makeForm();
        for (const PrefCheckInfo& info : PrefChecks())
            EXPECT_EQ(form.checked(info.check), info.defaultValue) << info.preference;
    }
    const struct
    {
        const char* stored;
        bool shown;
    } cases[] = {{"True", true}, {"false", false},    {"0", false},
                 {"7", true},    {"peut-être", true}, {"", true}};
    for (const auto& c : cases) {
        WritePref(QStringLiteral("ShowStatus"), QString::fromUtf8(c.stored));
        WritePref(QStringLiteral("VidOnTop"), QString::fromUtf8(c.stored));
        const PreferencesForm form = makeForm();
        EXPECT_EQ(form.checked(PrefCheck::ShowStatus), c.shown) << c.stored;
        EXPECT_EQ(form.checked(PrefCheck::VidOnTop), c.shown) << c.stored;
    }
}

TEST_F(PreferencesFormTest, MinimiseIsOfferedOnlyWithTheLastListsButStoredEitherWay)
{
    PreferencesForm form = makeForm();
    // With Start off, Minimise stays disabled, yet apply still stores its checked value.
    form.setChecked(PrefCheck::Start, false);
    form.setChecked(PrefCheck::StartMinimize, true);
    EXPECT_FALSE(form.enabled(PrefCheck::StartMinimize));
    form.apply();
    EXPECT_EQ(ReadPref(QStringLiteral("StartMinimize"), QString()), QStringLiteral("True"));
    EXPECT_EQ(ReadPref(QStringLiteral("Start"), QString()), QStringLiteral("False"));

    form.setChecked(PrefCheck::Start, true);
    EXPECT_TRUE(form.enabled(PrefCheck::StartMinimize));
    EXPECT_TRUE(form.checked(PrefCheck::StartMinimize)) << "the box keeps its own value";
}

TEST_F(PreferencesFormTest, ApplyStoresEveryFlagAndCopiesTheRunningOnesIntoTheRun)
{
    int flagsApplied = 0;
    PreferencesEffects effects;
    // Runs inside apply once appState has been copied, which the checks inside confirm.
    effects.flagsApplied = [&] {
        ++flagsApplied;
        // The main window lays itself out from the copied flags.
        EXPECT_FALSE(appState().ShowStatus);
        EXPECT_TRUE(appState().ShowTrans);
    };
    PreferencesForm form = makeForm(effects);
    // Every box is flipped from its default, so each stored text and copied field differs from a
    // fresh start.
    for (const PrefCheckInfo& info : PrefChecks())
        form.setChecked(info.check, !info.defaultValue);
    form.apply();

    EXPECT_EQ(flagsApplied, 1);
    for (const PrefCheckInfo& info : PrefChecks())
        EXPECT_EQ(ReadPref(QLatin1String(info.preference), QString()),
                  BoolToPrefText(!info.defaultValue))
            << info.preference;
    const AppState& app = appState();
    EXPECT_FALSE(app.StartLaunch);
    EXPECT_FALSE(app.ShowTaskBar);
    EXPECT_TRUE(app.VidOnTop);
    EXPECT_FALSE(app.VuMetre);
    EXPECT_FALSE(app.ShowStatus);
    EXPECT_TRUE(app.ShowTrans);
    // Start-up choices wait for the next start.
    EXPECT_FALSE(app.StartMinimize);
    EXPECT_TRUE(app.VideoShowBar);
}

TEST_F(PreferencesFormTest, ApplyingTwiceWritesTheSameValuesAgain)
{
    PreferencesForm form = makeForm();
    form.setChecked(PrefCheck::VuMetre, false);
    user.folder = QStringLiteral("/srv/Sons");
    user.name = QStringLiteral("sons");
    ASSERT_TRUE(form.addShortcut());
    form.apply();
    const QByteArray firstFile = contents(shortcutFile());
    ASSERT_FALSE(firstFile.isEmpty());

    // Changed behind the dialog's back: the second press puts its values back.
    WritePref(QStringLiteral("VuMetre"), QStringLiteral("True"));
    QFile::remove(shortcutFile());
    form.apply();
    EXPECT_EQ(ReadPref(QStringLiteral("VuMetre"), QString()), QStringLiteral("False"));
    EXPECT_EQ(contents(shortcutFile()), firstFile);
    form.apply();
    EXPECT_EQ(contents(shortcutFile()), firstFile);
}

TEST_F(PreferencesFormTest, AnExternalProgramIsStoredAtOnceAndStaysAfterCancel)
{
    PreferencesForm form = makeForm();
    // Slot 2 is stored under "Program3" at once, before any apply, so cancel leaves it.
    form.setProgram(2, QStringLiteral("/opt/Audio Tools/Editor"));
    EXPECT_EQ(ReadPref(QStringLiteral("Program3"), QString()),
              QStringLiteral("/opt/Audio Tools/Editor"));
    EXPECT_EQ(form.programLabel(2), QStringLiteral("/opt/Audio Tools/Editor"));
    form.cancel();
    EXPECT_EQ(ReadPref(QStringLiteral("Program3"), QString()),
              QStringLiteral("/opt/Audio Tools/Editor"));
    // The next opening shows it; the other nine stay empty.
    const PreferencesForm again = makeForm();
    EXPECT_EQ(again.programLabel(2), QStringLiteral("/opt/Audio Tools/Editor"));
    for (int i : {0, 1, 3, 9})
        EXPECT_TRUE(again.programLabel(i).isEmpty()) << i;
    // Index 10 is past the ten slots 0 to 9 and still answers an empty label.
    EXPECT_TRUE(again.programLabel(10).isEmpty());
}

TEST_F(PreferencesFormTest, AChosenPictureIsStoredEvenWhenItDoesNotLoadAndForgottenOnCancel)
{
    QStringList shown;
    PreferencesEffects effects;
    effects.setWallpaper = [&](const QString& picture) {
        shown << picture;
        // setWallpaper reports a load failure; apply stores the path anyway.
        return false; // the file does not load
    };
    PreferencesForm form = makeForm(effects);
    form.choosePicture(QStringLiteral("/srv/Images/broken.jpg"));
    form.apply();
    EXPECT_EQ(shown, QStringList{QStringLiteral("/srv/Images/broken.jpg")});
    EXPECT_EQ(ReadPref(QStringLiteral("Picture"), QString()),
              QStringLiteral("/srv/Images/broken.jpg"));

    PreferencesForm other = makeForm(effects);
    // A new form starts with no picture chosen, even though one is stored.
    EXPECT_TRUE(other.chosenPicture().isEmpty()) << "each opening starts without a choice";
    other.choosePicture(QStringLiteral("/srv/Images/other.bmp"));
    other.cancel();
    // Apply after cancel neither calls setWallpaper nor stores the dropped choice: shown keeps one
    // entry and the stored path stays.
    other.apply();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(ReadPref(QStringLiteral("Picture"), QString()),
              QStringLiteral("/srv/Images/broken.jpg"));
}

TEST_F(PreferencesFormTest, AShortcutIsAskedForThenStoredLowerCasedWithItsFolderAsChosen)
{
    int refreshed = 0;
    PreferencesEffects effects;
    effects.shortcutsApplied = [&] {
        ++refreshed;
        // Looking up "MUSIC" finds the lowercased "music". The hook runs after the global list is
        // updated.
        EXPECT_EQ(shortcutFolders().pathOf(QStringLiteral("MUSIC")),
                  QStringLiteral("/srv/Ma Musique"));
    };
    PreferencesForm form = makeForm(effects);
    user.folder = QStringLiteral("/srv/Ma Musique");
    user.name = QStringLiteral("Music");
    ASSERT_TRUE(form.addShortcut());
    // Two questions in order, folder then name. The prompt is built from two table texts around
    // the folder and a blank line, and proposes "MyShortCut".
    EXPECT_EQ(user.asked, (QStringList{QStringLiteral("folder: ") + TextAt(314),
                                       QStringLiteral("name: ") + TextAt(317) + QLatin1Char('|') +
                                           TextAt(315) + QStringLiteral("/srv/Ma Musique\n\n") +
                                           TextAt(316) + QStringLiteral("|MyShortCut")}));
    // The new entry is selected at once.
    EXPECT_EQ(form.selectedShortcut(), 0);
    EXPECT_EQ(form.selectedShortcutPath(), QStringLiteral("/srv/Ma Musique"));
    EXPECT_TRUE(shortcutFolders().names.isEmpty()) << "nothing changes before OK";

    form.apply();
    EXPECT_EQ(refreshed, 1);
    // The file holds the count under [total] and each entry as shortN = "name|path" under
    // [shortcuts].
    EXPECT_EQ(ReadIniString(shortcutFile(), QStringLiteral("total"), QStringLiteral("count")),
              QStringLiteral("1"));
    EXPECT_EQ(ReadIniString(shortcutFile(), QStringLiteral("shortcuts"), QStringLiteral("short0")),
              QStringLiteral("music|/srv/Ma Musique"));
    EXPECT_EQ(shortcutFolders().names, QStringList{QStringLiteral("music")});
}

TEST_F(PreferencesFormTest, AddingStopsWhereTheUserStops)
{
    const struct
    {
        const char* name;
        QString folder;
        std::optional<QString> answer;
        int questions;
    } cases[] = {
        {"no folder", QString(), QStringLiteral("x"), 1},
        {"input box cancelled", QStringLiteral("/srv/a"), std::nullopt, 2},
        {"empty name", QStringLiteral("/srv/a"), QString(), 2},
        {"blank name", QStringLiteral("/srv/a"), QStringLiteral("   "), 2},
        {"folder with a line feed", QStringLiteral("/srv/a\nb"), QStringLiteral("x"), 1},
    };
    for (const auto& c : cases) {
        PreferencesForm form = makeForm();
        user.asked.clear();
        user.folder = c.folder;
        user.name = c.answer;
        EXPECT_FALSE(form.addShortcut()) << c.name;
        EXPECT_EQ(user.asked.size(), c.questions) << c.name;
        EXPECT_TRUE(form.shortcuts().names.isEmpty()) << c.name;
    }
}

TEST_F(PreferencesFormTest, ANameTakenAlreadyIsReplacedOnlyAfterYes)
{
    ShortcutFolders stored;
    stored.set(QStringLiteral("music"), QStringLiteral("/srv/Old"));
    stored.set(QStringLiteral("films"), QStringLiteral("/srv/Films"));
    shortcutFolders() = stored;
    PreferencesForm form = makeForm();
    user.folder = QStringLiteral("/srv/New");
    user.name = QStringLiteral("MUSIC");

    user.yes = false;
    // "MUSIC" matches the stored "music", so the user is asked; refusing keeps both paths.
    EXPECT_FALSE(form.addShortcut());
    EXPECT_EQ(user.asked.last(), QStringLiteral("yes/no: ") + TextAt(318));
    EXPECT_EQ(form.shortcuts().paths, (QStringList{"/srv/Old", "/srv/Films"}));

    user.yes = true;
    // Accepting removes the old entry and appends the new one at the end, where it is selected, at
    // index 1.
    EXPECT_TRUE(form.addShortcut());
    EXPECT_EQ(form.shortcuts().names, (QStringList{"films", "music"}));
    EXPECT_EQ(form.shortcuts().paths, (QStringList{"/srv/Films", "/srv/New"}));
    EXPECT_EQ(form.selectedShortcut(), 1);

    // A '|' would split the stored value elsewhere: it is left out of the name.
    user.name = QStringLiteral("a|b");
    user.folder = QStringLiteral("/srv/AB");
    EXPECT_TRUE(form.addShortcut());
    EXPECT_EQ(form.shortcuts().names.last(), QStringLiteral("ab"));
}

TEST_F(PreferencesFormTest, DeletingAsksForTheSelectedName)
{
    ShortcutFolders stored;
    stored.set(QStringLiteral("music"), QStringLiteral("/srv/Music"));
    stored.set(QStringLiteral("films"), QStringLiteral("/srv/Films"));
    shortcutFolders() = stored;
    PreferencesForm form = makeForm();

    // With no selection nothing is removed and no question is asked.
    EXPECT_FALSE(form.removeShortcut()) << "nothing selected";
    EXPECT_TRUE(user.asked.isEmpty());

    // Index 1 is "films", the second one set, so the list keeps the order it was set in.
    form.selectShortcut(1);
    user.yes = false;
    EXPECT_FALSE(form.removeShortcut());
    EXPECT_EQ(user.asked,
              QStringList{QStringLiteral("yes/no: ") + TextAt(319) + QStringLiteral("films ?")});
    EXPECT_EQ(form.shortcuts().names.size(), 2);

    user.yes = true;
    EXPECT_TRUE(form.removeShortcut());
    EXPECT_EQ(form.shortcuts().names, QStringList{"music"});
    // Removal clears the selection, giving -1.
    EXPECT_EQ(form.selectedShortcut(), -1);
    form.apply();
    EXPECT_EQ(shortcutFolders().names, QStringList{"music"});
    EXPECT_EQ(ReadIniString(shortcutFile(), QStringLiteral("total"), QStringLiteral("count")),
              QStringLiteral("1"));
    // "short1" is gone and the count is 1, so apply writes the whole file anew.
    EXPECT_TRUE(ReadIniString(shortcutFile(), QStringLiteral("shortcuts"), QStringLiteral("short1"))
                    .isEmpty())
        << "the file is written anew, not patched";
}

TEST_F(PreferencesFormTest, AShortcutFileThatCannotBeWrittenKeepsTheOldOneAndTheEdits)
{
    // A folder that is a file: no write can succeed, whoever runs the test.
    const QString blocker = data.write(QStringLiteral("blocker"), "not a folder");
    const QString file = blocker + QStringLiteral("/shortcuts.ini");
    QString reported;
    PreferencesEffects effects;
    effects.shortcutsNotSaved = [&](const QString& path) { reported = path; };
    PreferencesForm form(user.questions(), effects, file);
    form.load();
    user.folder = QStringLiteral("/srv/Music");
    user.name = QStringLiteral("music");
    ASSERT_TRUE(form.addShortcut());
    form.apply();
    // The failing path goes to shortcutsNotSaved, the global list still takes the edit, and the
    // blocking file's bytes are untouched.
    EXPECT_EQ(reported, file);
    EXPECT_EQ(shortcutFolders().pathOf(QStringLiteral("music")), QStringLiteral("/srv/Music"));
    EXPECT_EQ(contents(blocker), QByteArray("not a folder"));
}

} // namespace
