#include "media/video/VideoDevice.h"

#include "media/mci/MciDeviceTable.h"
#include "media/video/FlicHeader.h"
#include "media/video/SurfaceWatch.h"
#include "media/video/XErrorHandlerKeeper.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMetaObject>
#include <QObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWindow>

#include <mpv/client.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>

namespace sonolux {

namespace {

QString audioSinkSetting()
{
    return qEnvironmentVariable("SONOLUX_AUDIO_SINK").trimmed().toLower();
}

bool haveDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !qEnvironmentVariableIsEmpty("DISPLAY");
}

// What the full screen window's keys and mouse send back: Escape, the
// window's own full screen key, a double click and the close box.
constexpr const char* kFullScreenSection = "sonolux-fullscreen";
constexpr const char* kLeaveMessage = "leave-fullscreen";
constexpr const char* kFullScreenBindings =
    "ESC script-message sonolux leave-fullscreen\n"
    "F12 script-message sonolux leave-fullscreen\n"
    "MBTN_LEFT_DBL script-message sonolux leave-fullscreen\n"
    "CLOSE_WIN script-message sonolux leave-fullscreen\n";

// The program's own keys typed on the full screen picture: the player holds
// the keyboard there, and hands each of these back to the window the
// picture belongs to (commands, speeds, screenshot). The keypad's minus and
// plus reach the player as plain "-" and "+".
constexpr const char* kKeySection = "sonolux-keys";
constexpr const char* kKeyMessage = "key";
struct ForwardedKey
{
    const char* name; // the player's name of the key
    int key;          // what the window receives
    Qt::KeyboardModifiers modifiers;
};
const ForwardedKey kForwardedKeys[] = {
    {"F1", Qt::Key_F1, Qt::NoModifier},
    {"F2", Qt::Key_F2, Qt::NoModifier},
    {"F3", Qt::Key_F3, Qt::NoModifier},
    {"F4", Qt::Key_F4, Qt::NoModifier},
    {"Ctrl+F1", Qt::Key_F1, Qt::ControlModifier},
    {"Ctrl+F5", Qt::Key_F5, Qt::ControlModifier},
    {"Ctrl+F6", Qt::Key_F6, Qt::ControlModifier},
    {"Ctrl+F7", Qt::Key_F7, Qt::ControlModifier},
    {"Ctrl+F8", Qt::Key_F8, Qt::ControlModifier},
    {"Ctrl+F9", Qt::Key_F9, Qt::ControlModifier},
    {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier},
    {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier},
    {"Ctrl+x", Qt::Key_X, Qt::ControlModifier},
};

QByteArray forwardedKeyBindings()
{
    QByteArray bindings;
    for (std::size_t i = 0; i < std::size(kForwardedKeys); ++i)
        bindings += QByteArray(kForwardedKeys[i].name) + " script-message sonolux " + kKeyMessage +
                    ' ' + QByteArray::number(qulonglong(i)) + '\n';
    return bindings;
}

// The program's window with this X11 id, a surface inside another window
// included; nullptr for a window of another program.
QWindow* ownWindow(quint64 id)
{
    if (!id || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && quint64(w->winId()) == id)
            return w;
    return nullptr;
}

} // namespace

VideoDevice::VideoDevice(Flavour flavour) : flavour_(flavour), wakeups_(std::make_unique<QObject>())
{}

VideoDevice::~VideoDevice()
{
    stopPlayer();
}

QString VideoDevice::deviceType() const
{
    return flavour_ == Flavour::Animation ? QStringLiteral("animation")
                                          : QStringLiteral("digitalvideo");
}

long VideoDevice::open(const QString& element, bool)
{
    if (element.isEmpty())
        return MCIERR_FILENAME_REQUIRED;
    if (const long e = ProbeMedia(element, &info_))
        return e;
    if (!info_.hasVideo)
        return MciDeviceTable::kUseAudioDriver;
    if (!info_.stillPicture && info_.durationIsEstimate) {
        // An animation's header says how long it is; without it the length
        // would read 0, as for a still picture, until the end was seen.
        QFile file(element);
        if (file.open(QIODevice::ReadOnly))
            if (const std::optional<qint64> ms = FlicLengthMs(file.read(128))) {
                info_.durationMs = *ms;
                info_.durationIsEstimate = false;
            }
    }
    if (!info_.stillPicture && info_.durationMs <= 0 && !info_.durationIsEstimate)
        return MCIERR_INVALID_FILE;
    learnedMs_ = 0;
    endSeen_ = false;
    path_ = element;
    return MCI_NO_ERROR;
}

long VideoDevice::startPlayer(bool fullscreen)
{
    const qint64 at = mpv_ ? playerPositionMs() : pendingMs_;
    stopPlayer();
    if (haveDisplay())
        xErrorHandler_ = CurrentXErrorHandler();
    mpv_ = mpv_create();
    if (!mpv_)
        return MCIERR_OUT_OF_MEMORY;
    mpv_set_wakeup_callback(mpv_, &VideoDevice::onWakeup, this);
    auto opt = [this](const char* name, const char* value) {
        mpv_set_option_string(mpv_, name, value);
    };
    opt("config", "no");
    opt("terminal", "no");
    opt("input-default-bindings", "no");
    opt("input-vo-keyboard", "no");
    opt("osc", "no");
    // The window above the surface takes the mouse (menu, double click).
    opt("input-cursor", "no");
    // Other speeds keep the sound's pitch.
    opt("audio-pitch-correction", "yes");
    opt("keep-open", "yes");
    // The machine's decoder where it has a safe one; software otherwise.
    opt("hwdec", "auto-safe");
    opt("pause", "yes");
    if (info_.stillPicture)
        opt("image-display-duration", "inf");
    const QByteArray start = QByteArray::number(double(at) / 1000.0, 'f', 3);
    if (at > 0)
        opt("start", start.constData());

    // Our own SDL output holds the sound device, and mpv cannot share SDL
    // audio with it inside one process: mpv gets the sound server (or ALSA)
    // directly, and nothing at all when the program runs on a null sink.
    const QString sink = audioSinkSetting();
    if (sink == QLatin1String("null") || sink == QLatin1String("null-fast") ||
        sink.startsWith(QLatin1String("file:"))) {
        opt("ao", "null");
        if (sink == QLatin1String("null-fast"))
            opt("ao-null-untimed", "yes");
    } else {
        opt("ao", "pulse,alsa,null");
    }

    // Embedded under a software-only X server the default output gives up on
    // OpenGL and opens a window of its own: name the outputs, with software
    // OpenGL allowed, and plain X11 as the fallback.
    const QByteArray vo = qgetenv("SONOLUX_VIDEO_VO");
    const quint64 target = fullscreen ? 0 : targetWindow();
    if (haveDisplay() && (target || fullscreen)) {
        opt("vo", vo.isEmpty() ? "gpu,x11" : vo.constData());
        opt("gpu-sw", "yes");
        if (target) {
            const QByteArray wid = QByteArray::number(qint64(target));
            opt("wid", wid.constData());
        }
        if (fullscreen) {
            // Full screen is mpv's own window, above ours: it takes the keys
            // and the mouse, and the bindings below hand them back.
            opt("fullscreen", "yes");
            opt("input-vo-keyboard", "yes");
            opt("input-cursor", "yes");
        }
    } else {
        opt("vo", "null");
    }
    playerFullscreen_ = fullscreen;
    if (mpv_initialize(mpv_) < 0) {
        stopPlayer();
        return MCIERR_DEVICE_NOT_READY;
    }
    if (fullscreen) {
        const char* define[] = {"define-section", kFullScreenSection, kFullScreenBindings, "force",
                                nullptr};
        const char* enable[] = {"enable-section", kFullScreenSection, nullptr};
        mpv_command(mpv_, define);
        mpv_command(mpv_, enable);
        const QByteArray keys = forwardedKeyBindings();
        const char* defineKeys[] = {"define-section", kKeySection, keys.constData(), "force",
                                    nullptr};
        const char* enableKeys[] = {"enable-section", kKeySection, nullptr};
        mpv_command(mpv_, defineKeys);
        mpv_command(mpv_, enableKeys);
    }
    const QByteArray file = QFile::encodeName(path_);
    const char* cmd[] = {"loadfile", file.constData(), nullptr};
    if (mpv_command(mpv_, cmd) < 0) {
        stopPlayer();
        return MCIERR_INVALID_FILE;
    }
    // Wait for the file to be loaded, so seeks and positions work at once.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        const mpv_event* ev = mpv_wait_event(mpv_, 0.5);
        noteEvent(ev);
        if (ev->event_id == MPV_EVENT_FILE_LOADED)
            break;
        if (ev->event_id == MPV_EVENT_END_FILE || ev->event_id == MPV_EVENT_SHUTDOWN) {
            stopPlayer();
            return MCIERR_INVALID_FILE;
        }
    }
    applySpeed();
    return MCI_NO_ERROR;
}

void VideoDevice::seekPlayer(qint64 ms)
{
    // mpv seeks in its own loop; wait until it has landed, so positions read
    // right after the command are the new ones.
    for (const mpv_event* ev = mpv_wait_event(mpv_, 0); ev->event_id != MPV_EVENT_NONE;
         ev = mpv_wait_event(mpv_, 0))
        noteEvent(ev);
    const QByteArray t = QByteArray::number(double(ms) / 1000.0, 'f', 3);
    const char* cmd[] = {"seek", t.constData(), "absolute+exact", nullptr};
    if (mpv_command(mpv_, cmd) < 0)
        return;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        const mpv_event* ev = mpv_wait_event(mpv_, 0.2);
        noteEvent(ev);
        if (ev->event_id == MPV_EVENT_PLAYBACK_RESTART || ev->event_id == MPV_EVENT_END_FILE ||
            ev->event_id == MPV_EVENT_SHUTDOWN)
            break;
    }
}

quint64 VideoDevice::targetWindow()
{
    if (window_)
        return *window_;
    if (!haveDisplay())
        return 0;
    if (!defaultWindow_) {
        defaultWindow_ = std::make_unique<QWindow>();
        defaultWindow_->setTitle(QFileInfo(path_).fileName());
        defaultWindow_->resize(std::max(info_.width, 32), std::max(info_.height, 32));
        defaultWindow_->create();
    }
    return quint64(defaultWindow_->winId());
}

void VideoDevice::stopPlayer()
{
    if (mpv_) {
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        // Its X11 output leaves Xlib's own handler behind, which ends the
        // process at the next error of any display: the one the program
        // had before comes back.
        RestoreXErrorHandler(std::exchange(xErrorHandler_, nullptr));
    }
    playerFullscreen_ = false;
    leaveAsked_ = false;
}

void VideoDevice::onWakeup(void* device)
{
    // Called on one of libmpv's threads, which must not touch the player:
    // the events are taken on the program's thread. A wakeup still queued
    // when the device goes is dropped with the object it was queued to.
    auto* self = static_cast<VideoDevice*>(device);
    QMetaObject::invokeMethod(
        self->wakeups_.get(), [self] { self->takePlayerEvents(); }, Qt::QueuedConnection);
}

void VideoDevice::noteEvent(const mpv_event* event)
{
    if (event->event_id != MPV_EVENT_CLIENT_MESSAGE || !playerFullscreen_)
        return;
    const auto* m = static_cast<const mpv_event_client_message*>(event->data);
    if (!m || m->num_args < 2 || std::strcmp(m->args[0], "sonolux") != 0)
        return;
    if (m->num_args == 2 && std::strcmp(m->args[1], kLeaveMessage) == 0)
        leaveAsked_ = true;
    else if (m->num_args == 3 && std::strcmp(m->args[1], kKeyMessage) == 0)
        forwardKey(QByteArray(m->args[2]).toInt());
}

void VideoDevice::forwardKey(int index) const
{
    if (index < 0 || index >= int(std::size(kForwardedKeys)) || !window_)
        return;
    // Posted, not sent: the window's command may close this very device.
    QWindow* target = ownWindow(*window_);
    if (!target)
        return;
    const ForwardedKey& k = kForwardedKeys[index];
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers));
}

void VideoDevice::takePlayerEvents()
{
    while (mpv_) {
        const mpv_event* ev = mpv_wait_event(mpv_, 0);
        if (ev->event_id == MPV_EVENT_NONE)
            break;
        noteEvent(ev);
    }
    if (std::exchange(leaveAsked_, false))
        leaveFullScreen();
}

void VideoDevice::leaveFullScreen()
{
    if (!mpv_ || !playerFullscreen_)
        return;
    // A play that reached its end meanwhile stays ended.
    checkEnd();
    const qint64 here = heldMs_ ? *heldMs_ : playerPositionMs();
    // The full screen window goes at once, whoever hears of it.
    stopPlayer();
    pendingMs_ = here;
    if (state_ == State::Stopped)
        return;
    leftByUser_ = true;
    if (state_ == State::Paused) {
        // The picture the user paused on goes back into the window, and
        // the play stays paused there: "resume" or "play" goes on in it.
        startPlayer(false);
        return;
    }
    state_ = State::Stopped;
    heldMs_ = here;
    toMs_.reset();
}

int VideoDevice::playEndNotification() const
{
    return leftByUser_ ? MCI_NOTIFY_ABORTED : MCI_NOTIFY_SUCCESSFUL;
}

void VideoDevice::applySpeed()
{
    if (!mpv_)
        return;
    double speed = std::clamp(speed_ / 1000.0 * playFactor_, 0.01, 100.0);
    mpv_set_property(mpv_, "speed", MPV_FORMAT_DOUBLE, &speed);
}

long VideoDevice::captureFrame(const QString& file)
{
    if (file.isEmpty())
        return MCIERR_MISSING_PARAMETER;
    if (!mpv_)
        return MCIERR_NONAPPLICABLE_FUNCTION;
    // The player writes the decoded frame at the source's size whatever the
    // window shows, so the picture never depends on what is on screen. It
    // knows no BMP: it writes PNG into a private folder, and Qt converts.
    QTemporaryDir dir;
    if (!dir.isValid())
        return MCIERR_FILE_WRITE;
    const QByteArray shot = QFile::encodeName(dir.filePath(QStringLiteral("frame.png")));
    const char* cmd[] = {"screenshot-to-file", shot.constData(), "video", nullptr};
    if (mpv_command(mpv_, cmd) < 0)
        return MCIERR_NONAPPLICABLE_FUNCTION;
    const QImage image(QFile::decodeName(shot));
    if (image.isNull())
        return MCIERR_FILE_WRITE;
    QSaveFile out(file);
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    if (!out.open(QIODevice::WriteOnly) ||
        !image.convertToFormat(QImage::Format_RGB888)
             .save(&out, format.isEmpty() ? "bmp" : format.constData()) ||
        !out.commit())
        return MCIERR_FILE_WRITE;
    return MCI_NO_ERROR;
}

qint64 VideoDevice::playerPositionMs() const
{
    if (info_.stillPicture)
        return 0;
    if (!mpv_)
        return pendingMs_;
    int eof = 0;
    const bool atEnd = mpv_get_property(mpv_, "eof-reached", MPV_FORMAT_FLAG, &eof) >= 0 && eof;
    if (atEnd && !info_.durationIsEstimate)
        return lengthMs();
    double t = 0;
    if (mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &t) < 0)
        return atEnd ? lengthMs() : pendingMs_;
    const qint64 here = std::max<qint64>(0, qint64(std::llround(t * 1000)));
    if (info_.durationIsEstimate) {
        // The guessed length says nothing: the stream plays to its own end,
        // and what has played is how long it is at least.
        learnedMs_ = std::max(learnedMs_, here);
        if (atEnd)
            endSeen_ = true;
        return atEnd ? lengthMs() : here;
    }
    return std::min(here, lengthMs());
}

void VideoDevice::checkEnd() const
{
    if (state_ != State::Playing || !mpv_ || info_.stillPicture)
        return;
    int eof = 0;
    mpv_get_property(mpv_, "eof-reached", MPV_FORMAT_FLAG, &eof);
    const qint64 here = playerPositionMs();
    const qint64 end = toMs_ ? std::min(*toMs_, lengthMs()) : lengthMs();
    const bool pastEnd =
        info_.durationIsEstimate && !endSeen_ ? toMs_ && here >= *toMs_ : here >= end;
    if (eof || pastEnd) {
        int yes = 1;
        mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &yes);
        state_ = State::Stopped;
        heldMs_ = end;
        toMs_.reset();
    }
}

long VideoDevice::play(const MciPlayRequest& r)
{
    if ((r.from && *r.from > lengthMs()) || (r.to && *r.to > lengthMs()) ||
        (r.from && r.to && *r.to < *r.from))
        return MCIERR_OUTOFRANGE;
    takePlayerEvents();
    leftByUser_ = false;
    checkEnd();
    if (flavour_ == Flavour::Animation) {
        // An animation plays at the rate each play names: slow, fast, or
        // normal without a word. "set speed" then changes the rate of the
        // play under way, and the speed set before a play never multiplies
        // the rate the play names.
        speed_ = r.slow ? 500 : r.fast ? 2000 : 1000;
        playFactor_ = 1.0;
    } else {
        playFactor_ = r.slow ? 0.5 : r.fast ? 2.0 : 1.0;
    }
    std::optional<qint64> from = r.from;
    if (!from && heldMs_ && !info_.stillPicture)
        from = *heldMs_;
    if (from)
        pendingMs_ = *from;
    if (!mpv_ || r.fullscreen != playerFullscreen_) {
        if (const long e = startPlayer(r.fullscreen))
            return e;
    } else if (from) {
        seekPlayer(*from);
    }
    applySpeed();
    heldMs_.reset();
    toMs_ = r.to;
    if (!window_ && defaultWindow_ && !r.fullscreen)
        defaultWindow_->show();
    int no = 0;
    mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &no);
    state_ = State::Playing;
    return MCI_NO_ERROR;
}

long VideoDevice::pause()
{
    takePlayerEvents();
    checkEnd();
    if (state_ == State::Playing) {
        if (mpv_) {
            int yes = 1;
            mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &yes);
        }
        state_ = State::Paused;
    }
    return MCI_NO_ERROR;
}

long VideoDevice::resume()
{
    takePlayerEvents();
    if (state_ == State::Paused) {
        if (mpv_) {
            int no = 0;
            mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &no);
        }
        state_ = State::Playing;
    }
    return MCI_NO_ERROR;
}

long VideoDevice::stop()
{
    takePlayerEvents();
    checkEnd();
    if (mpv_) {
        int yes = 1;
        mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &yes);
    }
    state_ = State::Stopped;
    return MCI_NO_ERROR;
}

long VideoDevice::seek(MciSeekKind kind, qint64 ms)
{
    if (kind == MciSeekKind::Position && ms > lengthMs())
        return MCIERR_OUTOFRANGE;
    const qint64 target = kind == MciSeekKind::Start ? 0
                          : kind == MciSeekKind::End ? lengthMs()
                                                     : ms;
    stop();
    heldMs_.reset();
    pendingMs_ = target;
    if (mpv_)
        seekPlayer(target);
    // Reported as asked until the next play.
    heldMs_ = target;
    return MCI_NO_ERROR;
}

long VideoDevice::setSpeed(long thousandths)
{
    if (thousandths <= 0 || thousandths > 100000)
        return MCIERR_OUTOFRANGE;
    speed_ = thousandths;
    applySpeed();
    return MCI_NO_ERROR;
}

long VideoDevice::capability(MciCapabilityItem item, QString* answer)
{
    switch (item) {
    case MciCapabilityItem::HasVideo:
    case MciCapabilityItem::CanStretch:
    case MciCapabilityItem::CanFreeze:
        *answer = boolText(true);
        return MCI_NO_ERROR;
    case MciCapabilityItem::HasAudio:
        *answer = boolText(info_.hasAudio);
        return MCI_NO_ERROR;
    default:
        return MciDevice::capability(item, answer);
    }
}

long VideoDevice::info(MciInfoItem item, QString* answer)
{
    switch (item) {
    case MciInfoItem::Product:
        // The program allows full screen for the MPEG device by this name.
        *answer = flavour_ == Flavour::MpegVideo  ? QStringLiteral("ActiveMovie")
                  : flavour_ == Flavour::AviVideo ? QStringLiteral("Video (libmpv)")
                                                  : QStringLiteral("Animation (libmpv)");
        return MCI_NO_ERROR;
    case MciInfoItem::File:
        *answer = path_;
        return MCI_NO_ERROR;
    case MciInfoItem::Name:
        *answer = info_.title;
        return MCI_NO_ERROR;
    case MciInfoItem::Copyright:
        *answer = info_.copyright;
        return MCI_NO_ERROR;
    case MciInfoItem::Input:
        *answer = info_.formatName;
        return MCI_NO_ERROR;
    default:
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
}

long VideoDevice::where(bool source, QString* answer)
{
    QRect r(0, 0, info_.width, info_.height);
    if (!source && destination_)
        r = *destination_;
    *answer = QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return MCI_NO_ERROR;
}

long VideoDevice::setWindowHandle(std::optional<quint64> handle)
{
    if (handle == window_)
        return MCI_NO_ERROR;
    window_ = handle;
    watchWindow();
    if (window_ && defaultWindow_)
        defaultWindow_->hide();
    if (mpv_) {
        // mpv binds its output to a window when it starts: start it again in
        // the new window at the same point and in the same state.
        const State state = state_;
        pendingMs_ = playerPositionMs();
        if (const long e = startPlayer(false))
            return e;
        if (state == State::Playing) {
            int no = 0;
            mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &no);
        }
    }
    return MCI_NO_ERROR;
}

void VideoDevice::watchWindow()
{
    // The watch may be the caller (windowGoing): it goes once it is done.
    if (surfaceWatch_) {
        surfaceWatch_->stop();
        surfaceWatch_.release()->deleteLater();
    }
    if (QWindow* window = window_ ? ownWindow(*window_) : nullptr)
        surfaceWatch_ = std::make_unique<SurfaceWatch>(window, [this] { windowGoing(); });
}

void VideoDevice::windowGoing()
{
    // The player's output draws into a window of its own inside the given
    // one, and the X server takes that one away with it. The player lets go
    // first: it would go on using a window that is no more, and the X
    // errors would come when it closes (Xlib's handler then ends the
    // process). The play goes on without a picture.
    if (playerFullscreen_) {
        // Full screen is the player's own window; only the next play in the
        // window is affected.
        window_ = 0;
        watchWindow();
        return;
    }
    setWindowHandle(0);
}

long VideoDevice::setWindowState(bool show)
{
    // Only the default window is ours to show or hide.
    if (!window_ && targetWindow() && defaultWindow_)
        defaultWindow_->setVisible(show);
    return MCI_NO_ERROR;
}

long VideoDevice::putDestination(std::optional<QRect> rect)
{
    // mpv scales the picture to the whole window, keeping its proportions;
    // a rectangle is kept for "where destination".
    destination_ = rect;
    return MCI_NO_ERROR;
}

bool VideoDevice::isPlaying() const
{
    checkEnd();
    return state_ == State::Playing;
}

bool VideoDevice::playUnderway() const
{
    return isPlaying() || (state_ == State::Paused && playerFullscreen_);
}

qint64 VideoDevice::positionMs() const
{
    checkEnd();
    if (heldMs_)
        return *heldMs_;
    return playerPositionMs();
}

qint64 VideoDevice::lengthMs() const
{
    if (info_.stillPicture)
        return 0;
    if (info_.durationIsEstimate) {
        // Known when the end was seen; until then what the guess says or
        // what has played, whichever is more. A moving picture lasts a
        // moment at least, even before anyone knows how long: a length of 0
        // would make it a still picture.
        if (endSeen_)
            return std::max<qint64>(learnedMs_, 1);
        return std::max<qint64>({info_.durationMs, learnedMs_, 1});
    }
    return info_.durationMs;
}

QString VideoDevice::mode() const
{
    checkEnd();
    return MciModeName(state_);
}

long VideoDevice::statusItem(MciStatusItem item, std::optional<int>, QString* answer)
{
    switch (item) {
    case MciStatusItem::WindowHandle:
        *answer = QString::number(targetWindow());
        return MCI_NO_ERROR;
    case MciStatusItem::Speed:
        // The rate the picture goes at, "slow" and "fast" included.
        *answer = QString::number(std::lround(speed_ * playFactor_));
        return MCI_NO_ERROR;
    default:
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
}

} // namespace sonolux
