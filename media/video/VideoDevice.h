#pragma once

#include "media/mci/MciDevice.h"
#include "media/mci/MciPlayState.h"
#include "media/waveaudio/MediaProbe.h"

#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QObject;
class QWindow;
struct mpv_handle;
struct mpv_event;

namespace sonolux {

class SurfaceWatch;

// The video devices "MPEGVideo", "avivideo" and "Animation1": files with a
// picture stream, and still pictures (length 0, shown until closed), played
// by libmpv. Opening a file without a picture hands it to the waveaudio
// device (open() answers MciDeviceTable::kUseAudioDriver).
//
// The picture goes into the window given with "window handle n" (an X11
// window id). Without one the device uses a default window of its own, as
// MCI's video devices do: a top-level window of the source's size, shown by
// "play" and "window ... state show", whose id "status window handle"
// answers (the program restyles an animation's window through it). Without
// a display the picture is decoded without being shown (vo=null), which
// keeps positions and the end of the play right. A given window of the
// program's that is about to go is let go of first: the play goes on
// without a picture. The size, length and kind of the file come from FFmpeg
// at open, so "where source" and "status length" answer at once; the libmpv
// player starts on the first "play" (or "seek"), embedded in the window
// known then, and starts again in place when the window changes.
//
// A full screen play is libmpv's own top-level window, which takes the
// keyboard and the mouse: there Escape, F12, a double click or closing the
// window end the full screen play at the point reached (the full screen
// window goes at once) and its "notify" is MCI_NOTIFY_ABORTED; the
// program's other keys (F1-F4, the Ctrl speed keys, Ctrl+X) are handed to
// the window given with "window handle" as key events; the next
// "play" without "fullscreen" goes on in the window from there. A full
// screen play that is paused can be left the same way, so its notify waits
// through the pause; leaving it then brings the paused picture back into
// the window, still paused.
class VideoDevice : public MciDevice
{
public:
    enum class Flavour
    {
        MpegVideo,
        AviVideo,
        Animation
    };

    explicit VideoDevice(Flavour flavour);
    ~VideoDevice() override;

    QString deviceType() const override;
    long open(const QString& element, bool shareable) override;
    long play(const MciPlayRequest& request) override;
    long pause() override;
    long resume() override;
    long stop() override;
    long seek(MciSeekKind kind, qint64 ms) override;
    long setSpeed(long thousandths) override;
    long capability(MciCapabilityItem item, QString* answer) override;
    long info(MciInfoItem item, QString* answer) override;
    long where(bool source, QString* answer) override;
    long setWindowHandle(std::optional<quint64> handle) override;
    long setWindowState(bool show) override;
    long putDestination(std::optional<QRect> rect) override;
    long captureFrame(const QString& file) override;
    bool isPlaying() const override;
    bool playUnderway() const override;
    int playEndNotification() const override;

    // The libmpv handle while a player runs (tests and screenshots).
    mpv_handle* mpvHandle() const { return mpv_; }

protected:
    qint64 positionMs() const override;
    qint64 lengthMs() const override;
    QString mode() const override;
    long statusItem(MciStatusItem item, std::optional<int> track, QString* answer) override;

private:
    using State = MciPlayState;
    long startPlayer(bool fullscreen);
    void stopPlayer();
    // The player's events, taken on the program's thread whenever libmpv
    // has some (its wakeup callback) and before each command.
    void takePlayerEvents();
    void noteEvent(const mpv_event* event);
    // A key typed on the full screen picture goes to the window the
    // picture belongs to, as if typed there.
    void forwardKey(int index) const;
    void leaveFullScreen();
    static void onWakeup(void* device);
    void seekPlayer(qint64 ms);
    void checkEnd() const;
    void applySpeed();
    qint64 playerPositionMs() const;
    // Follows the given window, when it is one of the program's: the
    // player lets go of it before it goes (windowGoing).
    void watchWindow();
    void windowGoing();
    // The window mpv draws into: the given one, else the default window
    // (created on first need); 0 without a display.
    quint64 targetWindow();

    Flavour flavour_;
    QString path_;
    MediaInfo info_;
    mpv_handle* mpv_ = nullptr;
    bool playerFullscreen_ = false;
    // Lives on the program's thread: libmpv's wakeups are queued to it.
    std::unique_ptr<QObject> wakeups_;
    bool leaveAsked_ = false; // the full screen window asked to be left
    bool leftByUser_ = false; // the last play ended that way
    std::optional<quint64> window_;
    std::unique_ptr<SurfaceWatch> surfaceWatch_;
    std::unique_ptr<QWindow> defaultWindow_;
    // The process's Xlib error handler from before the player started.
    void* xErrorHandler_ = nullptr;
    std::optional<QRect> destination_;
    long speed_ = 1000;
    // "slow" and "fast" of the last play on a digital video device (an
    // animation takes them as its speed).
    double playFactor_ = 1.0;
    qint64 pendingMs_ = 0; // position while no player runs
    mutable State state_ = State::Stopped;
    mutable std::optional<qint64> heldMs_;
    mutable std::optional<qint64> toMs_;
    // Streams without a trustworthy length: the furthest point played, and
    // whether the end was reached (the length is then known).
    mutable qint64 learnedMs_ = 0;
    mutable bool endSeen_ = false;
};

} // namespace sonolux
