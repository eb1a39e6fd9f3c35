// The playlist in the main window: menu wiring, the context menu's rules,
// the open flow's messages, gestures on the list, and the file commands.
#include "core/AppState.h"
#include "core/PlaylistFiles.h"
#include "core/RecentPlaylists.h"
#include "core/TextTable.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistLauncher.h"
#include "playlist/widgets/JList.h"
#include "playlist/widgets/PlaylistCommands.h"
#include "playlist/widgets/PlaylistDialogs.h"
#include "playlist/widgets/PlaylistInstaller.h"
#include "tests/support/fakes/RecordingPlayback.h"
#include "tests/support/fixtures/PlaylistFixture.h"
#include "ui/Sono.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace sonolux {
namespace {

using test::PlaylistFixture;

// One captured call to the message hook, kept in call order so tests can check how many messages
// the code under test raised and compare their text and title with LoadText values.
struct Message
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Each test gets a fresh main window with the playlist installed, over a playlist store that
// playlistStore() shares across tests and that is emptied around every test.
class PlaylistWindowTest : public ::testing::Test
{
protected:
    // The shared store, language offset and app state are reset before the window is built and
    // InstallPlaylist runs, so a sort setting or language left by an earlier test cannot reach the
    // new window's menu items.
    void SetUp() override
    {
        playlistStore().clear();
        playlistStore().setSorted(false);
        playlistStore().setSortKey(0);
        playlistStore().setSortOrder(0);
        SetLanguageOffset(0);
        appState() = AppState();
        // Replaces the message hook so each call is appended to messages instead of reaching the
        // default dialog; some tests swap in their own hook later.
        playlistDialogs().message = [this](QWidget*, QMessageBox::Icon icon, const QString& title,
                                           const QString& text) {
            messages.push_back({icon, title, text});
        };
        sono = std::make_unique<Sono>();
        InstallPlaylist(*sono);
        sono->resize(900, 600);
        // The window is resized and shown so that the list is visible, as the first test asserts,
        // and so rows and header sections have real geometry for visualRect,
        // sectionViewportPosition and the mouse clicks.
        sono->show();
        // Found by object name; stays null if installing created no such child, which the first
        // test asserts.
        view = sono->findChild<JList*>(QStringLiteral("JList"));
    }
    // The window goes first, then the dialog hooks are restored, then the shared store is emptied
    // so the next test starts clean.
    void TearDown() override
    {
        sono.reset();
        ResetPlaylistDialogs();
        playlistStore().clear();
    }

    Playlist& list() { return playlistStore(); }
    QAction* item(MainAction which) { return sono->action(which); }
    // Each letter becomes an entry "X.mp3" sized 1024 times its place in the alphabet, so 'A' is
    // 1024 bytes and 'D' 4096; a size sort therefore gives alphabetical order. Only capital
    // letters give positive sizes.
    void addLetters(const QString& letters)
    {
        for (const QChar c : letters)
            list().AddPlaylistItem(
                files.media(QString(c) + QStringLiteral(".mp3"), 1024 * (c.unicode() - 'A' + 1)));
    }
    // Builds a string from the first character of each entry's name, in position order; positions
    // run from 1 to count(), so entries C.mp3 then A.mp3 give "CA".
    QString order()
    {
        QString text;
        for (int p = 1; p <= list().count(); ++p)
            text += list().name(p).at(0);
        return text;
    }
    // Takes a 0-based model row, unlike the 1-based positions elsewhere, and returns the centre of
    // that row's first cell in details-viewport coordinates.
    QPoint rowCentre(int row)
    {
        QTableView* details = view->detailsView();
        return details->visualRect(list().model()->index(row, 0)).center();
    }

    PlaylistFixture files;
    std::unique_ptr<Sono> sono;
    JList* view = nullptr;
    std::vector<Message> messages;
    test::RecordingPlayback playback;
    // These references alias the fake's records. playback is declared first, so it is already
    // built when the references bind to it.
    std::vector<int>& transport = playback.commands;
    int& closeAllCalls = playback.closeAllCalls;
};

TEST_F(PlaylistWindowTest, InstallingPlacesTheListAndEnablesItsItems)
{
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    using A = MainAction;
    // Every item the playlist serves must be enabled once it is installed; a failure names the
    // action by its object name.
    for (MainAction served :
         {A::NewList, A::OpenList, A::SaveList, A::ShortcutOnDesktop, A::ShortcutAtStartup,
          A::RemoveSelection, A::SortByName, A::SortByDate, A::SortDescending, A::SortNot,
          A::ListViewList, A::ListViewDetails, A::ListFind})
        EXPECT_TRUE(item(served)->isEnabled()) << qPrintable(item(served)->objectName());
    EXPECT_FALSE(list().sortState().sorted) << "SonoNoSort defaults to True";
    EXPECT_TRUE(item(MainAction::SortNot)->isChecked());
    // Installing sets the PlaylistFiles provider, and adding through it reaches the same store the
    // window shows.
    ASSERT_NE(Seam<PlaylistFiles>::provider(), nullptr);
    Seam<PlaylistFiles>::provider()->addPlaylistItem(files.media(QStringLiteral("hooked.mp3")));
    EXPECT_EQ(list().count(), 1);
    // At language offset 0 the header of column 1 reads "Chemin"; the next test expects "Path" at
    // offset 1000.
    EXPECT_EQ(view->detailsView()->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Chemin"));
}

TEST_F(PlaylistWindowTest, ALanguageSwitchRelabelsHeadersAndFallbackTypes)
{
    // An extension the program does not know falls back to the FileWord text followed by the
    // upper-cased extension, here "ZQ9X".
    list().AddPlaylistItem(files.media(QStringLiteral("odd.zq9x")));
    PlaylistModel* model = list().model();
    EXPECT_EQ(model->columnText(0, PlaylistModel::TypeColumn),
              LoadText(Text::FileWord) + QStringLiteral("ZQ9X"));
    SetLanguageOffset(1000);
    // Relabelling happens only when languageChanged is emitted; the offset change alone is not
    // what the test checks.
    emit sono->languageChanged();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Path"));
    EXPECT_EQ(model->columnText(0, PlaylistModel::TypeColumn), QStringLiteral("File ZQ9X"));
    // Restored here as well as in SetUp, so no later test depends on this test finishing.
    SetLanguageOffset(0);
}

TEST_F(PlaylistWindowTest, SortingThroughTheMenuItems)
{
    addLetters(QStringLiteral("CADB"));
    // With sorting off, choosing a key only records it: the order stays as added.
    item(MainAction::SortBySize)->trigger();
    EXPECT_EQ(order(), QStringLiteral("CADB")) << "sorting is off";
    // SortNot is checkable, and triggering it flips it. Sorting then turns on with the size key
    // chosen above, so sizes 1024 to 4096 give "ABCD".
    item(MainAction::SortNot)->trigger();
    EXPECT_TRUE(list().sortState().sorted);
    EXPECT_FALSE(item(MainAction::SortNot)->isChecked());
    EXPECT_EQ(order(), QStringLiteral("ABCD"));
    item(MainAction::SortDescending)->trigger();
    EXPECT_EQ(order(), QStringLiteral("DCBA"));
    // The details header shows its sort indicator while sorting is on.
    EXPECT_TRUE(view->detailsView()->horizontalHeader()->isSortIndicatorShown());
    item(MainAction::SortNot)->trigger();
    EXPECT_FALSE(list().sortState().sorted);
    EXPECT_TRUE(item(MainAction::SortNot)->isChecked());
}

TEST_F(PlaylistWindowTest, TheViewItemsSwitchBetweenListAndDetailsOverOneSelection)
{
    addLetters(QStringLiteral("ABC"));
    // Position 2 is model row 1. Both views share the list's selection model, so the selection
    // survives the switch to list mode and back.
    list().selectPositions({2});
    item(MainAction::ListViewList)->trigger();
    EXPECT_EQ(view->viewMode(), JList::ListMode);
    EXPECT_EQ(view->currentView(), static_cast<QAbstractItemView*>(view->listView()));
    EXPECT_EQ(view->listView()->selectionModel(), list().selectionModel());
    EXPECT_TRUE(view->listView()->selectionModel()->isRowSelected(1, QModelIndex()));
    item(MainAction::ListViewDetails)->trigger();
    EXPECT_EQ(view->viewMode(), JList::DetailsMode);
    EXPECT_EQ(list().selectedPositions(), std::vector<int>({2}));
}

TEST_F(PlaylistWindowTest, HeaderClicksStoreKeyAndOrder)
{
    addLetters(QStringLiteral("BA"));
    QHeaderView* header = view->detailsView()->horizontalHeader();
    // Five pixels into section 3, at half the header's height, lands inside the type column's
    // header.
    const QPoint typeSection(header->sectionViewportPosition(3) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, typeSection);
    EXPECT_EQ(list().sortState().key, 3);
    // A second click on the same section flips the stored order to 1. Sorting is still off, so the
    // entries stay "BA".
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, typeSection);
    EXPECT_EQ(list().sortState().order, 1);
    EXPECT_EQ(order(), QStringLiteral("BA"));
}

TEST_F(PlaylistWindowTest, RemovingTheSelectionThroughTheMenu)
{
    addLetters(QStringLiteral("ABCD"));
    // Positions 2 and 4 are B and D, which leaves "AC". The window must be enabled again
    // afterwards, and no "FrmAdd" child may remain.
    list().selectPositions({2, 4});
    item(MainAction::RemoveSelection)->trigger();
    EXPECT_EQ(order(), QStringLiteral("AC"));
    EXPECT_TRUE(sono->isEnabled()) << "the progress window gave the main window back";
    EXPECT_EQ(sono->findChild<QWidget*>(QStringLiteral("FrmAdd")), nullptr);
}

// The details view's rows are whole entries: the keys move between entries,
// not between the cells of a row, and typing finds names.
TEST_F(PlaylistWindowTest, TheDetailsKeysMoveBetweenEntriesNotCells)
{
    addLetters(QStringLiteral("ABCDE"));
    QTableView* details = view->detailsView();
    details->setFocus();
    // A click on the size column of the second entry.
    const QRect sizeCell = details->visualRect(list().model()->index(1, PlaylistModel::SizeColumn));
    // A click on a cell outside the name column still selects the whole entry, here position 2.
    QTest::mouseClick(details->viewport(), Qt::LeftButton, Qt::NoModifier, sizeCell.center());
    ASSERT_EQ(list().selectedPositions(), std::vector<int>{2});
    // The cases run in sequence, each starting where the last left off: End goes to 5, Home to 1,
    // Down to 2, Right and Left stay on 2, and Down goes to 3.
    const struct
    {
        Qt::Key key;
        std::vector<int> selected;
    } cases[] = {
        {Qt::Key_End, {5}},   {Qt::Key_Home, {1}}, {Qt::Key_Down, {2}},
        {Qt::Key_Right, {2}}, {Qt::Key_Left, {2}}, {Qt::Key_Down, {3}},
    };
    for (const auto& c : cases) {
        QTest::keyClick(details, c.key);
        EXPECT_EQ(list().selectedPositions(), c.selected) << c.key;
    }
    // Typing "d" jumps to the entry whose name starts with D, which is position 4 or model row 3.
    QTest::keyClicks(details, QStringLiteral("d"));
    EXPECT_EQ(list().selectedPositions(), std::vector<int>{4});
    EXPECT_EQ(details->currentIndex().row(), 3);
}

TEST_F(PlaylistWindowTest, TheContextMenuHidesTheSelectionItemsAwayFromEntries)
{
    addLetters(QStringLiteral("ABC"));
    QWidget* viewport = view->detailsView()->viewport();
    QMenu* menu = sono->menu(MainMenu::List);
    // With three entries in a window about 600 pixels tall, five pixels above the viewport's
    // bottom lies below every row.
    const QPoint below(20, viewport->height() - 5);
    const struct
    {
        QPoint where;
        bool onEntry;
    } cases[] = {{rowCentre(1), true}, {below, false}};
    for (const auto& c : cases) {
        // Press and release are sent separately at the same point; the test expects the List menu
        // to be open after the release.
        QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, c.where);
        QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, c.where);
        EXPECT_TRUE(menu->isVisible());
        // These items show only when the click was on an entry; the View and Sort submenus show in
        // both cases.
        for (QAction* entryOnly :
             {sono->menu(MainMenu::ListSelection)->menuAction(),
              sono->menu(MainMenu::ListExternalPrograms)->menuAction(),
              item(MainAction::ListFolderProperties), item(MainAction::ListSeparator),
              item(MainAction::ListSelectionSeparator)})
            EXPECT_EQ(entryOnly->isVisible(), c.onEntry) << qPrintable(entryOnly->objectName());
        EXPECT_TRUE(sono->menu(MainMenu::ListView)->menuAction()->isVisible());
        EXPECT_TRUE(sono->menu(MainMenu::ListSort)->menuAction()->isVisible());
        // Sorting is off: no key is checked, "do not sort" is.
        for (MainAction key :
             {MainAction::SortByName, MainAction::SortByPath, MainAction::SortBySize,
              MainAction::SortByType, MainAction::SortByDate})
            EXPECT_FALSE(item(key)->isChecked());
        EXPECT_TRUE(item(MainAction::SortNot)->isChecked());
        EXPECT_TRUE(item(MainAction::ListViewDetails)->isChecked());
        // Hidden before the next case, so the next case's isVisible checks reflect only that
        // case's click.
        menu->hide();
    }
}

TEST_F(PlaylistWindowTest, DoubleClickPlaysTheEntry)
{
    addLetters(QStringLiteral("ABC"));
    QWidget* viewport = view->detailsView()->viewport();
    // The single click first selects row 2, then the double click plays it. CurrentIndex is
    // 1-based, so row 2 gives 3.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(2));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(2));
    EXPECT_EQ(list().CurrentIndex, 3);
    EXPECT_EQ(list().CurrentPath, list().fullPath(3));
    // The fake records exactly one transport command, with value 2.
    EXPECT_EQ(transport, std::vector<int>({2}));
}

TEST_F(PlaylistWindowTest, AnAltDragDropsTheSelectionOnTheTarget)
{
    addLetters(QStringLiteral("ABCDEFGHIJ"));
    // Sorting is turned on first so the test can check that starting the drag turns it off.
    list().setSorted(true);
    // Positions 2 and 5 are B and E, model rows 1 and 4.
    list().selectPositions({2, 5});
    ASSERT_TRUE(view->beginReorderDrag());
    EXPECT_FALSE(list().sortState().sorted) << "a reordering drag turns sorting off";
    QWidget* viewport = view->detailsView()->viewport();
    QMimeData data;
    // The reorder MIME type is set with empty data; the drop is recognised by the type alone.
    data.setData(QStringLiteral("application/x-sonolux-playlist-reorder"), QByteArray());
    // The application sends moves and the drop to the widget that took the enter.
    QDragEnterEvent enter(rowCentre(0), Qt::MoveAction, &data, Qt::LeftButton, Qt::AltModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(rowCentre(7), Qt::MoveAction, &data, Qt::LeftButton, Qt::AltModifier);
    QCoreApplication::sendEvent(viewport, &move);
    // Row 7 is H. Once B and E leave, the remaining entries are A C D F G H I J, and the selection
    // goes in after H in its original order, which gives "ACDFGHBEIJ".
    EXPECT_EQ(view->dropTargetRow(), 7);
    QDropEvent drop(QPointF(rowCentre(7)), Qt::MoveAction, &data, Qt::LeftButton, Qt::AltModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(order(), QStringLiteral("ACDFGHBEIJ"));
    // A finished drop clears both the target row (back to -1) and the in-progress flag.
    EXPECT_EQ(view->dropTargetRow(), -1);
    EXPECT_FALSE(view->reorderDragInProgress());
}

TEST_F(PlaylistWindowTest, OpeningReportsMissingFilesOnceAndAppends)
{
    appState().StartLaunch = true;
    bool windowEnabledDuringMessage = true;
    // This hook also records whether the main window was enabled while the message was raised.
    playlistDialogs().message = [&](QWidget*, QMessageBox::Icon icon, const QString& title,
                                    const QString& text) {
        windowEnabledDuringMessage = sono->isEnabled();
        messages.push_back({icon, title, text});
    };
    addLetters(QStringLiteral("Z"));
    list().setSorted(true);
    files.media(QStringLiteral("lists/one.mp3"));
    const QString pl =
        files.playlist(QStringLiteral("lists/p.slx"), {"one.mp3", "gone.mp3", "d:\\x.mp3"});
    Seam<PlaylistFiles>::provider()->openPlaylistFile(pl);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, LoadText(Text::FilesCouldNotBeOpened));
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    // Only one.mp3 is appended after Z; its lowercase 'o' gives "Zo". Opening also turns sorting
    // off.
    EXPECT_EQ(order(), QStringLiteral("Zo"));
    EXPECT_FALSE(list().sortState().sorted);
    // The opened path becomes the first recent playlist, and the fake records one transport
    // command with value 4.
    EXPECT_EQ(RecentPlaylists::load().value(0), pl);
    EXPECT_EQ(transport, std::vector<int>({4}));
    EXPECT_FALSE(windowEnabledDuringMessage)
        << "the progress window holds the main window meanwhile";
    EXPECT_TRUE(sono->isEnabled());
}

TEST_F(PlaylistWindowTest, OpeningAnEmptyOrMissingPlaylistSaysItWasDeleted)
{
    const QString before = RecentPlaylists::load().value(0);
    // Both an empty playlist and one that does not exist say the list was deleted, once each;
    // messages are cleared before every case.
    for (const QString& path : {files.write(QStringLiteral("empty.slx"), QByteArray()),
                                files.file(QStringLiteral("missing.slx"))}) {
        messages.clear();
        OpenPlaylistFile(path);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, LoadText(Text::ListDeleted));
    }
    // Neither failed open changes the first recent entry or sends any transport command.
    EXPECT_EQ(RecentPlaylists::load().value(0), before);
    EXPECT_TRUE(transport.empty());
    EXPECT_TRUE(sono->isEnabled());
}

TEST_F(PlaylistWindowTest, SaveAsChoosesTheWriterByExtension)
{
    addLetters(QStringLiteral("AB"));
    list().AddPlaylistItem(files.media(QStringLiteral("c.wav")));
    QString answer;
    QString offeredSuffix;
    // The hook returns answer, captured by reference, so each trigger saves to the path set just
    // before it. The offered default suffix is also recorded.
    playlistDialogs().saveFile = [&](QWidget*, const QString&, const QString&, const QString&,
                                     const QString&, const QString& suffix) {
        offeredSuffix = suffix;
        return answer;
    };
    answer = files.file(QStringLiteral("out.SLX"));
    item(MainAction::SaveList)->trigger();
    EXPECT_EQ(offeredSuffix, QStringLiteral("slx"));
    // The extension is matched without regard to case ("out.SLX"), and three CRLF line ends are
    // expected for the three entries, the .wav included.
    EXPECT_EQ(test::ReadBytes(answer).count("\r\n"), 3);
    // An M3U holds every entry, whatever its type.
    for (const char* name : {"out.m3u", "out.M3U8"}) {
        answer = files.file(QLatin1String(name));
        item(MainAction::SaveList)->trigger();
        EXPECT_EQ(test::ReadBytes(answer).count("\r\n"), 3) << name;
    }
    // A PLS is only read; other names write nothing.
    for (const char* name : {"out.pls", "out.txt"}) {
        answer = files.file(QLatin1String(name));
        item(MainAction::SaveList)->trigger();
        // No file is written for these names, yet the chosen name still becomes CurrentPlaylist.
        EXPECT_FALSE(QFileInfo::exists(answer)) << name;
        EXPECT_EQ(appState().CurrentPlaylist, answer);
    }
}

// The save dialog itself: a bare name typed with the M3U type chosen is
// saved as name.m3u, with no question about another file.
TEST_F(PlaylistWindowTest, TheSaveDialogGivesABareNameTheChosenTypesExtension)
{
    // Restores the real dialogs. Non-native dialogs are forced so the Qt widget dialog, with its
    // findable "fileTypeCombo" and "fileNameEdit" children, is the one that runs.
    ResetPlaylistDialogs();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const QString folder = files.path();
    // A party.slx already exists, so choosing M3U and typing "party" must save party.m3u without
    // asking about the existing .slx file. The third case shows that a typed extension is kept
    // whatever type is chosen.
    files.write(QStringLiteral("party.slx"), "/elsewhere/a.mp3\r\n");
    const struct
    {
        const char* filter;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"WinAMP Playlist (*.m3u)", "party", "party.m3u"},
        {"Sonolux (*.slx)", "fresh", "fresh.slx"},
        {"WinAMP Playlist (*.m3u)", "named.slx", "named.slx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList questions;
        bool driven = false;
        // Driven from a timer, as a user would: the dialog and any question
        // it asks run their own event loops meanwhile.
        QTimer driver;
        driver.setInterval(20);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                questions.append(box->text()); // an overwrite question: noted and refused
                box->reject();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            // A second tick that still finds the dialog open means a question was refused.
            // Rejecting then ends the dialog, and the path comparison fails instead of the test
            // hanging.
            if (driven) {
                dialog->reject(); // still open after a refused question
                return;
            }
            driven = true;
            // The type is chosen with the keyboard in its list, then the name typed.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // If either child is missing, the dialog is rejected so the test fails rather than
            // waiting forever.
            if (!types || !name) {
                dialog->reject();
                return;
            }
            // Arrow keys step the type combo to the wanted filter's index from either side, as a
            // user would.
            const int wanted = types->findText(QString::fromLatin1(c.filter));
            while (types->currentIndex() < wanted)
                QTest::keyClick(types, Qt::Key_Down);
            while (types->currentIndex() > wanted)
                QTest::keyClick(types, Qt::Key_Up);
            name->clear();
            QTest::keyClicks(name, QString::fromLatin1(c.typed));
            // Return is posted rather than sent, so it is handled only after this timer slot has
            // returned, inside the dialog's own loop.
            QCoreApplication::postEvent(
                name, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::postEvent(
                name, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
        });
        driver.start();
        // saveFile blocks in the dialog's event loop while the timer drives it, then returns the
        // chosen path.
        const QString chosen =
            playlistDialogs().saveFile(sono.get(), QStringLiteral("Save"),
                                       QStringLiteral("Sonolux (*.slx);;WinAMP Playlist (*.m3u)"),
                                       folder, QString(), QStringLiteral("slx"));
        EXPECT_TRUE(driven);
        EXPECT_EQ(chosen, folder + QLatin1Char('/') + QLatin1String(c.saved));
        EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(PlaylistWindowTest, FindSelectsTheFirstMatchOrSaysNone)
{
    addLetters(QStringLiteral("ABC"));
    QString answer = QStringLiteral("b");
    playlistDialogs().askText = [&](QWidget*, const QString&, const QString&) {
        // The reply is read at each trigger, so changing answer between triggers changes the
        // search.
        return std::optional<QString>(answer);
    };
    item(MainAction::ListFind)->trigger();
    // "b" matches B.mp3, so position 2 is selected.
    EXPECT_EQ(list().selectedPositions(), std::vector<int>({2}));
    answer = QStringLiteral("zz");
    item(MainAction::ListFind)->trigger();
    // A search with no match raises one message, with NoMatchingFile as its text and FileNotFound
    // as its title.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, LoadText(Text::NoMatchingFile));
    EXPECT_EQ(messages[0].title, LoadText(Text::FileNotFound));
}

TEST_F(PlaylistWindowTest, NewEmptiesTheListAndStopsTheEngine)
{
    addLetters(QStringLiteral("AB"));
    // A current path and a title suffix are set so the test can check that New clears both.
    list().CurrentPath = list().fullPath(2);
    sono->setWindowTitle(QStringLiteral("Orvane Sonolux : B"));
    item(MainAction::NewList)->trigger();
    EXPECT_EQ(list().count(), 0);
    EXPECT_EQ(closeAllCalls, 1);
    // New empties the list, calls closeAll once on the playback fake, and drops the " : B" suffix
    // from the title.
    EXPECT_EQ(sono->windowTitle(), QStringLiteral("Orvane Sonolux"));
}

TEST_F(PlaylistWindowTest, PlacingAPlaylistWritesTheLaunchers)
{
    const QString playlist = files.write(QStringLiteral("Rock.slx"), "x\r\n");
    // Both menu items ask for a playlist through openFile, so each trigger gets Rock.slx.
    playlistDialogs().openFile = [&](QWidget*, const QString&, const QString&, const QString&,
                                     const QString&) { return playlist; };
    // The desktop folder is created first so the desktop launcher has a place to be written.
    QDir().mkpath(DesktopFolder());
    item(MainAction::ShortcutOnDesktop)->trigger();
    item(MainAction::ShortcutAtStartup)->trigger();
    // The desktop launcher is named after the playlist's base name; the startup launcher has the
    // fixed name "Sonolux - Start Up.desktop".
    EXPECT_TRUE(QFileInfo::exists(DesktopFolder() + QStringLiteral("/Sonolux - Rock.desktop")));
    EXPECT_TRUE(
        QFileInfo::exists(AutostartFolder() + QStringLiteral("/Sonolux - Start Up.desktop")));
}

} // namespace
} // namespace sonolux
