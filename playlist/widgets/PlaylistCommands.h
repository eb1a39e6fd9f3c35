#pragma once

#include "core/PlaylistFiles.h"
#include "core/Seam.h"

#include <QObject>
#include <QString>

class QPoint;

namespace sonolux {

class JList;
class Playlist;
class Sono;

// The playlist's commands in the main window: the File menu's New, Open,
// Save as and the two launchers, the list's context menu and its items,
// find, remove, and the open flow every opening of a playlist goes through.
// It provides the PlaylistFiles seam while it lives.
class PlaylistCommands : public QObject, public PlaylistFiles
{
    Q_OBJECT
public:
    PlaylistCommands(Sono& sono, Playlist& playlist, JList& view);
    ~PlaylistCommands() override;

    // The open flow: progress window, sorting off, the lines read and
    // appended, message 300 or 301, the recent list, playback when StartLaunch.
    void OpenPlaylistFile(const QString& path);

    void openPlaylistFile(const QString& path) override { OpenPlaylistFile(path); }
    void addPlaylistItem(const QString& path) override;
    void addPlaylistItemAndPlay(const QString& path) override;
    int entryCount() const override;

    void newPlaylist();
    void openCommand();
    void saveAsCommand();
    // 0: on the desktop, 1: at start-up.
    void placePlaylist(int where);

    void RemovePlaylistSelection();
    void FindInPlaylist();

    // Shows mnuList at the pointer after the visibility and check rules.
    void popupListMenu(const QPoint& globalPos, bool onEntry);
    // Sets the checks of the sort and view items; contextRules: the context
    // menu's (a key checked only while sorting is on).
    void updateMenuChecks(bool contextRules);

    void setHint(const QString& text);

    // True while a list operation runs (the main window is disabled then).
    bool busy() const { return busy_; }

private:
    void wireMenus();

    Sono& sono_;
    Playlist& playlist_;
    JList& view_;
    bool busy_ = false;
    bool contextMenuOpen_ = false;
    SeamProvision<PlaylistFiles> provision_{this};
};

// The commands installed in the running program; nullptr before InstallPlaylist.
PlaylistCommands* playlistCommands();

// The program's names for the commands of the running program.
void OpenPlaylistFile(const QString& path);
void RemovePlaylistSelection();
void FindInPlaylist();

} // namespace sonolux
