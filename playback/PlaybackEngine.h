#pragma once

#include "playback/ModPlugPort.h"
#include "playback/PlaybackBackend.h"
#include "playback/TrackDisplay.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace sonolux {

class BackendFactory;
class Playlist;
class VideoWindowPort;

// The one object that plays media, for the whole run. It opens the current
// playlist entry on the backend its extension calls for (BackendFactory:
// the MOD plug-in, the CD-Audio device, the MPEG audio library, or an MCI
// device), fills the track display while it opens, starts, pauses, seeks
// and closes it. Nothing outside the backends knows which one plays.
//
// CurrentPath and CurrentIndex live in the playlist (they move with its
// rows); the engine reads and writes them there. OpenCurrent always closes
// first; CloseAll leaves deviceKind, CurrentPath and isPlaying as they were,
// and unloads the video window.
// Errors never throw: a backend that refuses a file marks the caption with
// " [Erreur]" and leaves nothing open. A device that is not ready yet
// starts later, from the event loop; the engine never runs the loop itself.
class PlaybackEngine : public QObject
{
    Q_OBJECT
public:
    PlaybackEngine(Playlist& playlist, TrackDisplay& display, QObject* parent = nullptr);
    ~PlaybackEngine() override;

    // --- State -------------------------------------------------------------------
    // The open (or last opened) backend's kind, DeviceKind.h; empty before
    // the first track.
    const QString& deviceKind() const { return deviceKind_; }
    const QString& shortPath() const { return shortPath_; }
    // True while a track plays (or waits for its device to start it).
    bool isPlaying() const { return playing_; }
    // False while the user holds the position slider: the timer leaves it.
    bool positionUpdates() const { return positionUpdates_; }
    void setPositionUpdates(bool on) { positionUpdates_ = on; }
    // The speed (thousandths) the next tracks open with.
    int speed() const { return speed_; }
    void setSpeed(int speed);
    // The track's synchronisation file and its kind ("KDT", "LRC", "MP3"...);
    // empty path: the track itself (a KAR file) or none.
    const QString& karaokePath() const { return karaokePath_; }
    const QString& karaokeKind() const { return karaokeKind_; }
    // The MPEG stream, the CD track, the tag text of the open track.
    const TrackInfo& trackInfo() const;
    // The backend of the open (or last opened) track; nullptr before the first.
    const PlaybackBackend* backend() const { return backend_.get(); }

    QString CurrentPath() const;
    void setCurrentPath(const QString& path);
    int CurrentIndex() const;
    void setCurrentIndex(int index);

    // --- Operations -----------------------------------------------------------
    void OpenCurrent();
    void Play();
    // Pause and resume the open track (nothing while none is open).
    void pause();
    void resume();
    void CloseAll();
    // The position slider: released at `value` / dragged to it.
    void seek(qint64 value);
    void followDrag(qint64 value);
    // One look at the playing track for the playback timer.
    PositionReading readPosition();
    // The open track turned out to be `lengthMs` long (learned while it
    // plays): the slider's range and the total time follow.
    void learnLength(qint64 lengthMs);
    // "<c> GoMci <p>" on the open device; nothing is sent while CurrentPath
    // is empty. The MCI error code.
    long SendCommand(const QString& command, const QString& parameters = QString());
    // "<c> GoMci <i>" on the open device; the trimmed answer, empty on failure.
    QString QueryCommand(const QString& command, const QString& item);

    // --- What the engine works with -------------------------------------------
    Playlist& playlist() { return playlist_; }
    TrackDisplay& display() { return display_; }
    QTimer& playbackTimer() { return timer_; }
    ModPlugPort& modPlug() { return *modPlug_; }
    SoundToolsPort& soundTools() { return *soundTools_; }
    // The video window; nullptr: none (the engine then shows no picture).
    VideoWindowPort* videoWindow() const { return video_; }
    void setVideoWindow(VideoWindowPort* window) { video_ = window; }
    void setModPlugPort(std::unique_ptr<ModPlugPort> port);
    void setSoundToolsPort(std::unique_ptr<SoundToolsPort> port);
    void setBackendFactory(std::unique_ptr<BackendFactory> factory);

    // True when the last OpenCurrent failed to open its file.
    bool lastOpenFailed() const { return openFailed_; }
    // True when the current entry cannot be played: its file was refused,
    // or the backend opened it but could not start it (no length, never
    // ready). A play overtaken by another command is no failure.
    bool trackFailed() const { return openFailed_ || playFailed_; }
    // True from a successful OpenCurrent to the next CloseAll.
    bool isOpen() const { return open_; }
    // The lower-case extension of CurrentPath.
    QString currentExtension() const;
    // The playlist entry's text at CurrentIndex (the title).
    QString entryTitle() const;

signals:
    // The menu items that follow the open track: "<< MP3 Encoder >>",
    // "<< ID3 Tag Edit >>", "<< CD Informations >>".
    void trackMenusChanged(bool mp3Encoder, bool id3Edit, bool cdInfo);
    // A track was opened (even one that failed): the lyrics, the karaoke
    // display and the CD information follow it.
    void opened();
    void closed();
    void playingChanged(bool playing);
    void speedChanged(int speed);
    // A play that waited for its device gave up: the track failed after Play
    // returned.
    void playFailed();
    // A track that is no CD-Audio track opens: the CD information window goes.
    void cdInformationUnloadRequested();
    // The MPEG library failed; title is the current file.
    void libraryError(const QString& title, const QString& text);

private:
    class Host;

    // CloseAll without unloading the video window (a track follows).
    void closeDevices();
    void setPlaying(bool playing);
    void showTimeline(const OpenOutcome& outcome);
    void markCaption(bool failed);
    void applyProcessPriority(const QString& extension);
    void playSettled(bool started);

    Playlist& playlist_;
    TrackDisplay& display_;
    QTimer timer_;
    std::unique_ptr<ModPlugPort> modPlug_;
    std::unique_ptr<SoundToolsPort> soundTools_;
    std::unique_ptr<BackendFactory> factory_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<PlaybackBackend> backend_;
    VideoWindowPort* video_ = nullptr;
    QString deviceKind_;
    QString shortPath_;
    QString karaokePath_;
    QString karaokeKind_;
    int speed_ = 1000;
    bool playing_ = false;
    bool positionUpdates_ = true;
    bool openFailed_ = false;
    bool playFailed_ = false;
    bool open_ = false;
};

} // namespace sonolux
