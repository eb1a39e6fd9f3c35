#pragma once

#include <QString>

namespace sonolux {

// What the track information windows need from the playback engine and the
// main window. The tags installer implements it over the engine; it outlives
// the windows that keep a reference to it.
class TrackInfoPort
{
public:
    virtual ~TrackInfoPort() = default;

    // The engine's device kind: "mp3dll", "modplugin", "cdaudio", "video", "audio".
    virtual QString deviceKind() const = 0;
    virtual QString currentPath() const = 0;
    // The open CD: its section in the CD database, its number of tracks and
    // the current track's number.
    virtual QString cdSection() const = 0;
    virtual int cdTrackCount() const = 0;
    virtual int cdTrack() const = 0;
    // "<command> GoMci <item>" answered, and "<command> GoMci <parameters>" sent.
    virtual QString query(const QString& command, const QString& item) = 0;
    virtual void send(const QString& command, const QString& parameters) = 0;
    // Closes the current media before its file is rewritten or handed over.
    virtual void closeMedia() = 0;
    // The player setup window on a tab (0 MPEG, 1 MOD).
    virtual void openPlayerSetup(int tab) = 0;
    virtual void openKaraokeMaker() = 0;
    // The status bar's hint text.
    virtual void showHint(const QString& hint) = 0;
    // The title label's text (the display name) and setting it (title label,
    // caption, tray tip).
    virtual QString displayName() const = 0;
    virtual void setDisplayName(const QString& name) = 0;
    // The playlist entry's own text, and whether the playlist is empty.
    virtual QString entryText() const = 0;
    virtual bool playlistEmpty() const = 0;
    // The MOD plug-in's text about the open module.
    virtual QString moduleInfo() = 0;
};

} // namespace sonolux
