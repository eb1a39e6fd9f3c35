#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace sonolux {

// The ID3v1 fields of an MP2/MP3 file as the tag reader gives them.
struct TagFields
{
    QString title;
    QString artist;
    QString album;
    QString year;
    QString comment;
    QString genre;
    QString rawText; // the tag text; empty when the file has none
};

// The video window as the engine drives it (the window itself lives in
// video/). Every member may be empty: no video window in this build.
struct VideoWindowPort
{
    std::function<bool()> isVisible;
    std::function<void(const QString&)> setCaption;
    // Places the open MCI device's picture; false: no picture to show.
    std::function<bool()> placeVideo;
    std::function<void()> hide;
    // Unloads the window (the end of the list, Previous past the first entry).
    std::function<void()> unload;
    std::function<void(bool)> setSlideshow;
    // -1 no window, 0 plays in the window, 1 plays full screen.
    std::function<int()> fullScreenFlag;
    // The window's own slider follows the main one.
    std::function<void(qint64)> setSliderValue;
};

// Seams to subsystems that arrive later; an empty one does nothing.
struct PlaybackHooks
{
    // The ID3v1 tag of a file (the tag reader).
    std::function<std::optional<TagFields>(const QString& path)> readTag;
    // The synchronisation file of a track: sets path and kind (empty: none).
    std::function<void(const QString& path, QString* syncPath, QString* syncKind)> findSyncFile;
    // The CD database: artist, album title and track name of a disc's track.
    std::function<void(const QString& identityHex, int trackIndex, QString* artist, QString* title,
                       QString* trackName)>
        cdDatabase;
    // A track was opened: lyrics tab, karaoke display, CD information window.
    std::function<void()> trackOpened;
    std::function<void()> unloadCdInformation;
    // The karaoke component's position call (karaoke player or maker open).
    std::function<void(qint64)> sendPos;
    // The MPEG library's error, titled with the current file (a message box).
    std::function<void(const QString& title, const QString& text)> showLibraryError;
};

} // namespace sonolux
