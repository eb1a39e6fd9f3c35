/*
 * Collects the interfaces that have no registered provider. For each of nine interfaces, in a
 * fixed order, it asks Seam<Interface>::provider() and appends the given label when the answer
 * tests false.
 */
#include "app/MissingSeams.h"

#include "core/CdTrackLookup.h"
#include "core/FolderScanner.h"
#include "core/KaraokeFollower.h"
#include "core/KaraokeLyricsSource.h"
#include "core/PlaybackControl.h"
#include "core/PlayerSetupWindow.h"
#include "core/PlaylistFiles.h"
#include "core/Seam.h"
#include "core/SyncFileFinder.h"
#include "core/TagReader.h"

namespace sonolux {
namespace {

// A name is added only when provider() converts to false. The label goes through QLatin1String, so
// every name passed here must stay within Latin-1.
template <class Interface> void require(QStringList& missing, const char* name)
{
    if (!Seam<Interface>::provider())
        missing << QLatin1String(name);
}

} // namespace

QStringList MissingSeams()
{
    QStringList missing;
    require<PlaybackControl>(missing, "PlaybackControl (playback)");
    require<PlayerSetupWindow>(missing, "PlayerSetupWindow (playback)");
    require<PlaylistFiles>(missing, "PlaylistFiles (playlist)");
    require<FolderScanner>(missing, "FolderScanner (browser)");
    require<TagReader>(missing, "TagReader (tags)");
    require<CdTrackLookup>(missing, "CdTrackLookup (tags)");
    require<SyncFileFinder>(missing, "SyncFileFinder (karaoke)");
    require<KaraokeFollower>(missing, "KaraokeFollower (karaoke)");
    require<KaraokeLyricsSource>(missing, "KaraokeLyricsSource (karaoke)");
    // The labels keep the order of the calls above. An empty list means each listed seam has a
    // provider.
    return missing;
}

} // namespace sonolux
