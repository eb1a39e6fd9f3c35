// The preferences dialog in the main window, with the browser installed:
// what it shows, what its buttons change in the running program, and that
// a screen reader can name every control.
#include "app/widgets/FrmPrefs.h"
#include "app/widgets/PreferencesDialogs.h"
#include "app/widgets/PreferencesInstaller.h"
#include "browser/FolderBrowser.h"
#include "browser/ShortcutFolders.h"
#include "browser/widgets/BrowserInstaller.h"
#include "browser/widgets/BrowserPane.h"
#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "formats/widgets/FormatsInstaller.h"
#include "platform/PathHelpers.h"
#include "platform/Registry.h"
#include "playlist/widgets/JList.h"
#include "playlist/widgets/PlaylistInstaller.h"
#include "ui/Decoration.h"
#include "ui/Sono.h"

#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/PictureFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace sonolux;
using sonolux::test::FixtureFolder;
using sonolux::test::WriteTestPicture;

namespace {

// Builds the main window on the first call and hands the same one to every later call, so all
// tests share it. That is why SetUp resets the state a test may have changed. The playlist is
// installed first because InstallBrowser takes the playlist view it returns.
Sono& mainWindow()
{
    // A function-local static initialised by a lambda: C++ runs the lambda once, on the first
    // call, and never deletes the window.
    static Sono* sono = [] {
        auto* window = new Sono;
        JList& playlistView = InstallPlaylist(*window);
        InstallFormats(*window);
        InstallBrowser(*window, playlistView, nullptr);
        InstallPreferences(*window);
        window->resize(900, 600);
        // Showing the window matters because Qt reports a child as visible only when all its
        // ancestors are shown, and the tests check isVisible and isHidden.
        window->show();
        return window;
    }();
    return *sono;
}

// Collects the item texts in display order; an empty box gives an empty list.
QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The same for a list widget. The tests compare the result with a whole QStringList, so order
// counts.
QStringList items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The boxes the dialog opens, answered by the test; every box asked is kept.
struct ScriptedBoxes
{
    // Returned by the chooseFolder hook whenever the dialog asks for a folder.
    QString folder;
    // Returned by the askText hook; std::nullopt is the answer a cancelled input box gives.
    std::optional<QString> name;
    // The answer to every yes/no question. It starts true, so a question is accepted unless a test
    // says otherwise.
    bool yes = true;
    // Returned by the chooseProgram hook.
    QString program;
    // Text of every question, retry and message box, in the order shown. The folder, name and
    // program choosers add nothing here.
    QStringList shown;
};

class FrmPrefsTest : public ::testing::Test
{
protected:
    // Each step undoes something an earlier test may have left in the shared window or in the
    // global stores.
    void SetUp() override
    {
        // Points the registry at this test's temporary folder, so stored preferences start empty
        // and go away with the fixture.
        RegistryStore::resetInstance(store.path());
        // Fixes the language offset before any text is read, so the TextAt values the tests
        // compare against come from one setting.
        SetLanguageOffset(0);
        // The shortcut file and the in-memory list are both cleared. Refilling the browser's
        // drop-down then leaves it holding only "media" and "winmedia", as
        // TheBrowsersShortcutsChangeOnOkOnly expects.
        QFile::remove(ShortcutFolders::fileName());
        shortcutFolders() = ShortcutFolders();
        Sono& sono = mainWindow();
        browserPane()->fillShortcutList();
        // The status bar is made visible again because one test hides it through Apply.
        appState().ShowStatus = true;
        sono.statusBar()->setVisible(true);
        // Picture tests replace the wallpaper; this puts back the default they compare against.
        Wallpaper::resetToDefault();

        // Every hook answers from boxes instead of opening a real box, so no test waits for input.
        // The lambdas capture this, so TearDown must reset them before the fixture is destroyed.
        PreferencesDialogs& d = preferencesDialogs();
        d.chooseFolder = [this](QWidget*, const QString&) { return boxes.folder; };
        d.askText = [this](QWidget*, const QString&, const QString&, const QString&) {
            return boxes.name;
        };
        d.question = [this](QWidget*, const QString&, const QString& text) {
            boxes.shown << text;
            return boxes.yes;
        };
        // A retry always answers false, so the code asking gives up after one try; the text is
        // still recorded.
        d.retry = [this](QWidget*, const QString&, const QString& text) {
            boxes.shown << text;
            return false;
        };
        d.message = [this](QWidget*, QMessageBox::Icon, const QString&, const QString& text) {
            boxes.shown << text;
        };
        d.chooseProgram = [this](QWidget*, const QString&, const QString&) {
            return boxes.program;
        };
    }
    // Hiding the dialog lets the next openDialog show it afresh.
    void TearDown() override
    {
        if (FrmPrefs* prefs = preferencesWindow())
            prefs->hide();
        // Drops the lambdas that capture this fixture, which is destroyed after the test.
        ResetPreferencesDialogs();
        // Undoes the redirection made in SetUp.
        RegistryStore::resetInstance();
        Wallpaper::resetToDefault();
    }

    // Opens the dialog through the main window's Preferences action, the way a user would.
    // EXPECT_TRUE is used because gtest's ASSERT_ macros can only appear in functions returning
    // void.
    FrmPrefs& openDialog()
    {
        mainWindow().action(MainAction::Preferences)->trigger();
        FrmPrefs* prefs = preferencesWindow();
        EXPECT_TRUE(prefs && prefs->isVisible());
        return *prefs;
    }

    // A temporary folder that backs the registry for one test.
    FixtureFolder store;
    // gtest builds a new fixture for each test, so the answers and the record start fresh.
    ScriptedBoxes boxes;
};

TEST_F(FrmPrefsTest, OpensOnTheFirstPageFromThePreferencesItem)
{
    EXPECT_TRUE(mainWindow().action(MainAction::Preferences)->isEnabled());
    FrmPrefs& prefs = openDialog();
    EXPECT_EQ(prefs.windowTitle(), TextAt(219));
    EXPECT_EQ(prefs.tabs()->currentIndex(), 0);
    EXPECT_EQ(prefs.tabs()->tabText(2), TextAt(222));
    EXPECT_EQ(prefs.check(PrefCheck::StartMinimize)->text(), TextAt(228));
    // Command1(2) is the button the tests use as Annuler; being the default, it is the one Enter
    // presses from a control that is not a button.
    EXPECT_TRUE(prefs.button(QStringLiteral("Command1(2)"))->isDefault());
    EXPECT_FALSE(prefs.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The dialog is left on page 2 before being closed, so the reopening shows whether the page is
    // reset.
    prefs.tabs()->setCurrentIndex(2);
    prefs.button(QStringLiteral("Command1(2)"))->click();
    EXPECT_FALSE(prefs.isVisible());
    // The next opening starts on the first page again.
    EXPECT_EQ(openDialog().tabs()->currentIndex(), 0);
}

TEST_F(FrmPrefsTest, MinimiseFollowsTheLastListsBoxAndIsStoredDisabled)
{
    FrmPrefs& prefs = openDialog();
    QCheckBox* start = prefs.check(PrefCheck::Start);
    QCheckBox* minimise = prefs.check(PrefCheck::StartMinimize);
    // A fresh registry leaves Start unchecked, so the clicks below have a known meaning.
    ASSERT_FALSE(start->isChecked());
    EXPECT_FALSE(minimise->isEnabled());
    // Trace: Start on enables Minimise, Minimise is checked, then Start off disables Minimise
    // again, which still stays checked.
    start->click();
    EXPECT_TRUE(minimise->isEnabled());
    minimise->click();
    start->click();
    EXPECT_FALSE(minimise->isEnabled());
    EXPECT_TRUE(minimise->isChecked());
    // OK stores the disabled box's own value as "True", next to Start as "False".
    prefs.button(QStringLiteral("Command1(0)"))->click();
    EXPECT_FALSE(prefs.isVisible());
    EXPECT_EQ(ReadPref(QStringLiteral("StartMinimize"), QString()), QStringLiteral("True"));
    EXPECT_EQ(ReadPref(QStringLiteral("Start"), QString()), QStringLiteral("False"));
}

TEST_F(FrmPrefsTest, TheStatusBarFollowsApplyAndATextThatIsNoBooleanShowsChecked)
{
    // "oui" is not a text read as false, so the box must show checked.
    WritePref(QStringLiteral("ShowStatus"), QStringLiteral("oui"));
    FrmPrefs& prefs = openDialog();
    QCheckBox* status = prefs.check(PrefCheck::ShowStatus);
    EXPECT_TRUE(status->isChecked());
    status->click();
    // Apply copies the flag into appState and hides the bar at once, while the dialog stays open.
    prefs.button(QStringLiteral("Command1(1)"))->click();
    EXPECT_TRUE(prefs.isVisible()) << "Appliquer leaves the dialog open";
    EXPECT_FALSE(appState().ShowStatus);
    EXPECT_TRUE(mainWindow().statusBar()->isHidden());
    // Checking it again and pressing OK shows the bar and replaces "oui" with "True".
    status->click();
    prefs.button(QStringLiteral("Command1(0)"))->click();
    EXPECT_FALSE(mainWindow().statusBar()->isHidden());
    EXPECT_EQ(ReadPref(QStringLiteral("ShowStatus"), QString()), QStringLiteral("True"));
}

TEST_F(FrmPrefsTest, TheBrowsersShortcutsChangeOnOkOnly)
{
    FixtureFolder music;
    FrmPrefs& prefs = openDialog();
    boxes.folder = music.path();
    boxes.name = QStringLiteral("Music");
    // Command2(0) adds a shortcut, using the scripted folder and the name "Music", which is stored
    // lowercased.
    prefs.button(QStringLiteral("Command2(0)"))->click();
    EXPECT_EQ(items(prefs.shortcutList()), QStringList{"music"});
    EXPECT_EQ(prefs.shortcutList()->currentIndex(), 0);
    EXPECT_EQ(prefs.shortcutPath()->toolTip(), music.path());
    QComboBox* browserShortcuts = browserPane()->shortcutList();
    // The browser still lists only its two other entries, because the edit waits for OK.
    EXPECT_EQ(items(browserShortcuts), (QStringList{"media", "winmedia"}));

    prefs.button(QStringLiteral("Command1(0)"))->click();
    // After OK the new shortcut comes first, ahead of the two other entries, and it is written to
    // the shortcut file.
    EXPECT_EQ(items(browserShortcuts), (QStringList{"music", "media", "winmedia"}));
    EXPECT_EQ(ShortcutFolders::read().pathOf(QStringLiteral("music")), music.path());
    // Choosing it in the browser goes there.
    browserShortcuts->activated(0);
    // StripBackslash takes any trailing separator off the browser's folder before it is compared
    // with the fixture path.
    EXPECT_EQ(StripBackslash(browserPane()->browser().currentFolder()), music.path());

    // Deleted after the question and applied: the drop-down loses it.
    FrmPrefs& again = openDialog();
    // The entry is selected as a user would select it; the delete button acts on the selection.
    again.shortcutList()->activated(0);
    boxes.yes = true;
    again.button(QStringLiteral("Command2(1)"))->click();
    // The question is the table text followed by the name and " ?".
    EXPECT_EQ(boxes.shown.last(), TextAt(319) + QStringLiteral("music ?"));
    // Apply, rather than OK, keeps the dialog open, so the delete button can be checked: it is
    // disabled once nothing is selected.
    again.button(QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(items(browserShortcuts), (QStringList{"media", "winmedia"}));
    EXPECT_FALSE(again.button(QStringLiteral("Command2(1)"))->isEnabled());
}

TEST_F(FrmPrefsTest, AnExternalProgramStaysStoredAfterCancel)
{
    FrmPrefs& prefs = openDialog();
    boxes.program = QStringLiteral("/usr/bin/Audacity");
    // Slot index 4 is stored under "Program5", a one-based key.
    prefs.programButton(4)->click();
    EXPECT_EQ(prefs.programLabel(4)->toolTip(), QStringLiteral("/usr/bin/Audacity"));
    // Cancel does not undo the program, because it was stored when chosen.
    prefs.button(QStringLiteral("Command1(2)"))->click();
    EXPECT_EQ(ReadPref(QStringLiteral("Program5"), QString()), QStringLiteral("/usr/bin/Audacity"));

    FrmPrefs& again = openDialog();
    again.tabs()->setCurrentIndex(2);
    // A double-click on a filled label shows its path in a message box.
    QTest::mouseDClick(again.programLabel(4), Qt::LeftButton);
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("/usr/bin/Audacity")});
    // Label 5 is empty, so the double-click opens no box and the record keeps one entry.
    QTest::mouseDClick(again.programLabel(5), Qt::LeftButton);
    EXPECT_EQ(boxes.shown.size(), 1) << "an empty label shows nothing";
}

TEST_F(FrmPrefsTest, APictureChosenBecomesTheWallpaperAndABrokenOneIsStoredOnly)
{
    FixtureFolder pictures;
    // Two real pictures of known sizes; the sizes let the tests tell which one became the
    // wallpaper.
    ASSERT_TRUE(WriteTestPicture(pictures.file(QStringLiteral("tile.png")), 37, 23));
    ASSERT_TRUE(WriteTestPicture(pictures.file(QStringLiteral("Photo.JPG")), 40, 30));
    // broken.gif has a picture extension but content that does not decode; notes.txt and tile.pngx
    // must be left out of the list.
    pictures.write(QStringLiteral("broken.gif"), "GIF89a but nothing else");
    pictures.write(QStringLiteral("notes.txt"), "not a picture");
    pictures.write(QStringLiteral("tile.pngx"), "longer extension");
    QDir(pictures.path()).mkdir(QStringLiteral("Sub"));
    QDir(pictures.path()).mkdir(QStringLiteral(".hidden"));

    FrmPrefs& prefs = openDialog();
    prefs.showFolder(pictures.path());
    // The list keeps picture extensions in any case (JPG). Its order is case-insensitive: a
    // case-sensitive sort would put "Photo.JPG" before "broken.gif".
    EXPECT_EQ(items(prefs.fileList()), (QStringList{"broken.gif", "Photo.JPG", "tile.png"}));
    QTreeWidgetItem* shown = prefs.folderList()->currentItem();
    ASSERT_NE(shown, nullptr);
    // Only "Sub" appears under the folder; ".hidden" is left out.
    ASSERT_EQ(shown->childCount(), 1);
    EXPECT_EQ(shown->child(0)->text(0), QStringLiteral("Sub"));

    // Row 2 is tile.png; Apply then makes its 37x23 picture the wallpaper.
    prefs.fileList()->setCurrentRow(2);
    auto* preview = prefs.preview();
    EXPECT_FALSE(preview->grab().isNull());
    prefs.button(QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(Wallpaper::picture().size(), QSize(37, 23));
    EXPECT_EQ(ReadPref(QStringLiteral("Picture"), QString()), pictures.file("tile.png"));

    // Row 0 is broken.gif. OK stores its path even though it does not load, and the 37x23
    // wallpaper stays.
    prefs.fileList()->setCurrentRow(0);
    prefs.button(QStringLiteral("Command1(0)"))->click();
    EXPECT_EQ(Wallpaper::picture().size(), QSize(37, 23)) << "a picture that does not load";
    EXPECT_EQ(ReadPref(QStringLiteral("Picture"), QString()), pictures.file("broken.gif"));

    // The next opening starts in the stored picture's folder, nothing chosen.
    FrmPrefs& again = openDialog();
    // The folder shown carries a trailing '/'.
    EXPECT_EQ(again.folderShown(), pictures.path() + QLatin1Char('/'));
    EXPECT_TRUE(again.form().chosenPicture().isEmpty());
}

TEST_F(FrmPrefsTest, EscapeCancelsAndForgetsThePicture)
{
    FixtureFolder pictures;
    ASSERT_TRUE(WriteTestPicture(pictures.file(QStringLiteral("tile.bmp")), 20, 20));
    FrmPrefs& prefs = openDialog();
    prefs.showFolder(pictures.path());
    prefs.fileList()->setCurrentRow(0);
    prefs.check(PrefCheck::VuMetre)->click();
    // Escape acts like Annuler: the picture and the VuMetre click are neither stored nor applied,
    // and the 20x20 picture never becomes the wallpaper.
    QTest::keyClick(&prefs, Qt::Key_Escape);
    EXPECT_FALSE(prefs.isVisible());
    EXPECT_TRUE(ReadPref(QStringLiteral("Picture"), QString()).isEmpty());
    EXPECT_TRUE(ReadPref(QStringLiteral("VuMetre"), QString()).isEmpty());
    EXPECT_NE(Wallpaper::picture().size(), QSize(20, 20));
}

TEST_F(FrmPrefsTest, EnterPressesTheFocusedButtonElseCancelsButOpensAFolderInTheList)
{
    FixtureFolder pictures;
    QDir(pictures.path()).mkdir(QStringLiteral("Sub"));
    FrmPrefs& prefs = openDialog();
    prefs.tabs()->setCurrentIndex(1);
    prefs.showFolder(pictures.path());
    QTreeWidget* folders = prefs.folderList();
    folders->setFocus();
    folders->setCurrentItem(folders->currentItem()->child(0));
    // Return on a folder in the tree opens that folder instead of pressing the default button, so
    // the dialog stays open.
    QTest::keyClick(folders, Qt::Key_Return);
    EXPECT_TRUE(prefs.isVisible());
    EXPECT_EQ(prefs.folderShown(), pictures.path() + QStringLiteral("/Sub/"));

    // One click turns VuMetre off from its default, as the stored "False" shows.
    prefs.check(PrefCheck::VuMetre)->click();
    QPushButton* ok = prefs.button(QStringLiteral("Command1(0)"));
    ok->setFocus();
    // Return on the focused OK button presses OK, not the default button.
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(prefs.isVisible());
    EXPECT_EQ(ReadPref(QStringLiteral("VuMetre"), QString()), QStringLiteral("False"));

    FrmPrefs& again = openDialog();
    // This click turns VuMetre back on. Return on the check box then goes to the default button,
    // Annuler, so "False" stays stored.
    again.check(PrefCheck::VuMetre)->click();
    again.check(PrefCheck::VuMetre)->setFocus();
    QTest::keyClick(again.check(PrefCheck::VuMetre), Qt::Key_Return);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(ReadPref(QStringLiteral("VuMetre"), QString()), QStringLiteral("False"))
        << "the default button is Annuler";
}

TEST_F(FrmPrefsTest, EveryControlHasAName)
{
    FrmPrefs& prefs = openDialog();
    for (int page = 0; page < 3; ++page) {
        prefs.tabs()->setCurrentIndex(page);
        // Only controls a screen reader names are checked: buttons, combo boxes, item views, "Lbl"
        // labels and "Picture1". Controls without an object name are skipped.
        for (QWidget* control : prefs.tabs()->widget(page)->findChildren<QWidget*>()) {
            const bool named = qobject_cast<QAbstractButton*>(control) ||
                               qobject_cast<QComboBox*>(control) ||
                               qobject_cast<QAbstractItemView*>(control) ||
                               control->objectName().startsWith(QLatin1String("Lbl")) ||
                               control->objectName() == QLatin1String("Picture1");
            if (!named || control->objectName().isEmpty())
                continue;
            // The accessible name comes first; a button without one may rely on its text, while
            // any other control has no fallback.
            const QString name = control->accessibleName().isEmpty()
                                     ? (qobject_cast<QAbstractButton*>(control)
                                            ? qobject_cast<QAbstractButton*>(control)->text()
                                            : QString())
                                     : control->accessibleName();
            EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
        }
    }
    // The three bottom buttons are checked separately, by their text.
    for (const char* button : {"Command1(0)", "Command1(1)", "Command1(2)"})
        EXPECT_FALSE(prefs.button(QLatin1String(button))->text().isEmpty()) << button;
}

} // namespace
