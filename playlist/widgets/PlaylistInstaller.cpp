/*
 * Builds the list view over the stored playlist, places it in the main window's pane, attaches the
 * commands and applies the SonoNoSort preference, which defaults to true when unset.
 */
#include "playlist/widgets/PlaylistInstaller.h"

#include "core/Preferences.h"
#include "playlist/Playlist.h"
#include "playlist/widgets/JList.h"
#include "playlist/widgets/PlaylistCommands.h"
#include "ui/Sono.h"

namespace sonolux {

JList& InstallPlaylist(Sono& sono)
{
    Playlist& playlist = playlistStore();
    auto* view = new JList(playlist, &sono);
    sono.setPlaylistPane(view);
    new PlaylistCommands(sono, playlist, *view);
    playlist.applySonoNoSort(ReadPrefBool(QStringLiteral("SonoNoSort"), true));
    QObject::connect(&sono, &Sono::languageChanged, playlist.model(), &PlaylistModel::relabel);
    // Labels are set once now; later language changes redo them through the connections.
    view->relabel();
    QObject::connect(&sono, &Sono::languageChanged, view, &JList::relabel);
    QObject::connect(&playlist, &Playlist::showEntryRequested, view, &JList::showEntry);
    return *view;
}

} // namespace sonolux
