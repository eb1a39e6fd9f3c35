#pragma once

#include "playback/MciNotifyReceiver.h"
#include "playback/PlaybackBackend.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <functional>
#include <optional>

namespace sonolux {

class VideoWindowPort;

// Any file an MCI device opens (waveaudio, sequencer, video, animation...)
// on the alias "GoMci", in milliseconds. The kind is "video" for a device
// that can show a picture, "audio" otherwise. A play waits for the device
// to report "ready" without holding up the event loop, and gives up after
// a bound. A full screen play is watched through its notification, also
// while paused: when the user leaves full screen on the device, the video
// window is told and the play goes on in it (or stays paused there). An animation plays in the
// device's own window, which the program shows framed and above the other windows.
class MciBackend : public PlaybackBackend
{
public:
    enum Options
    {
        Plain = 0,
        // An MPEG file: the properties take the tag's lines.
        ShowTag = 1,
        // ... and a running VU meter pauses while it opens.
        PauseVuMeter = 2
    };

    // How long a play waits for "ready" unless told otherwise.
    static constexpr int kReadyTimeoutMs = 15000;

    explicit MciBackend(int options = Plain, int readyTimeoutMs = kReadyTimeoutMs);

    QString kind() const override { return kind_; }
    OpenOutcome open(BackendHost& host) override;
    // The device part of open, also for a file another backend refused.
    OpenOutcome openDevice(BackendHost& host);
    PlayStart play(BackendHost& host) override;
    void pause(BackendHost& host) override;
    void close(BackendHost& host) override;
    bool ready() const override { return !readyPoll_.isActive(); }
    void seek(BackendHost& host, qint64 value, bool playing) override;
    void follow(qint64 value, bool playing) override;
    PositionReading read(bool playing) override;
    qint64 positionMs() const override;
    qint64 lengthMs() const override;
    long send(const QString& command, const QString& parameters) override;
    QString query(const QString& command, const QString& item) override;
    bool offersTagEditing() const override { return tagEditable_; }

private:
    void fillProperties(BackendHost& host);
    // Runs `start` once the device is ready: at once when it already is,
    // else from a poll; BackendHost::playSettled tells how a wait ended.
    void whenReady(BackendHost& host, std::function<void()> start);
    // "play <parameters> fullscreen notify", watched until it ends.
    void playFullScreen(VideoWindowPort* video, const QString& parameters);
    void fullScreenPlayEnded(int flags);
    // Moves a paused device to `value`.
    void seekPaused(qint64 value);
    // Plays the animation (from `from`, else from where it is) at the
    // engine's `speed`.
    void playAnimation(std::optional<qint64> from, int speed);

    int options_;
    int readyTimeoutMs_;
    QString kind_ = kDeviceAudio;
    bool animation_ = false; // the device plays in its own window
    bool failed_ = false;
    // An MPEG file that holds MPEG audio: its tag can be edited whatever plays it.
    bool tagEditable_ = false;
    // The length the device gave at open; a stream without a length of its
    // own tells more while it plays.
    qint64 lengthAtOpen_ = 0;
    QTimer readyPoll_;
    QDeadlineTimer readyDeadline_;
    std::function<void()> start_;
    BackendHost* waitingHost_ = nullptr;
    // How the open video plays now: full screen or in the video window.
    std::function<void()> playVideo_;
    // Set while a full screen play runs that the user may leave.
    VideoWindowPort* fullScreenWindow_ = nullptr;
    MciNotifyReceiver fullScreenEnd_;
};

} // namespace sonolux
