/*
 * Connects the main window's playlist actions and menus to operations on the playlist and its
 * view, and registers the last-built instance in a file-level pointer that the free functions at
 * the end forward to. Operations that show a progress window set busy_ through BusyScope, and
 * every command returns early while it is set, so none starts while another runs. The context menu
 * sets contextMenuOpen_ until it hides; the submenus' aboutToShow handlers pass it on, so sort
 * checks follow the context menu's rules while it is open and the main menu's otherwise.
 */
#include "playlist/widgets/PlaylistCommands.h"

#include "core/AppState.h"
#include "core/PlaybackControl.h"
#include "core/RecentPlaylists.h"
#include "core/TextTable.h"
#include "platform/Folders.h"
#include "platform/PathHelpers.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistKind.h"
#include "playlist/PlaylistLauncher.h"
#include "playlist/PlaylistReader.h"
#include "playlist/PlaylistWriter.h"
#include "playlist/widgets/JList.h"
#include "playlist/widgets/PlaylistDialogs.h"
#include "playlist/widgets/ProgressWindow.h"
#include "ui/Sono.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace sonolux {
namespace {

// Set by the constructor; cleared by the destructor only if it still points at that instance, so a
// newer instance is not unregistered by an older one.
PlaylistCommands* installed = nullptr;

const QString kProgramName = QStringLiteral("Orvane Sonolux");

// The sort items in the order of the playlist's sort keys and orders.
constexpr MainAction kSortKeys[] = {MainAction::SortByName, MainAction::SortByPath,
                                    MainAction::SortBySize, MainAction::SortByType,
                                    MainAction::SortByDate};
constexpr MainAction kSortOrders[] = {MainAction::SortAscending, MainAction::SortDescending};

QString SlxFolder()
{
    return ProgramFolder() + QStringLiteral("SLX");
}

// Marks a list operation; the commands refuse to start another meanwhile
// (events are handled while the bar moves).
class BusyScope
{
public:
    // Sets the flag on entry and clears it on any return from the scope; callers test the flag
    // first, so scopes are never nested.
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }

private:
    bool& flag_;
};

void CloseAll()
{
    // Does nothing when no playback provider is registered.
    if (PlaybackControl* playback = Seam<PlaybackControl>::provider())
        playback->closeAll();
}

} // namespace

PlaylistCommands* playlistCommands()
{
    return installed;
}

PlaylistCommands::PlaylistCommands(Sono& sono, Playlist& playlist, JList& view)
    : QObject(&sono), sono_(sono), playlist_(playlist), view_(view)
{
    // The most recently built instance replaces any earlier one.
    installed = this;
    wireMenus();
    connect(&view_, &JList::contextMenuWanted, this, &PlaylistCommands::popupListMenu);
    connect(&view_, &JList::hintWanted, this, &PlaylistCommands::setHint);
    connect(&playlist_, &Playlist::titleResetRequested, this,
            [this] { sono_.setWindowTitle(kProgramName); });
}

PlaylistCommands::~PlaylistCommands()
{
    if (installed == this)
        installed = nullptr;
}

void PlaylistCommands::addPlaylistItem(const QString& path)
{
    playlist_.AddPlaylistItem(path);
}

void PlaylistCommands::addPlaylistItemAndPlay(const QString& path)
{
    playlist_.playPosition(playlist_.AddPlaylistItem(path));
}

int PlaylistCommands::entryCount() const
{
    return playlist_.count();
}

void PlaylistCommands::wireMenus()
{
    // Each wired action is enabled here as well as connected.
    const auto wire = [this](MainAction item, auto slot) {
        QAction* action = sono_.action(item);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    wire(MainAction::NewList, [this] { newPlaylist(); });
    wire(MainAction::OpenList, [this] { openCommand(); });
    wire(MainAction::SaveList, [this] { saveAsCommand(); });
    wire(MainAction::ShortcutOnDesktop, [this] { placePlaylist(0); });
    wire(MainAction::ShortcutAtStartup, [this] { placePlaylist(1); });
    wire(MainAction::RemoveSelection, [this] { RemovePlaylistSelection(); });
    wire(MainAction::ListFind, [this] { FindInPlaylist(); });
    wire(MainAction::RemoveCurrentEntry, [this] { playlist_.RemoveCurrentEntry(); });
    wire(MainAction::ListViewList, [this] { view_.setViewMode(JList::ListMode); });
    wire(MainAction::ListViewDetails, [this] { view_.setViewMode(JList::DetailsMode); });
    for (int i = 0; i < 5; ++i)
        wire(kSortKeys[i], [this, i] { playlist_.setSortKey(i); });
    for (int i = 0; i < 2; ++i)
        wire(kSortOrders[i], [this, i] { playlist_.setSortOrder(i); });
    wire(MainAction::SortNot, [this] { playlist_.toggleSortNot(); });
    connect(sono_.menu(MainMenu::ListSort), &QMenu::aboutToShow, this,
            [this] { updateMenuChecks(contextMenuOpen_); });
    connect(sono_.menu(MainMenu::ListView), &QMenu::aboutToShow, this,
            [this] { updateMenuChecks(contextMenuOpen_); });
    connect(&playlist_, &Playlist::sortStateChanged, this,
            [this] { updateMenuChecks(contextMenuOpen_); });
    updateMenuChecks(false);
}

void PlaylistCommands::updateMenuChecks(bool contextRules)
{
    const SortState& sort = playlist_.sortState();
    for (int i = 0; i < 5; ++i)
        sono_.action(kSortKeys[i])->setChecked(i == sort.key && (!contextRules || sort.sorted));
    for (int i = 0; i < 2; ++i)
        sono_.action(kSortOrders[i])->setChecked(i == sort.order);
    sono_.action(MainAction::SortNot)->setChecked(!sort.sorted);
    sono_.action(MainAction::ListViewList)->setChecked(view_.viewMode() == JList::ListMode);
    sono_.action(MainAction::ListViewDetails)->setChecked(view_.viewMode() == JList::DetailsMode);
}

void PlaylistCommands::popupListMenu(const QPoint& globalPos, bool onEntry)
{
    QMenu* menu = sono_.menu(MainMenu::List);
    // While a list operation runs, the right click shows nothing.
    if (busy_)
        return;
    for (MainMenu always : {MainMenu::ListView, MainMenu::ListSort})
        sono_.menu(always)->menuAction()->setVisible(true);
    // Selection and external-program items only make sense for entries, so they are shown only
    // when the right press was on an entry.
    for (MainMenu entryOnly : {MainMenu::ListSelection, MainMenu::ListExternalPrograms})
        sono_.menu(entryOnly)->menuAction()->setVisible(onEntry);
    for (MainAction entryOnly : {MainAction::ListFolderProperties, MainAction::ListSeparator,
                                 MainAction::ListSelectionSeparator})
        sono_.action(entryOnly)->setVisible(onEntry);
    contextMenuOpen_ = true;
    updateMenuChecks(true);
    // Shifts the menu left by half its width, so it opens centred horizontally on the pointer.
    const QPoint centred = globalPos - QPoint(menu->sizeHint().width() / 2, 0);
    connect(
        menu, &QMenu::aboutToHide, this, [this] { contextMenuOpen_ = false; },
        Qt::SingleShotConnection);
    // popup does not block, which is why contextMenuOpen_ is reset from aboutToHide rather than
    // after this call.
    menu->popup(centred);
}

void PlaylistCommands::setHint(const QString& text)
{
    sono_.setHint(text);
}

void PlaylistCommands::OpenPlaylistFile(const QString& path)
{
    if (busy_)
        return;
    BusyScope busy(busy_);
    ProgressWindow progress(&sono_);
    // A missing file shows a message and returns before reading, so it is not added to the recent
    // list.
    if (!FileExists(path)) {
        playlistDialogs().message(&sono_, QMessageBox::Information, kProgramName,
                                  LoadText(Text::ListDeleted));
        return;
    }
    progress.setCaption(kProgramName);
    progress.showLabelPanel();
    progress.repaint();
    // Sorting is turned off so the read lines keep the order they have in the file.
    if (playlist_.sortState().sorted)
        playlist_.toggleSortNot();
    const ReadOutcome outcome = ReadPlaylistLines(path, playlist_, &progress);
    // Entries that could not be read still leave the rest loaded; only a message is shown.
    if (outcome.missing)
        playlistDialogs().message(&sono_, QMessageBox::Information, kProgramName,
                                  LoadText(Text::FilesCouldNotBeOpened));
    AddRecentPlaylist(path);
    // With StartLaunch set, playback is told to move to the next entry once the list is loaded.
    if (appState().StartLaunch) {
        if (PlaybackControl* playback = Seam<PlaybackControl>::provider())
            playback->command(TransportCommand::Next);
    }
}

void PlaylistCommands::newPlaylist()
{
    if (busy_)
        return;
    // Playback is closed before the list is emptied.
    CloseAll();
    playlist_.clear();
    sono_.setWindowTitle(kProgramName);
}

void PlaylistCommands::openCommand()
{
    if (busy_)
        return;
    const QString path = playlistDialogs().openFile(
        &sono_, LoadText(Text::OpenList),
        QStringLiteral("Sonolux/Playlists (*.slx *.m3u *.m3u8 *.pls);;Sonolux (*.slx);;"
                       "WinAMP Playlist (*.m3u *.m3u8);;PLS Playlist (*.pls)"),
        SlxFolder(), FileNameOf(appState().CurrentPlaylist));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    CloseAll();
    // The current playlist is recorded before opening, and playback closed, even if the open then
    // finds the file missing.
    appState().CurrentPlaylist = path;
    OpenPlaylistFile(path);
}

void PlaylistCommands::saveAsCommand()
{
    if (busy_)
        return;
    const QString path = playlistDialogs().saveFile(
        &sono_, LoadText(Text::SaveList),
        QStringLiteral("Sonolux (*.slx);;WinAMP Playlist (*.m3u)"), SlxFolder(),
        FileNameOf(appState().CurrentPlaylist), QStringLiteral("slx"));
    if (path.isEmpty())
        return;
    // Recorded even when the chosen kind is then not written.
    appState().CurrentPlaylist = path;
    // A PLS is read, never written.
    const PlaylistKind kind = PlaylistKindOfName(path);
    // Any kind other than SLX and M3U returns without writing and without a message.
    if (kind != PlaylistKind::Slx && kind != PlaylistKind::M3u)
        return;
    BusyScope busy(busy_);
    ProgressWindow progress(&sono_);
    progress.setCaption(LoadText(Text::Saving));
    if (kind == PlaylistKind::Slx)
        WriteSlxFile(path, playlist_, &progress);
    else
        WriteM3uFile(path, playlist_, &progress);
}

void PlaylistCommands::placePlaylist(int where)
{
    if (busy_)
        return;
    const QString path =
        playlistDialogs().openFile(&sono_, LoadText(Text::SelectList),
                                   QStringLiteral("Sonolux (*.slx)"), SlxFolder(), QString());
    if (path.isEmpty())
        return;
    const QString program = QCoreApplication::applicationFilePath();
    // The launcher starts this program with the chosen playlist; 0 names it after the playlist on
    // the desktop, any other value uses the start-up title in the autostart folder.
    if (where == 0)
        WriteDesktopLauncher(DesktopFolder(), DesktopLauncherTitle(path), program, path);
    else
        WriteDesktopLauncher(AutostartFolder(), StartupLauncherTitle(), program, path);
}

void PlaylistCommands::RemovePlaylistSelection()
{
    if (busy_ || playlist_.count() == 0)
        return;
    BusyScope busy(busy_);
    // With one entry the window is only disabled during the removal and no progress window is
    // shown.
    if (playlist_.count() == 1) {
        sono_.setEnabled(false);
        playlist_.RemovePlaylistSelection();
        sono_.setEnabled(true);
        return;
    }
    ProgressWindow progress(&sono_);
    progress.setCaption(LoadText(Text::RemoveSelectionFromList));
    playlist_.RemovePlaylistSelection(&progress);
}

void PlaylistCommands::FindInPlaylist()
{
    if (busy_)
        return;
    const std::optional<QString> text = playlistDialogs().askText(
        &sono_, LoadText(Text::FindTitleInList), LoadText(Text::EnterFileNameToFind));
    // No text means the question was cancelled.
    if (!text)
        return;
    const int position = playlist_.findByNamePrefix(*text);
    // A position above 0 is a 1-based match; anything else shows the not-found warning.
    if (position > 0)
        view_.showEntry(position);
    else
        playlistDialogs().message(&sono_, QMessageBox::Warning, LoadText(Text::FileNotFound),
                                  LoadText(Text::NoMatchingFile));
}

void OpenPlaylistFile(const QString& path)
{
    // Each free function does nothing when no instance is installed.
    if (installed)
        installed->OpenPlaylistFile(path);
}

void RemovePlaylistSelection()
{
    if (installed)
        installed->RemovePlaylistSelection();
}

void FindInPlaylist()
{
    if (installed)
        installed->FindInPlaylist();
}

} // namespace sonolux
