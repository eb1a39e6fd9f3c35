#pragma once

#include <QByteArray>
#include <QString>

namespace sonolux {

// How one line of an SLX or M3U file names its file.
//
// - Absolute: the line begins with '/'. The line itself.
// - Drive: the second character is ':' (a line written on Windows, "d:\...").
//   Absolute, and it names no file here: it counts as missing.
// - FolderRooted: the line begins with '\' (the path editor's form once the
//   playlist's folder has been taken off the front): the file lies below the
//   playlist's own folder.
// - Relative: anything else, below the playlist's folder.
// - Elsewhere: a URL of another scheme than file: (a stream), in the
//   playlists of other players only. It names no file here.
// In folder-rooted and relative lines a backslash is a separator.
struct ResolvedLine
{
    enum Kind
    {
        Absolute,
        Drive,
        FolderRooted,
        Relative,
        Elsewhere
    };
    Kind kind = Relative;
    QString candidate; // the path to look for; empty for Drive and Elsewhere lines
};

// playlistFolder is the folder of the playlist file, with or without a
// trailing '/'.
ResolvedLine ResolvePlaylistLine(const QString& line, const QString& playlistFolder);

// An entry of another player's playlist (M3U, PLS): as above, and a file:
// URL is the absolute path it names; another URL is Elsewhere.
ResolvedLine ResolveForeignPlaylistLine(const QString& line, const QString& playlistFolder);

// A line's bytes as text: UTF-8 when they are valid UTF-8, else
// Windows-1252 (lines written by players on Windows).
QString DecodePlaylistLine(const QByteArray& bytes);

} // namespace sonolux
