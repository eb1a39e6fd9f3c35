/*
 * Connects the folder browser pane to the main window and runs the commands that feed the playlist
 * from it. InstallBrowser builds the FolderBrowser, the BrowserPane and the scan window once and
 * stores them in file-level pointers that every other function here reads. It then wires the
 * pane's signals and the main window's actions to local lambdas and starts browsing the home
 * folder. Adding from the browser and adding dropped paths both write to playlistStore(), show a
 * ProgressWindow for 50 or more paths, and let pending non-input events run while they work. Every
 * folder scan passes through ScanFolderWithWindow, which starts only when the scan window exists
 * and is idle.
 */
#include "browser/widgets/BrowserInstaller.h"

#include "browser/DroppedPaths.h"
#include "browser/FolderBrowser.h"
#include "browser/ShortcutFolders.h"
#include "browser/widgets/BrowserPane.h"
#include "browser/widgets/FrmWait.h"
#include "core/AppState.h"
#include "core/FolderScanner.h"
#include "core/Seam.h"
#include "core/TextTable.h"
#include "formats/FormatFilter.h"
#include "platform/PathHelpers.h"
#include "platform/widgets/FolderChooser.h"
#include "playlist/Playlist.h"
#include "playlist/widgets/JList.h"
#include "playlist/widgets/PlaylistCommands.h"
#include "playlist/widgets/PlaylistDialogs.h"
#include "playlist/widgets/ProgressWindow.h"
#include "ui/Sono.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

#include <memory>

namespace sonolux {
namespace {

// The browser's sort items in the order of its model's columns.
constexpr MainAction kSortColumns[] = {MainAction::BrowserSortByName, MainAction::BrowserSortBySize,
                                       MainAction::BrowserSortByType,
                                       MainAction::BrowserSortByDate};

// Set by InstallBrowser; until then the functions that test these pointers do nothing. The
// QPointer ones turn null once their widget is destroyed.
QPointer<Sono> mainWindow;
QPointer<BrowserPane> pane;
QPointer<FrmWait> waitWindow;
// Plain pointer with no null tracking; the lambdas wired in InstallBrowser dereference it without
// a check.
FolderBrowser* folderBrowser = nullptr;

// From this many items on, long additions show the progress window.
constexpr int kProgressFrom = 50;

// Takes drops of files and folders on a widget that is no list (the position slider).
class DropTarget : public QObject
{
public:
    using QObject::QObject;

protected:
    // A drag is accepted only when its data carries dropped paths; otherwise false is returned and
    // the slider handles the event as usual. On a drop the paths are copied out before accepting,
    // because the mime data lives only as long as the event, and AddDroppedFiles is queued on the
    // watched object.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!CarriesDroppedPaths(drag->mimeData()))
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!CarriesDroppedPaths(drop->mimeData()))
                return false;
            const QStringList paths = DroppedPaths(drop->mimeData());
            drop->acceptProposedAction();
            // The file manager waits for the drop to return: the work runs after.
            QMetaObject::invokeMethod(
                watched, [paths] { AddDroppedFiles(paths); }, Qt::QueuedConnection);
            return true;
        }
        default:
            // Every other event goes to the slider unchanged.
            return QObject::eventFilter(watched, event);
        }
    }
};

// Hints are silently dropped once the main window is gone.
void setHint(const QString& text)
{
    if (mainWindow)
        mainWindow->setHint(text);
}

// Adds each path to the playlist in the given order. Example: 120 paths show a progress window
// whose range is set from 120 and whose value reads 1 through 120 as the paths are added; 49 paths
// show none. The unique_ptr deletes the window when the function returns.
void addPaths(const QStringList& paths)
{
    Playlist& playlist = playlistStore();
    std::unique_ptr<ProgressWindow> progress;
    // No progress window appears when the main window is gone, even for a long list.
    if (paths.size() >= kProgressFrom && mainWindow) {
        progress = std::make_unique<ProgressWindow>(mainWindow);
        progress->setRange(static_cast<int>(paths.size()));
        progress->show();
    }
    YieldPacer pacer;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (progress)
            progress->setValue(static_cast<int>(i + 1));
        playlist.AddPlaylistItem(paths.at(i));
        // Pending events run while the loop works, but user input is excluded, so clicks can't
        // start other commands in the middle.
        if (pacer.due())
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Prepares the main window's Add menu for the row under the right click before popping it up.
// Adding the selection needs a file row and at least one format type in use; scanning needs a
// folder row. The three browser submenus are made visible, and the sort and view items are checked
// to match the model's sort column and the pane's mode.
void popupAddMenu(const QPoint& globalPos)
{
    if (!mainWindow || !pane)
        return;
    QMenu* menu = mainWindow->menu(MainMenu::Add);
    const int row = pane->contextRow();
    const bool file = folderBrowser->isFileRow(row);
    const bool folder = folderBrowser->isFolderRow(row);
    const bool anyUsed = !formatFilter().UsedTypes().isEmpty();
    mainWindow->action(MainAction::AddSelection)->setEnabled(file && anyUsed);
    mainWindow->action(MainAction::ScanFolder)->setEnabled(folder);
    for (MainMenu sub : {MainMenu::Scan, MainMenu::BrowserView, MainMenu::BrowserSort})
        mainWindow->menu(sub)->menuAction()->setVisible(true);
    // 4 is the length of kSortColumns, so column i pairs with kSortColumns[i]; a sort column
    // outside 0..3 leaves all four unchecked.
    for (int i = 0; i < 4; ++i)
        mainWindow->action(kSortColumns[i])->setChecked(folderBrowser->model()->sortColumn() == i);
    // 2 and 3 are the values of BrowserPane::ListMode and DetailsMode.
    mainWindow->action(MainAction::BrowserViewList)->setChecked(pane->viewMode() == 2);
    mainWindow->action(MainAction::BrowserViewDetails)->setChecked(pane->viewMode() == 3);
    const QSize size = menu->sizeHint();
    // Centres the menu horizontally on the click: a menu 200 wide opened at x=500 starts at x=400.
    menu->popup(globalPos - QPoint(size.width() / 2, 0));
}

// Asks for a name prefix; a cancelled or empty answer does nothing. The first row whose name
// starts with it (case ignored, parent-folder row skipped) is selected and scrolled to; otherwise
// a warning is shown.
void findInBrowser()
{
    if (!pane)
        return;
    const std::optional<QString> text = playlistDialogs().askText(
        mainWindow, LoadText(Text::FindTitleInList), LoadText(Text::EnterFileNameToFind));
    if (!text || text->isEmpty())
        return;
    const int row = pane->findRow(*text);
    if (row >= 0)
        pane->showRow(row);
    else
        playlistDialogs().message(mainWindow, QMessageBox::Warning, LoadText(Text::FileNotFound),
                                  LoadText(Text::NoMatchingFile));
}

// Enables the action and connects it with the pane as context, so the connection ends when the
// pane is destroyed.
void wire(Sono& sono, MainAction which, const std::function<void()>& work)
{
    QAction* item = sono.action(which);
    item->setEnabled(true);
    QObject::connect(item, &QAction::triggered, pane, work);
}

// The start-up's folder scan, served while the browser pane lives.
class BrowserScanner : public QObject, public FolderScanner
{
public:
    using QObject::QObject;
    // Scans requested through the seam run with the main window hidden.
    void scanFolder(const QString& folder) override { ScanFolderWithWindow(folder, true); }

private:
    // Parented to the pane by InstallBrowser, so this object provides the FolderScanner seam for
    // as long as the pane lives.
    SeamProvision<FolderScanner> provision_{this};
};

} // namespace

// Null before InstallBrowser has run or after the pane is destroyed.
BrowserPane* browserPane()
{
    return pane;
}

FrmWait* scanWindow()
{
    return waitWindow;
}

// Collects either the file paths of the selected rows (sorted ascending by selectedRows) or all
// file paths. It then adds them with the main window disabled and a wait cursor, so no command can
// touch the playlist while addPaths lets events run. Set and restore of the override cursor must
// stay paired, since override cursors stack.
void AddFromBrowser(bool selectionOnly)
{
    if (!pane || !folderBrowser)
        return;
    const QStringList paths = selectionOnly ? folderBrowser->filePaths(pane->selectedRows())
                                            : folderBrowser->allFilePaths();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (mainWindow)
        mainWindow->setEnabled(false);
    addPaths(paths);
    if (mainWindow)
        mainWindow->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Does nothing when the scan window is absent or already scanning, so a request during a scan is
// dropped, not queued. Otherwise it blocks in the scan window's local event loop until the scan
// ends.
void ScanFolderWithWindow(const QString& folder, bool hideMainWindow)
{
    if (waitWindow && !waitWindow->scanning())
        waitWindow->runToEnd(folder, hideMainWindow);
}

void AddDroppedFiles(const QStringList& paths)
{
    // PlanDroppedPaths turns the paths into steps using the format types in use. Each step scans a
    // folder with the main window left visible, opens a playlist file and records it as the
    // current playlist, or adds one file.
    const std::vector<DropStep> steps = PlanDroppedPaths(paths, formatFilter().UsedTypes());
    std::unique_ptr<ProgressWindow> progress;
    // The range is set from the number of dropped paths, while the value below counts steps.
    if (paths.size() >= kProgressFrom && mainWindow) {
        progress = std::make_unique<ProgressWindow>(mainWindow);
        progress->setRange(static_cast<int>(paths.size()));
        progress->show();
    }
    Playlist& playlist = playlistStore();
    YieldPacer pacer;
    int done = 0;
    for (const DropStep& step : steps) {
        if (progress)
            progress->setValue(++done);
        switch (step.kind) {
        case DropStep::Kind::ScanFolder:
            // Blocks until this scan has ended before the next step runs.
            ScanFolderWithWindow(step.path, false);
            break;
        case DropStep::Kind::OpenPlaylist:
            appState().CurrentPlaylist = step.path;
            OpenPlaylistFile(step.path);
            break;
        case DropStep::Kind::AddFile:
            playlist.AddPlaylistItem(step.path);
            break;
        }
        if (pacer.due())
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// An empty answer from the chooser does nothing.
void ScanFromChosenFolder()
{
    const QString folder = ChooseFolder(mainWindow, LoadText(Text::SelectFolderToScan));
    if (!folder.isEmpty())
        ScanFolderWithWindow(AddBackslash(folder), true);
}

// Order matters. mainWindow is set first because the helpers test it, and the shortcut folders are
// read before the pane is built, since its constructor fills the shortcut list from them. The
// FolderBrowser asks for the used types through a lambda, so it always sees the filter's current
// choice.
void InstallBrowser(Sono& sono, JList& playlistView, QWidget* positionSlider)
{
    mainWindow = &sono;
    shortcutFolders() = ShortcutFolders::read();
    folderBrowser = new FolderBrowser([] { return formatFilter().UsedTypes(); }, &sono);
    pane = new BrowserPane(*folderBrowser);
    sono.setBrowserPane(pane);
    waitWindow = new FrmWait(playlistStore(), &sono);
    // Passing the window's own flags keeps it a separate dialog window under the main window;
    // setParent without flags would reset them and make it a child widget.
    waitWindow->setParent(&sono, waitWindow->windowFlags());

    QObject::connect(pane, &BrowserPane::addSelectionWanted, pane, [] { AddFromBrowser(true); });
    QObject::connect(pane, &BrowserPane::addAllWanted, pane, [] { AddFromBrowser(false); });
    QObject::connect(pane, &BrowserPane::findWanted, pane, [] { findInBrowser(); });
    QObject::connect(pane, &BrowserPane::contextMenuWanted, pane, &popupAddMenu);
    QObject::connect(pane, &BrowserPane::hintWanted, pane, &setHint);
    // A language change relabels both the pane and the scan window.
    QObject::connect(&sono, &Sono::languageChanged, pane, [] {
        pane->relabel();
        waitWindow->relabel();
    });
    pane->setToolMenus(sono.menu(MainMenu::BrowserView), sono.menu(MainMenu::BrowserSort));

    wire(sono, MainAction::AddSelection, [] { AddFromBrowser(true); });
    wire(sono, MainAction::AddAll, [] { AddFromBrowser(false); });
    wire(sono, MainAction::ScanFolder, [] {
        const QString path = folderBrowser->pathOfRow(pane->contextRow());
        if (!path.isEmpty())
            ScanFolderWithWindow(AddBackslash(path), true);
    });
    wire(sono, MainAction::ScanDrive, [] {
        const QString root = pane->driveList()->currentData().toString();
        if (!root.isEmpty())
            ScanFolderWithWindow(root, true);
    });
    wire(sono, MainAction::BrowserFind, [] { findInBrowser(); });
    // The mode numbers are the values of BrowserPane::ViewMode.
    const struct
    {
        MainAction item;
        int mode;
    } views[] = {{MainAction::BrowserViewList, 2}, {MainAction::BrowserViewDetails, 3}};
    for (const auto& view : views) {
        const int mode = view.mode;
        // mode is captured by value, so each action keeps its own mode.
        wire(sono, view.item,
             [mode] { pane->setViewMode(static_cast<BrowserPane::ViewMode>(mode)); });
    }
    // Sort action i sorts by model column i, in the order of kSortColumns.
    for (int column = 0; column < 4; ++column)
        wire(sono, kSortColumns[column], [column] { folderBrowser->sortByColumn(column); });
    for (MainMenu sub :
         {MainMenu::AddWhat, MainMenu::Scan, MainMenu::BrowserView, MainMenu::BrowserSort})
        sono.menu(sub)->menuAction()->setEnabled(true);

    // A new choice of types shows at once; with no type in use nothing can be added.
    const auto followFilter = [&sono] {
        const bool any = !formatFilter().UsedTypes().isEmpty();
        sono.action(MainAction::AddSelection)->setEnabled(any);
        sono.action(MainAction::AddAll)->setEnabled(any);
        const QList<QAction*> tools = pane->toolBar()->actions();
        // Tool bar actions 3 and 4 are the pane's add-selection and add-all buttons, in the order
        // BrowserPane creates them.
        tools.at(3)->setEnabled(any);
        tools.at(4)->setEnabled(any);
    };
    // Applies the current filter once before any change arrives.
    followFilter();
    QObject::connect(&formatFilter(), &FormatFilter::applied, pane, [followFilter] {
        followFilter();
        // Relists the folder so that only files of the newly chosen types show.
        folderBrowser->refresh();
    });

    // The main tool bar's scan from a chosen folder.
    wire(sono, MainAction::ScanFromFolder, [] { ScanFromChosenFolder(); });

    // Drops from the file manager: the playlist (anywhere) and the position slider.
    playlistView.setForeignDropHandler([](const QMimeData* data) {
        // Returning false leaves data without dropped paths to the playlist view's own handling.
        if (!CarriesDroppedPaths(data))
            return false;
        const QStringList paths = DroppedPaths(data);
        // The paths are copied and the work is queued, so the drop returns first.
        QMetaObject::invokeMethod(
            mainWindow, [paths] { AddDroppedFiles(paths); }, Qt::QueuedConnection);
        return true;
    });
    if (positionSlider) {
        positionSlider->setAcceptDrops(true);
        // The filter object is parented to the slider and is deleted with it.
        positionSlider->installEventFilter(new DropTarget(positionSlider));
    }

    // Parented to the pane, so it lives and dies with it; no other pointer to it is kept.
    new BrowserScanner(pane);

    // The first listing is the user's home folder.
    folderBrowser->BrowseFolder(QDir::homePath());
}

} // namespace sonolux
