#pragma once

#include <QString>

#include <functional>

namespace sonolux {

// What the track information windows need from the playback engine and the
// main window. Each member may be empty: that part is not in this build.
struct TrackInfoPort
{
    // The engine's device kind: "mp3dll", "modplugin", "cdaudio", "video", "audio".
    std::function<QString()> deviceKind;
    std::function<QString()> currentPath;
    // The open CD: its section in the CD database, its number of tracks and
    // the current track's number.
    std::function<QString()> cdSection;
    std::function<int()> cdTrackCount;
    std::function<int()> cdTrack;
    // "<command> GoMci <item>" answered, and "<command> GoMci <parameters>" sent.
    std::function<QString(const QString& command, const QString& item)> query;
    std::function<void(const QString& command, const QString& parameters)> send;
    // Closes the current media before its file is rewritten or handed over.
    std::function<void()> closeMedia;
    // The player setup window on a tab (0 MPEG, 1 MOD).
    std::function<void(int tab)> openPlayerSetup;
    std::function<void()> openKaraokeMaker;
    // The status bar's hint text.
    std::function<void(const QString&)> showHint;
    // The title label's text (the display name) and setting it (title label,
    // caption, tray tip).
    std::function<QString()> displayName;
    std::function<void(const QString&)> setDisplayName;
    // The playlist entry's own text, and whether the playlist is empty.
    std::function<QString()> entryText;
    std::function<bool()> playlistEmpty;
    // The MOD plug-in's text about the open module.
    std::function<QString()> moduleInfo;
    // The lyrics of a MIDI karaoke file, taken out of its events.
    std::function<QString(const QString& path)> karaokeLyrics;
};

} // namespace sonolux
