/*
 * Runs the transport commands against the playback engine and does the playback timer's work. User
 * commands enter through command(), which drops any pending move-on and the run of failures, then
 * run() dispatches; Previous and Next get a position from the play-order rules and either stop at
 * the end or open and play that entry through makeCurrent(). After every play, checkOutcome() adds
 * a failed path to failedInARow_ and arms the zero-interval single-shot moveOn_, so
 * moveOnAfterFailure() picks the next entry only once the event loop has run again. tick() copies
 * the engine's position reading into the display, the video slider and the karaoke follower, and
 * endCheck() runs Next when the slider reaches its maximum. Each path saves unattended_ and puts
 * it back afterwards, so nested calls see their own value.
 */
#include "playback/Transport.h"
#include "playback/VideoWindowPort.h"

#include "core/AppState.h"
#include "core/KaraokeFollower.h"
#include "core/Preferences.h"
#include "core/Seam.h"
#include "platform/PathHelpers.h"
#include "playback/PlayOrder.h"
#include "playback/PlaybackEngine.h"
#include "playlist/Playlist.h"

#include <utility>
#include <vector>

#include <cstdlib>

namespace sonolux {
namespace {

// Interval of the playback timer in milliseconds while the karaoke window is closed.
constexpr int kTickMs = 300;
// Shorter interval used while the karaoke window is open.
constexpr int kKaraokeTickMs = 50;

// [0, 1) for the shuffle draw (std::rand is seeded at start-up).
double RandomFraction()
{
    // Dividing by RAND_MAX + 1 keeps the result below 1: even std::rand() == RAND_MAX gives
    // RAND_MAX / (RAND_MAX + 1).
    return std::rand() / (static_cast<double>(RAND_MAX) + 1.0);
}

} // namespace

Transport::Transport(PlaybackEngine& engine, QObject* parent) : QObject(parent), engine_(engine)
{
    // Every timeout of the engine's playback timer runs one tick().
    connect(&engine_.playbackTimer(), &QTimer::timeout, this, &Transport::tick);
    // Zero interval and single shot: moveOnAfterFailure() runs once, after control returns to the
    // event loop, rather than inside the call chain that found the failure.
    moveOn_.setSingleShot(true);
    moveOn_.setInterval(0);
    connect(&moveOn_, &QTimer::timeout, this, &Transport::moveOnAfterFailure);
    // A device that never became ready fails its track after Play returned.
    connect(&engine_, &PlaybackEngine::playFailed, this, &Transport::checkOutcome);
}

// --- Commands ---------------------------------------------------------------

void Transport::command(int number)
{
    // A user command cancels a pending move-on and forgets earlier failures, so a failure after it
    // starts a new run.
    moveOn_.stop();
    failedInARow_.clear();
    // The command runs as attended play; the earlier flag comes back afterwards for whatever
    // called in.
    const bool wasUnattended = std::exchange(unattended_, false);
    run(number);
    unattended_ = wasUnattended;
}

void Transport::run(int number)
{
    Playlist& list = engine_.playlist();
    // With nothing chosen yet, Next starts at the first entry.
    const int current = engine_.CurrentPath().isEmpty() ? 0 : engine_.CurrentIndex();
    switch (number) {
    case Stop:
        engine_.CloseAll();
        break;
    case PauseResume:
        pauseOrResume();
        break;
    // With an empty list nothing opens, but commandDone is still emitted after the switch.
    case PlayCommand:
        if (list.count() == 0)
            break;
        engine_.OpenCurrent();
        engine_.Play();
        checkOutcome();
        break;
    case Previous: {
        list.setActivePosition(0);
        const PlayOrderStep step = PreviousEntry(current, list.count(), loop());
        // Stopping here sets the current index itself, whereas stopAtEnd() sets it only when a
        // path is current.
        if (step.stop) {
            engine_.setCurrentIndex(step.position);
            stopAtEnd(step.position);
        } else {
            makeCurrent(step.position);
        }
        break;
    }
    case Next: {
        list.setActivePosition(0);
        const PlayOrderStep step =
            NextEntry(current, list.count(), loop(), shuffle_, RandomFraction());
        if (step.stop)
            stopAtEnd(step.position);
        else
            makeCurrent(step.position);
        break;
    }
    // Unknown numbers do nothing and emit no commandDone.
    default:
        return;
    }
    emit commandDone(number);
}

void Transport::makeCurrent(int position)
{
    Playlist& list = engine_.playlist();
    list.setActivePosition(0);
    engine_.setCurrentIndex(position);
    const PlaylistItem* item = list.itemAt(position);
    // With no item at that position the index is already set but nothing is opened or played.
    if (!item)
        return;
    // The entry's full path is its folder with a trailing backslash, followed by its name.
    engine_.setCurrentPath(AddBackslash(item->folder) + item->name);
    engine_.OpenCurrent();
    engine_.Play();
    checkOutcome();
}

void Transport::checkOutcome()
{
    if (!engine_.trackFailed()) {
        // A track that plays ends the run of failures.
        failedInARow_.clear();
        return;
    }
    // Marked " [Erreur]" by the engine; the list goes on once that shows,
    // unless the karaoke maker holds the track, as it does at a track's end.
    failedInARow_.insert(engine_.CurrentPath());
    // While the karaoke maker is open the failure is recorded but the list does not move on.
    if (!runState().KaraokeMakerOpen)
        moveOn_.start();
}

void Transport::moveOnAfterFailure()
{
    Playlist& list = engine_.playlist();
    // One flag per list entry, zero-based while list positions start at 1: position 3 fills
    // failed[2].
    std::vector<char> failed(static_cast<std::size_t>(list.count()));
    for (int position = 1; position <= list.count(); ++position)
        failed[position - 1] = failedInARow_.contains(list.fullPath(position)) ? 1 : 0;
    const PlayOrderStep step =
        NextAfterFailure(engine_.CurrentIndex(), failed, loop(), shuffle_, RandomFraction());
    // The move-on counts as unattended play, so errors it meets stay out of message boxes.
    const bool wasUnattended = std::exchange(unattended_, true);
    list.setActivePosition(0);
    if (step.stop) {
        // At the end of the list the run of failures is forgotten, so a later Play starts afresh.
        failedInARow_.clear();
        stopAtEnd(step.position);
    } else {
        makeCurrent(step.position);
    }
    unattended_ = wasUnattended;
    // Emitted as Next whether the list moved on or stopped.
    emit commandDone(Next);
}

void Transport::stopAtEnd(int index)
{
    engine_.CloseAll();
    if (!engine_.CurrentPath().isEmpty())
        engine_.setCurrentIndex(index);
    if (VideoWindowPort* video = engine_.videoWindow())
        video->unloadVideo();
    // Emitted even when the engine has no video window.
    emit videoWindowUnloadRequested();
}

void Transport::pauseOrResume()
{
    // Nothing open (stopped, or the track failed): nothing to pause.
    if (!engine_.isOpen())
        return;
    if (engine_.isPlaying())
        engine_.pause();
    else
        engine_.resume();
}

// --- Modes ----------------------------------------------------------------------

bool Transport::loop() const
{
    // Loop lives in the shared AppState, shuffle only in this object.
    return appState().Loop;
}

void Transport::toggleLoop()
{
    appState().Loop = !appState().Loop;
    WritePrefBool(QStringLiteral("Loop"), appState().Loop);
    emit loopChanged(appState().Loop);
}

void Transport::toggleShuffle()
{
    shuffle_ = !shuffle_;
    WritePrefBool(QStringLiteral("Shuffle"), shuffle_);
    emit shuffleChanged(shuffle_);
}

void Transport::applyStoredModes()
{
    // Without stored values loop starts on and shuffle off.
    appState().Loop = ReadPrefBool(QStringLiteral("Loop"), true);
    shuffle_ = ReadPrefBool(QStringLiteral("Shuffle"), false);
    emit loopChanged(appState().Loop);
    emit shuffleChanged(shuffle_);
    const int mp3 = appState().MP3;
    // A stored MP3 value of 32 checks item 0, 128 checks item 1, any other value checks none (-1).
    emit mp3PriorityChanged(mp3 == 32 ? 0 : mp3 == 128 ? 1 : -1);
}

void Transport::speed(SpeedCommand which)
{
    const QString deviceType =
        engine_.QueryCommand(QStringLiteral("capability"), QStringLiteral("device type"));
    // The device type from the capability query is passed on to the speed rules, which return the
    // speed, the device command and the menu item to check.
    const SpeedAction action = ApplySpeedCommand(which, engine_.speed(), deviceType);
    engine_.setSpeed(action.speed);
    engine_.SendCommand(action.command, action.parameters);
    emit speedItemChanged(action.checkedItem);
    if (VideoWindowPort* video = engine_.videoWindow())
        video->followMainSpeedItem(action.checkedItem);
}

void Transport::setMp3Priority(int item)
{
    // Any item other than 0 stores 128.
    const int value = item == 0 ? 32 : 128;
    appState().MP3 = value;
    WritePref(QStringLiteral("MP3"), QString::number(value));
    emit mp3PriorityChanged(item == 0 ? 0 : 1);
    // Only an open, playing MP3 track is reopened, through the Play command, which also clears the
    // run of failures.
    if (engine_.isPlaying() && engine_.isOpen() &&
        engine_.currentExtension() == QLatin1String("mp3"))
        command(PlayCommand);
}

// --- Seeking ----------------------------------------------------------------------

void Transport::sliderPressed()
{
    // While position updates are off, tick() returns before reading the position, so the slider
    // stays where the user drags it.
    engine_.setPositionUpdates(false);
}

void Transport::sliderMoved(qint64 value, bool leftButton)
{
    engine_.display().setPositionValue(value);
    if (leftButton)
        engine_.followDrag(value);
}

void Transport::sliderReleased(qint64 value)
{
    engine_.display().setPositionValue(value);
    // Seeks to the display's value, which the display holds inside the slider's range: a release
    // past the end seeks to the maximum.
    engine_.seek(engine_.display().position().value);
    engine_.setPositionUpdates(true);
}

// --- The video window's host ------------------------------------------------------

PositionRange Transport::position() const
{
    return engine_.display().position();
}

QString Transport::queryDevice(const QString& command, const QString& item)
{
    return engine_.QueryCommand(command, item);
}

long Transport::sendDevice(const QString& command, const QString& parameters)
{
    return engine_.SendCommand(command, parameters);
}

void Transport::setVideoSpeed(int speed, int mainItem)
{
    engine_.setSpeed(speed);
    engine_.SendCommand(QStringLiteral("set"), QStringLiteral("speed %1").arg(speed));
    emit speedItemChanged(mainItem);
}

int Transport::videoSpeed() const
{
    return engine_.speed();
}

void Transport::closeAll()
{
    engine_.CloseAll();
}

// --- The playback timer -------------------------------------------------------------

void Transport::endCheck()
{
    const PositionRange& range = engine_.display().position();
    // A track without length (one that could not be read) never ends by
    // itself: with loop on, a list of such tracks would otherwise spin.
    if (range.maximum <= range.minimum)
        return;
    // Exact equality is enough because the value is held inside the range; a position past the end
    // reads as the maximum.
    if (range.value == range.maximum && !runState().KaraokeMakerOpen) {
        const bool wasUnattended = std::exchange(unattended_, true);
        // run() rather than command(), so the run of failures and a pending move-on are kept.
        run(Next);
        unattended_ = wasUnattended;
    }
}

void Transport::tick()
{
    QTimer& timer = engine_.playbackTimer();
    const int interval = runState().KaraokeWindowOpen ? kKaraokeTickMs : kTickMs;
    // The interval is set only when it differs, so a karaoke window opening or closing changes it
    // on the next tick.
    if (timer.interval() != interval)
        timer.setInterval(interval);
    // With updates off the interval still follows the karaoke window, but nothing is read.
    if (!engine_.positionUpdates())
        return;

    TrackDisplay& display = engine_.display();
    const PositionReading r = engine_.readPosition();
    if (r.learnedLengthMs)
        engine_.learnLength(*r.learnedLengthMs);
    if (r.elapsedMs)
        display.setElapsedMs(*r.elapsedMs);
    if (r.slider)
        display.setPositionValue(*r.slider);
    if (r.atEnd)
        display.setPositionValue(display.position().maximum);
    if (r.follow) {
        VideoWindowPort* video = engine_.videoWindow();
        // The video window's slider follows only when this reading moved the main slider and the
        // window is visible.
        if (r.slider && video && video->isVideoWindowVisible())
            video->setVideoSliderValue(display.position().value);
        if (runState().KaraokeWindowOpen || runState().KaraokeMakerOpen) {
            // Synchronisation files made for MP3 count samples.
            const bool inSamples = runState().KaraokeWindowOpen && r.samples &&
                                   engine_.karaokeKind() == QLatin1String("MP3");
            // Samples for MP3 synchronisation in the karaoke window, otherwise the engine's
            // karaoke position, otherwise the slider value.
            const qint64 position = inSamples           ? *r.samples
                                    : r.karaokePosition ? *r.karaokePosition
                                                        : display.position().value;
            // Without a registered follower the position is not sent.
            if (KaraokeFollower* follower = Seam<KaraokeFollower>::provider())
                follower->SendPos(position);
        }
    }
    // The end is checked only when the reading allows it.
    if (r.mayEnd)
        endCheck();
}

} // namespace sonolux
