/*
 * GUI tests of the browser pane inside one main window shared by every test, with playlist,
 * playback, formats and browser installed. The format filter is narrowed to mp3 and wav, so only
 * those files count as listed or addable. The tests act through real mouse clicks, typed keys,
 * posted drag-and-drop events and the tray icon's gestures. They then read the results from the
 * global playlist store and the browser's state. The window and store outlive each test, so the
 * tests that count playlist entries clear the store first.
 */
#include "browser/BrowserModel.h"
#include "browser/FolderBrowser.h"
#include "browser/widgets/BrowserInstaller.h"
#include "browser/widgets/BrowserPane.h"
#include "browser/widgets/FrmWait.h"
#include "formats/FormatFilter.h"
#include "formats/widgets/FormatsInstaller.h"
#include "playback/widgets/DisplayPanel.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "playlist/Playlist.h"
#include "playlist/widgets/JList.h"
#include "playlist/widgets/PlaylistInstaller.h"
#include "ui/Sono.h"
#include "ui/widgets/TrayIcon.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

// One main window for the program: the installers keep their windows for the run.
Sono& mainWindow()
{
    // Built on the first call and never destroyed. The browser is installed last because it takes
    // the playlist view and the playback panel's position slider.
    static Sono* sono = [] {
        auto* window = new Sono;
        JList& playlistView = InstallPlaylist(*window);
        const InstalledPlayback playback = InstallPlayback(*window);
        InstallFormats(*window);
        // clearUsed before addUsed makes mp3 and wav the only used types, with every one of the 16
        // checks then applied. This is why c.mid below is not listed.
        formatFilter().clearUsed();
        formatFilter().addUsed({"mp3", "wav"});
        std::array<bool, 16> checks{};
        checks.fill(true);
        formatFilter().apply(checks, true);
        InstallBrowser(*window, playlistView, playback.panel->positionSlider());
        window->resize(900, 600);
        window->show();
        return window;
    }();
    return *sono;
}

// Playlist positions run from 1 to count inclusive.
QStringList playlistPaths()
{
    QStringList paths;
    for (int i = 1; i <= playlistStore().count(); ++i)
        paths.append(playlistStore().fullPath(i));
    return paths;
}

QPoint rowCentre(QAbstractItemView* view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

// Posted rather than sent, so the enter, move and drop arrive in that order on later event-loop
// passes. Each event points at data, so the caller's QMimeData must stay alive until the waits
// that follow each call.
void postDrop(QWidget* target, const QPoint& pos, QMimeData* data)
{
    QCoreApplication::postEvent(
        target, new QDragEnterEvent(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        target, new QDragMoveEvent(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        target, new QDropEvent(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier));
}

} // namespace

TEST(BrowserWidgets, ContextMenuEnablingFollowsTheRowUnderThePointer)
{
    Sono& sono = mainWindow();
    FixtureFolder folder;
    folder.write(QStringLiteral("sub/inner.mp3"), "x");
    folder.write(QStringLiteral("song.mp3"), "x");
    BrowserPane* pane = browserPane();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->browser().BrowseFolder(folder.path()));
    QTreeView* view = pane->detailsView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sono));

    struct Case
    {
        int row; // -1: below the rows
        bool addSel;
        bool findDir;
    };
    // Rows follow the ".." row: 1 is the sub folder, 2 is song.mp3, and -1 is empty space. A
    // folder enables scanning only, a file enables adding only, and empty space enables neither.
    const Case cases[] = {{1, false, true}, {2, true, false}, {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const QPoint at =
            c.row >= 0 ? rowCentre(view, c.row) : QPoint(10, view->viewport()->height() - 5);
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
        EXPECT_EQ(sono.action(MainAction::AddSelection)->isEnabled(), c.addSel);
        EXPECT_EQ(sono.action(MainAction::ScanFolder)->isEnabled(), c.findDir);
        QMenu* menu = sono.menu(MainMenu::Add);
        EXPECT_TRUE(menu->isVisible());
        // Hidden so the next case checks a popup it opened itself.
        menu->hide();
    }

    // Entering a folder row with the left button.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(view, 1));
    // Entering a folder leaves the current folder with a trailing slash.
    EXPECT_EQ(pane->browser().currentFolder(), folder.path() + QStringLiteral("/sub/"));
}

// Keys go where the keyboard focus is, as a user types them.
TEST(BrowserWidgets, AFolderTypedInThePathBoxOpensOnEitherEnterKey)
{
    Sono& sono = mainWindow();
    FixtureFolder folder;
    folder.write(QStringLiteral("first/one.mp3"), "x");
    folder.write(QStringLiteral("second/two.mp3"), "x");
    BrowserPane* pane = browserPane();
    ASSERT_TRUE(pane->browser().BrowseFolder(QDir::homePath()));
    sono.activateWindow();
    // Key clicks only reach the path box when the main window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sono));

    // The cases depend on their order. The first types a folder without a trailing slash and still
    // ends on "first/". The second uses the keypad Enter. The third types a missing folder and
    // expects the second case's folder to stay shown.
    const struct
    {
        QString typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString shown; // the folder shown afterwards
    } cases[] = {
        {folder.file(QStringLiteral("first")), Qt::Key_Return, Qt::NoModifier,
         folder.file(QStringLiteral("first/"))},
        {folder.file(QStringLiteral("second/")), Qt::Key_Enter, Qt::KeypadModifier,
         folder.file(QStringLiteral("second/"))},
        {folder.file(QStringLiteral("nothing")), Qt::Key_Return, Qt::NoModifier,
         folder.file(QStringLiteral("second/"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        pane->pathBox()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([pane] { return pane->pathBox()->hasFocus(); }));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        // Selecting all first makes the typed text replace the previous path instead of being
        // appended to it.
        pane->pathBox()->lineEdit()->selectAll();
        // Keys go to the focus widget, which can be the combo's line edit rather than the combo.
        QTest::keyClicks(focus, c.typed);
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(pane->browser().currentFolder(), c.shown);
        // A text naming no folder is put back to the folder shown.
        EXPECT_EQ(pane->pathBox()->currentText(), c.shown);
    }
}

// The scan hides the main window, or leaves it shown for a dropped folder:
// either way the tray's menu and its "next" must wait for the scan's end.
TEST(BrowserWidgets, DuringAScanTheTrayNeitherPopsItsMenuNorPlaysTheNext)
{
    Sono& sono = mainWindow();
    FixtureFolder folder;
    folder.write(QStringLiteral("album/one.mp3"), "x");
    TrayIcon tray(&sono, sono.menu(MainMenu::File));
    QSignalSpy next(&tray, &TrayIcon::nextRequested);
    // Once with the main window hidden during the scan, once with it left shown.
    for (const bool hideMainWindow : {true, false}) {
        SCOPED_TRACE(hideMainWindow);
        FrmWait* wait = scanWindow();
        QSignalSpy ended(wait, &FrmWait::scanEnded);
        wait->start(folder.path(), hideMainWindow);
        ASSERT_TRUE(wait->scanning());
        // While scanning, both gestures return None; the menu stays hidden and nothing is emitted.
        EXPECT_EQ(tray.activate(TrayGesture::LeftDoubleClick), TrayResponse::None);
        EXPECT_EQ(tray.activate(TrayGesture::RightDown), TrayResponse::None);
        EXPECT_FALSE(sono.menu(MainMenu::File)->isVisible());
        EXPECT_EQ(next.count(), 0);
        // wait() returns false if the signal fired before it started listening; the count check
        // covers that case.
        ASSERT_TRUE(ended.wait(60000) || ended.count() > 0);

        EXPECT_TRUE(sono.isVisible());
        // After the scan the main window is shown again, and the same double click now asks for
        // the next track.
        EXPECT_EQ(tray.activate(TrayGesture::LeftDoubleClick), TrayResponse::NextTrack);
        EXPECT_EQ(next.count(), 1);
        next.clear();
    }
}

TEST(BrowserWidgets, AddAllAndSelectionAddOnlyListedFiles)
{
    mainWindow();
    playlistStore().clear();
    FixtureFolder folder;
    folder.write(QStringLiteral("a.mp3"), "x");
    folder.write(QStringLiteral("b.wav"), "x");
    folder.write(QStringLiteral("c.mid"), "x"); // not in use
    folder.write(QStringLiteral("sub/d.mp3"), "x");
    BrowserPane* pane = browserPane();
    ASSERT_TRUE(pane->browser().BrowseFolder(folder.path()));
    // Adding everything takes only the current folder's used files: c.mid is outside the filter
    // and sub/d.mp3 sits in a subfolder.
    AddFromBrowser(false);
    QStringList added = playlistPaths();
    added.sort();
    EXPECT_EQ(added, (QStringList{folder.file(QStringLiteral("a.mp3")),
                                  folder.file(QStringLiteral("b.wav"))}));

    playlistStore().clear();
    // Files follow folders, so the last row is a file; after showRow, adding the selection takes
    // just that row's path.
    const int last = pane->browser().model()->count() - 1;
    pane->showRow(last);
    AddFromBrowser(true);
    EXPECT_EQ(playlistPaths(), QStringList{pane->browser().pathOfRow(last)});
}

TEST(BrowserWidgets, FileManagerDropScansFoldersInOrderThenAddsFiles)
{
    Sono& sono = mainWindow();
    playlistStore().clear();
    FixtureFolder folder;
    folder.write(QStringLiteral("tree/x/one.mp3"), "x");
    folder.write(QStringLiteral("tree/two.wav"), "x");
    const QString loose1 = folder.write(QStringLiteral("loose1.mp3"), "x");
    const QString ignored = folder.write(QStringLiteral("notes.txt"), "x");
    const QString loose2 = folder.write(QStringLiteral("loose2.wav"), "x");

    auto* list = sono.findChild<JList*>();
    ASSERT_TRUE(list);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder.file(QStringLiteral("tree"))),
                  QUrl::fromLocalFile(loose1), QUrl::fromLocalFile(ignored),
                  QUrl::fromLocalFile(loose2)});
    postDrop(list->currentView()->viewport(), QPoint(20, 20), &data);
    // Expected order: the tree folder's files as scanned, then the loose files in drop order;
    // notes.txt adds nothing.
    ASSERT_TRUE(QTest::qWaitFor([] { return playlistStore().count() == 4; }, 60000));
    EXPECT_EQ(playlistPaths(),
              (QStringList{folder.file(QStringLiteral("tree/x/one.mp3")),
                           folder.file(QStringLiteral("tree/two.wav")), loose1, loose2}));
    EXPECT_FALSE(scanWindow()->isVisible());
    EXPECT_TRUE(sono.isVisible()); // a dropped folder leaves the main window shown
}

TEST(BrowserWidgets, BrowserDragAddsOnlyOverTheEmptyPartOfThePlaylist)
{
    Sono& sono = mainWindow();
    playlistStore().clear();
    FixtureFolder folder;
    const QString first = folder.write(QStringLiteral("first.mp3"), "x");
    const QString second = folder.write(QStringLiteral("second.mp3"), "x");
    playlistStore().AddPlaylistItem(first);
    auto* list = sono.findChild<JList*>();
    QAbstractItemView* view = list->currentView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sono));
    QMimeData onEntry;
    onEntry.setData(BrowserModel::kDragMime, second.toUtf8());
    // A drop over an existing row must add nothing. No signal marks that outcome, so the test
    // waits and then drains the event queue before counting.
    postDrop(view->viewport(), rowCentre(view, 0), &onEntry);
    QTest::qWait(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(playlistStore().count(), 1);

    QMimeData below;
    below.setData(BrowserModel::kDragMime, second.toUtf8());
    // Ten pixels above the viewport's bottom, below the single row.
    postDrop(view->viewport(), QPoint(20, view->viewport()->height() - 10), &below);
    ASSERT_TRUE(QTest::qWaitFor([] { return playlistStore().count() == 2; }, 20000));
    EXPECT_EQ(playlistStore().fullPath(2), second);
}

TEST(BrowserWidgets, TheDropOnThePositionSliderAddsLikeTheDropOnThePlaylist)
{
    Sono& sono = mainWindow();
    playlistStore().clear();
    FixtureFolder folder;
    const QString song = folder.write(QStringLiteral("song.wav"), "x");
    folder.write(QStringLiteral("dir/inner.mp3"), "x");
    auto* slider = sono.findChild<QWidget*>(QStringLiteral("Slider1"));
    ASSERT_TRUE(slider);
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(song), QUrl::fromLocalFile(folder.file(QStringLiteral("dir")))});
    postDrop(slider, QPoint(5, 5), &data);
    ASSERT_TRUE(QTest::qWaitFor([] { return playlistStore().count() == 2; }, 60000));
    EXPECT_EQ(playlistPaths(), (QStringList{song, folder.file(QStringLiteral("dir/inner.mp3"))}));
}
