#include "playback/MciBackend.h"

#include "core/TextTable.h"
#include "platform/NativeWindow.h"
#include "platform/PathHelpers.h"
#include "playback/BackendHost.h"
#include "playback/DeviceNumber.h"
#include "playback/MciChannel.h"
#include "playback/ModPlugPort.h"
#include "playback/SpeedRules.h"
#include "playback/TagProperties.h"
#include "playback/TrackDisplay.h"
#include "playback/VideoWindowPort.h"

#include "media/mci/MciErrors.h"
#include "media/mp3/MpegAudioFile.h"

#include <QStringList>

#include <algorithm>

namespace sonolux {
namespace {

constexpr int kReadyPollMs = 10;

qint64 statusNumber(const char* item)
{
    return MciChannel::queryNumber(QStringLiteral("status"), QLatin1String(item));
}

} // namespace

MciBackend::MciBackend(int options, int readyTimeoutMs)
    : options_(options), readyTimeoutMs_(readyTimeoutMs),
      fullScreenEnd_([this](int flags) { fullScreenPlayEnded(flags); })
{
    readyPoll_.setInterval(kReadyPollMs);
    QObject::connect(&readyPoll_, &QTimer::timeout, [this] {
        const bool isReady =
            MciChannel::queryFlag(QStringLiteral("status"), QStringLiteral("ready"));
        if (!isReady && !readyDeadline_.hasExpired())
            return;
        readyPoll_.stop();
        BackendHost* host = std::exchange(waitingHost_, nullptr);
        const std::function<void()> start = std::exchange(start_, nullptr);
        if (isReady && start)
            start();
        if (host)
            host->playSettled(isReady);
    });
}

OpenOutcome MciBackend::open(BackendHost& host)
{
    host.unloadCdInformation();
    host.display().setTitle(host.entryTitle());
    if ((options_ & PauseVuMeter) && host.soundTools().vu_metre_statut() == 1)
        host.soundTools().vu_metre_pause();
    return openDevice(host);
}

OpenOutcome MciBackend::openDevice(BackendHost& host)
{
    OpenOutcome outcome;
    // Paths keep their case here: lower-casing would name another file.
    if (MciChannel::openFile(host.shortPath()) != 0) {
        // Nothing is open: the kind says so.
        kind_ = kDeviceAudio;
        failed_ = true;
        outcome.failed = true;
        return outcome;
    }
    MciChannel::send(QStringLiteral("set"), QStringLiteral("time format milliseconds"));
    kind_ = MciChannel::queryFlag(QStringLiteral("capability"), QStringLiteral("has video"))
                ? kDeviceVideo
                : kDeviceAudio;
    outcome.timeline = true;
    outcome.start = statusNumber("start position");
    outcome.length = statusNumber("length");
    outcome.totalMs = outcome.length;
    lengthAtOpen_ = outcome.length;
    fillProperties(host);
    if (options_ & ShowTag) {
        const std::optional<TagFields> tag = ReadTrackTag(host.currentPath());
        info_.tagText = tag ? tag->rawText : QString();
        tagEditable_ = HoldsMpegAudio(host.currentPath());
        host.display().setProperties(
            WithTagLines(host.display().properties(), host.currentPath(), tag, tagEditable_));
    }
    return outcome;
}

void MciBackend::fillProperties(BackendHost& host)
{
    const QString path = host.currentPath();
    const auto query = [](const char* command, const char* item) {
        return MciChannel::query(QLatin1String(command), QLatin1String(item));
    };
    TrackProperties p;
    p.captions[0] = path;
    p.hints[0] = LoadText(Text::HintFilePath);
    p.captions[1] = ExtensionOf(path).toLower() == QLatin1String("kar") ? query("info", "name")
                                                                        : FileNameOf(path);
    p.hints[1] = LoadText(Text::HintFileName);
    p.captions[2] = query("info", "copyright");
    p.hints[2] = QStringLiteral("0Copyright");
    p.captions[3] = query("info", "product");
    p.hints[3] = LoadText(Text::HintFileType);
    p.captions[4] = query("info", "input");
    p.hints[4] = LoadText(Text::HintOutputName);
    const QString bits = query("status", "bitspersample");
    if (bits.isEmpty())
        p.captions[5].clear();
    else if (DeviceNumber(bits) == 0)
        p.captions[5] = LoadText(Text::Compressed);
    else
        p.captions[5] = bits;
    p.hints[5] = QStringLiteral("0Bits / sample");
    p.captions[6] = query("status", "samplespersec");
    p.hints[6] = QStringLiteral("0Samples / seconde");
    const QString channels = query("status", "channels");
    p.captions[7] = channels == QLatin1String("1")   ? QStringLiteral("mono")
                    : channels == QLatin1String("2") ? QStringLiteral("stereo")
                                                     : QString();
    p.hints[7] = QStringLiteral("0Mode (stereo/mono)");
    p.captions[8] = query("status", "tempo");
    p.hints[8] = LoadText(Text::HintChangeTempo);
    host.display().setProperties(p);
}

void MciBackend::whenReady(BackendHost& host, std::function<void()> start)
{
    readyPoll_.stop();
    if (MciChannel::queryFlag(QStringLiteral("status"), QStringLiteral("ready"))) {
        start();
        return;
    }
    start_ = std::move(start);
    waitingHost_ = &host;
    readyDeadline_.setRemainingTime(readyTimeoutMs_);
    readyPoll_.start();
}

PlayStart MciBackend::play(BackendHost& host)
{
    if (failed_)
        return refusePlay(host);
    VideoWindowPort* video = host.videoWindow();
    const bool animation =
        MciChannel::query(QStringLiteral("capability"), QStringLiteral("device type")) ==
        QLatin1String("animation");
    animation_ = animation;
    const qint64 length = statusNumber("length");
    if (kind_ == kDeviceVideo && !animation) {
        if (video && video->placeVideo()) {
            video->setVideoCaption(host.entryTitle());
            video->setSlideshow(length == 0);
        } else if (video) {
            video->hideVideo();
        }
        playVideo_ = [this, video] {
            const int fullScreen = video ? video->fullScreenFlag() : 0;
            if (fullScreen == 1)
                playFullScreen(video, QString());
            else if (fullScreen == 0)
                MciChannel::send(QStringLiteral("play"));
        };
        whenReady(host, [this] { playVideo_(); });
        return {true, false};
    }

    if (video)
        video->hideVideo();
    if (length == 0) {
        TrackDisplay& display = host.display();
        display.setCaption(display.caption() + LoadText(Text::ErrorPrefix));
        return {false, true};
    }
    if (animation) {
        // An animation plays in the device's own window, which the video
        // window leaves alone; the play puts the picture into it.
        const auto own = quint64(std::max<qint64>(0, statusNumber("window handle")));
        const int speed = host.speed();
        whenReady(host, [this, speed, own] {
            // A window of its own the user can move and size, above the
            // others; styled before the play shows it, as a window manager
            // reads that when a window appears.
            ShowFramedOnTop(own);
            // The device plays only at the speeds it can show.
            QString parameters;
            if (AnimationPlayParameters(speed, &parameters))
                playAnimation(std::nullopt, speed);
        });
        return {true, false};
    }
    whenReady(host, [] { MciChannel::send(QStringLiteral("play")); });
    return {true, false};
}

void MciBackend::playFullScreen(VideoWindowPort* video, const QString& parameters)
{
    fullScreenWindow_ = video;
    const QString words = QStringLiteral("fullscreen notify");
    MciChannel::send(QStringLiteral("play"),
                     parameters.isEmpty() ? words : parameters + QLatin1Char(' ') + words,
                     &fullScreenEnd_);
}

void MciBackend::fullScreenPlayEnded(int flags)
{
    // Only the user leaving full screen ends a watched play as aborted: a
    // seek or a close first stops the watch, and a new play supersedes the
    // old one. A pause keeps the watch: the user may leave full screen
    // while paused, and the picture then stays paused in the window.
    if (flags != MCI_NOTIFY_ABORTED || !fullScreenWindow_)
        return;
    VideoWindowPort* video = std::exchange(fullScreenWindow_, nullptr);
    video->fullScreenLeft();
    const bool paused = MciChannel::query(QStringLiteral("status"), QStringLiteral("mode")) ==
                        QLatin1String("paused");
    if (playVideo_ && !paused)
        playVideo_();
}

void MciBackend::pause(BackendHost& host)
{
    Q_UNUSED(host);
    // A play still waiting for the device is called off.
    readyPoll_.stop();
    start_ = nullptr;
    waitingHost_ = nullptr;
    MciChannel::send(QStringLiteral("pause"));
}

void MciBackend::close(BackendHost& host)
{
    Q_UNUSED(host);
    readyPoll_.stop();
    start_ = nullptr;
    waitingHost_ = nullptr;
    fullScreenWindow_ = nullptr;
    playVideo_ = nullptr;
}

void MciBackend::seek(BackendHost& host, qint64 value, bool playing)
{
    // A playing device goes on from there (full screen stays full screen);
    // a paused one only moves there.
    if (playing && fullScreenWindow_)
        playFullScreen(fullScreenWindow_, QStringLiteral("from %1").arg(value));
    else if (playing && animation_)
        playAnimation(value, host.speed());
    else if (playing)
        MciChannel::send(QStringLiteral("play"), QStringLiteral("from %1").arg(value));
    else
        seekPaused(value);
}

void MciBackend::playAnimation(std::optional<qint64> from, int speed)
{
    // An animation's speed goes with each play ("slow", "fast"): a resume
    // or a play from elsewhere says it again, and a speed between those the
    // device names (set with "Moins vite" or "Plus vite") follows the play.
    QString words;
    if (!AnimationPlayParameters(speed, &words))
        words.clear();
    QStringList parameters;
    if (from)
        parameters << QStringLiteral("from %1").arg(*from);
    if (!words.isEmpty())
        parameters << words;
    MciChannel::send(QStringLiteral("play"), parameters.join(QLatin1Char(' ')));
    const int named = words == QLatin1String("slow")   ? 500
                      : words == QLatin1String("fast") ? 2000
                                                       : 1000;
    if (speed > 0 && speed != named)
        MciChannel::send(QStringLiteral("set"), QStringLiteral("speed %1").arg(speed));
}

void MciBackend::follow(qint64 value, bool playing)
{
    // A paused device follows the thumb; a playing one waits for the release.
    if (!playing)
        seekPaused(value);
}

void MciBackend::seekPaused(qint64 value)
{
    // A "seek" would end the full screen play's notify, and with it the
    // watch: paused in full screen, the device plays from there and pauses
    // at once, which keeps both.
    if (fullScreenWindow_) {
        playFullScreen(fullScreenWindow_, QStringLiteral("from %1").arg(value));
        MciChannel::send(QStringLiteral("pause"));
        return;
    }
    MciChannel::send(QStringLiteral("seek"), QStringLiteral("to %1").arg(value));
}

PositionReading MciBackend::read(bool playing)
{
    PositionReading r;
    if (!playing)
        return r;
    const qint64 p = statusNumber("position");
    r.elapsedMs = p;
    const qint64 length = statusNumber("length");
    if (length != 0) {
        r.slider = p;
        r.follow = true;
        r.mayEnd = true;
        if (length != lengthAtOpen_) {
            // A length learned while playing: the timeline follows it, and
            // a device still playing at the end it knows of has not ended.
            r.learnedLengthMs = length;
            r.mayEnd =
                p < length || MciChannel::query(QStringLiteral("status"), QStringLiteral("mode")) !=
                                  QLatin1String("playing");
        }
    }
    return r;
}

qint64 MciBackend::positionMs() const
{
    return statusNumber("position");
}

qint64 MciBackend::lengthMs() const
{
    return statusNumber("length");
}

long MciBackend::send(const QString& command, const QString& parameters)
{
    return MciChannel::send(command, parameters);
}

QString MciBackend::query(const QString& command, const QString& item)
{
    return MciChannel::query(command, item);
}

} // namespace sonolux
