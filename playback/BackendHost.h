#pragma once

#include <QString>

namespace sonolux {

class ModPlugPort;
class SoundToolsPort;
class TrackDisplay;
class VideoWindowPort;

// What a playback backend may ask of the engine that holds it: the track
// being opened, the display it fills, the video window, the shared plug-in
// ports, and where to report what happens later (a library error, a device
// that never became ready).
class BackendHost
{
public:
    virtual ~BackendHost() = default;

    virtual QString currentPath() const = 0;
    // The same path in the short form the MCI layer takes.
    virtual QString shortPath() const = 0;
    // The playlist entry's text (the title when nothing better is known).
    virtual QString entryTitle() const = 0;
    virtual TrackDisplay& display() = 0;
    // nullptr: no video window (no picture is shown).
    virtual VideoWindowPort* videoWindow() const = 0;
    virtual ModPlugPort& modPlug() = 0;
    virtual SoundToolsPort& soundTools() = 0;
    // The speed chosen for the next tracks (thousandths).
    virtual int speed() const = 0;

    // The MPEG library failed: its text reaches the user.
    virtual void reportLibraryError(const QString& text) = 0;
    // A track that is no CD-Audio track opens: the CD information window goes.
    virtual void unloadCdInformation() = 0;
    // A play that waited for its device ended: the device started (true) or
    // never became ready (false).
    virtual void playSettled(bool started) = 0;
};

} // namespace sonolux
