#pragma once

#include "core/TagReader.h"
#include "playback/ModPlugPort.h"
#include "playback/TrackDisplay.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace sonolux {

class Playlist;
class VideoWindowPort;

// The description of the open MP2/MP3 stream (infomp3).
struct MpegInfo
{
    QString ChannelMode;
    qint32 SampleRate = 0;
    int Version = 0;
    int Layer = 0;
    qint32 BitRate = 0;
    qint64 TotalSamples = 0;
};

// The one object that plays media, for the whole run. It opens the current
// playlist entry on the device its extension calls for (the MOD plug-in, the
// CD-Audio device, the MPEG audio library, or any MCI device on the alias
// "GoMci"), fills the track display while it opens, starts it and closes it.
//
// CurrentPath and CurrentIndex live in the playlist (they move with its
// rows); the engine reads and writes them there. OpenCurrent always closes
// first; CloseAll leaves DeviceKind, CurrentPath and Playing as they were.
// Errors never throw: a device that refuses a file marks the caption with
// " [Erreur]" and leaves nothing open. The waits for a device to become ready
// keep the user interface running and give up after readyTimeoutMs.
class PlaybackEngine : public QObject
{
    Q_OBJECT
public:
    PlaybackEngine(Playlist& playlist, TrackDisplay& display, QObject* parent = nullptr);
    ~PlaybackEngine() override;

    // --- Properties ---------------------------------------------------------
    QString DeviceKind;
    QString ShortPath;
    bool Playing = false;
    bool PositionUpdates = true;
    qint32 ModHandle = 0;
    int Speed = 1000;
    QString KaraokePath;
    QString KaraokeKind;
    int VideoSizeIndex = 1;
    int CdTrack = 0;
    int CdTrackCount = 0;
    qint64 CdTrackStart = 0;
    qint64 CdTrackLength = 0;
    QString CdIdentity;
    MpegInfo Mpeg;
    QString TagText;

    QString CurrentPath() const;
    void setCurrentPath(const QString& path);
    int CurrentIndex() const;
    void setCurrentIndex(int index);

    // --- Operations -----------------------------------------------------------
    void OpenCurrent();
    void Play();
    void CloseAll();
    // "<c> GoMci <p>"; nothing is sent while CurrentPath is empty.
    long SendCommand(const QString& command, const QString& parameters = QString());
    // "<c> GoMci <i>"; the trimmed answer, empty on failure.
    QString QueryCommand(const QString& command, const QString& item);
    // "open <path> alias GoMci" (retried with '#' for '~'), or with the CD
    // flag "open cdaudio shareable alias GoMci". The MCI error code.
    long OpenDevice(const QString& path, bool cd = false);
    void ShowTagInfo();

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

    // True when the last OpenCurrent failed to open its file.
    bool lastOpenFailed() const { return openFailed_; }
    // True when the current entry cannot be played: its file was refused,
    // or the device opened it but could not start it (no length, never
    // ready). A play overtaken by another command is no failure.
    bool trackFailed() const { return openFailed_ || playFailed_; }
    // True from a successful OpenCurrent to the next CloseAll.
    bool isOpen() const { return open_; }
    // The lower-case extension of CurrentPath.
    QString currentExtension() const;
    // The playlist entry's text at CurrentIndex (the title).
    QString entryTitle() const;
    // The MPEG library's stream word for the open stream.
    qint32& streamWord() { return streamWord_; }
    // Shows the MPEG library's last error (title: the current file).
    void showMp3Error();

signals:
    // The menu items that follow the open track: "<< MP3 Encoder >>",
    // "<< ID3 Tag Edit >>", "<< CD Informations >>".
    void trackMenusChanged(bool mp3Encoder, bool id3Edit, bool cdInfo);
    // A track was opened (even one that failed): the lyrics, the karaoke
    // display and the CD information follow it.
    void opened();
    void closed();
    // A track that is no CD-Audio track opens: the CD information window goes.
    void cdInformationUnloadRequested();
    // The MPEG library failed; title is the current file.
    void libraryError(const QString& title, const QString& text);

private:
    void OpenMci(bool showTag);
    void OpenMp3();
    void OpenMod();
    void OpenCd();
    void setTitle(const QString& title);
    void markCaption(bool failed);
    void applyProcessPriority(const QString& extension);
    bool waitUntilReady(quint64 generation);
    void fillMciProperties(const QString& extension);
    std::optional<TagFields> readTag() const;
    TrackProperties mpegProperties(const std::optional<TagFields>& tag) const;

    Playlist& playlist_;
    TrackDisplay& display_;
    QTimer timer_;
    std::unique_ptr<ModPlugPort> modPlug_;
    std::unique_ptr<SoundToolsPort> soundTools_;
    VideoWindowPort* video_ = nullptr;
    qint32 streamWord_ = 0;
    quint64 generation_ = 0; // grows with every close: a wait knows it was overtaken
    bool openFailed_ = false;
    bool playFailed_ = false;
    bool open_ = false;
};

} // namespace sonolux
