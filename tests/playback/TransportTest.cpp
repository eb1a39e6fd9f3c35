// The transport over the engine with scripted backends: the five commands,
// the play order with loop and shuffle, moving past failures, seeking with
// the slider, speeds and the playback timer's work. No device plays; each
// backend does what its track's script says and writes what it was asked
// into a log.
#include "playback/Transport.h"
#include "core/AppState.h"
#include "core/KaraokeFollower.h"
#include "core/Preferences.h"
#include "core/Seam.h"
#include "core/SyncFileFinder.h"
#include "playback/BackendFactory.h"
#include "playback/BackendHost.h"
#include "playback/PlaybackBackend.h"
#include "playback/PlaybackEngine.h"
#include "playback/VideoWindowPort.h"
#include "playlist/Playlist.h"
#include "tests/support/WaitUntil.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace sonolux {
namespace {

using namespace sonolux::test;

// What a track does when a backend opens and plays it.
struct Script
{
    bool refused = false;     // the file cannot be opened
    qint64 length = 3000;     // slider units and milliseconds
    bool startsLater = false; // play waits for the device; the test settles it
    QString kind = kDeviceAudio;
};

// The scripts, the log and the reading the next tick takes, shared by every
// backend the factory makes.
struct Devices
{
    // A file without a script gets a default Script here, because open looks it up with
    // operator[].
    std::map<QString, Script> scripts; // by file name
    QStringList log;
    PositionReading reading;
    // This points to the most recently made backend, so a test can reach it, for example to call
    // settle.
    class FakeBackend* current = nullptr;
};

// FakeBackend plays nothing. It reports what its track's script says and logs each request into
// the shared Devices.
class FakeBackend : public PlaybackBackend
{
public:
    explicit FakeBackend(Devices& devices) : devices_(devices) { devices_.current = this; }
    // The pointer is cleared only if it still points to this backend. An older backend destroyed
    // after a newer one was made would otherwise erase the newer one's entry.
    ~FakeBackend() override
    {
        if (devices_.current == this)
            devices_.current = nullptr;
    }

    QString kind() const override { return script_.kind; }
    OpenOutcome open(BackendHost& host) override
    {
        // The script is keyed by the last path segment, so "/music/2.x" uses the script named
        // "2.x".
        name_ = host.currentPath().section(QLatin1Char('/'), -1);
        script_ = devices_.scripts[name_];
        devices_.log << QStringLiteral("open ") + name_;
        host.display().setTitle(host.entryTitle());
        OpenOutcome outcome;
        // A refused file fails and has no timeline. Length and total are both the script's length,
        // because slider units are milliseconds.
        outcome.failed = script_.refused;
        outcome.timeline = !script_.refused;
        outcome.length = script_.length;
        outcome.totalMs = script_.length;
        return outcome;
    }
    PlayStart play(BackendHost& host) override
    {
        // A refused track never reaches the log's "play" line.
        if (script_.refused)
            return refusePlay(host);
        devices_.log << QStringLiteral("play ") + name_;
        // Keeping the host makes ready() false until settle hands the outcome back.
        if (script_.startsLater)
            waiting_ = &host;
        return {true, false};
    }
    void pause(BackendHost&) override { devices_.log << QStringLiteral("pause ") + name_; }
    void close(BackendHost&) override { devices_.log << QStringLiteral("close ") + name_; }
    bool ready() const override { return waiting_ == nullptr; }
    void seek(BackendHost&, qint64 value, bool playing) override
    {
        devices_.log << QStringLiteral("seek %1 %2").arg(value).arg(playing ? "playing" : "paused");
    }
    void follow(qint64 value, bool playing) override
    {
        devices_.log
            << QStringLiteral("follow %1 %2").arg(value).arg(playing ? "playing" : "paused");
    }
    // The reading is whatever the test stored last. The argument plays no part in it.
    PositionReading read(bool) override { return devices_.reading; }
    // Without an elapsed time in the reading, the position is 0.
    qint64 positionMs() const override { return devices_.reading.elapsedMs.value_or(0); }
    qint64 lengthMs() const override { return script_.length; }
    // Each command is logged as "send <command> <parameters>", and 0 is always returned.
    long send(const QString& command, const QString& parameters) override
    {
        devices_.log << QStringLiteral("send %1 %2").arg(command, parameters);
        return 0;
    }

    // The device of a play that waited became ready, or never did.
    void settle(bool started)
    {
        // std::exchange clears the waiting host before the callback. This makes ready() true
        // again, and a second settle does nothing.
        if (BackendHost* host = std::exchange(waiting_, nullptr))
            host->playSettled(started);
    }

private:
    Devices& devices_;
    Script script_;
    QString name_;
    BackendHost* waiting_ = nullptr;
};

class FakeFactory : public BackendFactory
{
public:
    explicit FakeFactory(Devices& devices) : devices_(devices) {}
    // The argument is ignored: every backend is a FakeBackend sharing the same Devices.
    std::unique_ptr<PlaybackBackend> create(const QString&) override
    {
        return std::make_unique<FakeBackend>(devices_);
    }

private:
    Devices& devices_;
};

class TransportTest : public ::testing::Test
{
protected:
    // appState and runState outlive a single test, so the flags the transport reads are reset here
    // and again in TearDown. Each opened signal records the index that opened, in order.
    void SetUp() override
    {
        appState().Loop = false;
        runState().KaraokeMakerOpen = false;
        runState().KaraokeWindowOpen = false;
        engine_.setBackendFactory(std::make_unique<FakeFactory>(devices_));
        QObject::connect(&engine_, &PlaybackEngine::opened,
                         [this] { opened_.push_back(engine_.CurrentIndex()); });
    }
    void TearDown() override
    {
        runState().KaraokeMakerOpen = false;
        runState().KaraokeWindowOpen = false;
        appState().Loop = false;
    }

    // Entries "1.x" ... "<count>.x"; `refused` names those that cannot open.
    void entries(int count, const std::vector<int>& refused = {})
    {
        // The playlist path and the script key must agree on the last path segment, "<i>.x".
        for (int i = 1; i <= count; ++i) {
            playlist_.AddPlaylistItem(QStringLiteral("/music/%1.x").arg(i));
            devices_.scripts[QStringLiteral("%1.x").arg(i)] = Script();
        }
        for (int i : refused)
            devices_.scripts[QStringLiteral("%1.x").arg(i)].refused = true;
    }
    // Ticks once with the track heard at `value` (slider units = ms).
    void tickAt(qint64 value)
    {
        // The slider and the elapsed time take the same value, and mayEnd is set. So tickAt with
        // the display's maximum ends the track.
        devices_.reading = PositionReading();
        devices_.reading.elapsedMs = value;
        devices_.reading.slider = value;
        devices_.reading.follow = true;
        devices_.reading.mayEnd = true;
        transport_.tick();
    }

    // The declaration order matters. engine_ needs playlist_ and display_ when it is built, and
    // transport_ needs engine_. Members are destroyed in reverse, so devices_ outlives the
    // backends, whose destructors write to it.
    Devices devices_;
    Playlist playlist_;
    TrackDisplay display_;
    PlaybackEngine engine_{playlist_, display_};
    Transport transport_{engine_};
    std::vector<int> opened_;
};

TEST_F(TransportTest, CommandsOpenPlayPauseResumeAndStop)
{
    entries(3);
    // commandDone counts every command that was carried out.
    QSignalSpy done(&transport_, &Transport::commandDone);

    // Nothing chosen yet: Next starts at the first entry.
    transport_.command(Transport::Next);
    EXPECT_EQ(engine_.CurrentIndex(), 1);
    EXPECT_TRUE(engine_.isOpen());
    EXPECT_TRUE(engine_.isPlaying());
    EXPECT_EQ(playlist_.activePosition(), 1);

    transport_.command(Transport::PauseResume);
    EXPECT_FALSE(engine_.isPlaying());
    transport_.command(Transport::PauseResume);
    EXPECT_TRUE(engine_.isPlaying());

    transport_.command(Transport::Stop);
    EXPECT_FALSE(engine_.isOpen());
    EXPECT_FALSE(engine_.playbackTimer().isActive());
    // Pause with nothing open does nothing.
    transport_.command(Transport::PauseResume);

    // Play opens the current entry again.
    transport_.command(Transport::PlayCommand);
    EXPECT_TRUE(engine_.isOpen());
    EXPECT_EQ(engine_.CurrentIndex(), 1);

    // Every track opens at the engine's speed.
    EXPECT_EQ(devices_.log, (QStringList{"open 1.x", "send set speed 1000", "play 1.x", "pause 1.x",
                                         "play 1.x", "close 1.x", "close 1.x", "open 1.x",
                                         "send set speed 1000", "play 1.x"}))
        << devices_.log.join(QLatin1String(" | ")).toStdString();
    // There are six commands in all: Next, two PauseResume, Stop, the idle PauseResume and Play.
    // The idle one still signals commandDone.
    EXPECT_EQ(done.count(), 6);
    // Numbers outside 0-4 are no command.
    transport_.command(7);
    EXPECT_EQ(done.count(), 6);
}

TEST_F(TransportTest, PlayOnAnEmptyListOpensNothing)
{
    transport_.command(Transport::PlayCommand);
    EXPECT_FALSE(engine_.isOpen());
    EXPECT_TRUE(opened_.empty());
}

TEST_F(TransportTest, NextAndPreviousAtTheEndsFollowTheLoopRule)
{
    entries(3);
    // Stopping at either end of the list should request one unload of the video window. Continuing
    // should request none.
    QSignalSpy unloads(&transport_, &Transport::videoWindowUnloadRequested);
    const struct
    {
        const char* what;
        bool loop;
        int from;
        Transport::Command command;
        int index;    // CurrentIndex afterwards
        bool playing; // a track is open afterwards
    } cases[] = {
        {"next in the middle", false, 2, Transport::Next, 3, true},
        {"previous in the middle", false, 2, Transport::Previous, 1, true},
        {"next at the end, loop on", true, 3, Transport::Next, 1, true},
        {"previous at the start, loop on", true, 1, Transport::Previous, 3, true},
        {"next at the end, loop off", false, 3, Transport::Next, 3, false},
        {"previous at the start, loop off", false, 1, Transport::Previous, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        appState().Loop = c.loop;
        // Each case opens its start entry by hand, so the cases do not depend on one another's
        // order.
        engine_.setCurrentIndex(c.from);
        engine_.setCurrentPath(playlist_.fullPath(c.from));
        engine_.OpenCurrent();
        // The spy's count keeps growing across cases, so only the difference made by this case is
        // checked.
        const int unloadsBefore = static_cast<int>(unloads.count());
        transport_.command(c.command);
        EXPECT_EQ(engine_.CurrentIndex(), c.index);
        EXPECT_EQ(engine_.isOpen(), c.playing);
        // Stopping at an end takes the video window away.
        EXPECT_EQ(unloads.count() - unloadsBefore, c.playing ? 0 : 1);
    }
    // After Previous stopped before the first entry, Next starts at it again.
    appState().Loop = false;
    transport_.command(Transport::Next);
    EXPECT_EQ(engine_.CurrentIndex(), 1);
    EXPECT_TRUE(engine_.isOpen());
}

TEST_F(TransportTest, AFailedTrackIsPassedByItselfAndAllFailedStops)
{
    // A nonzero stopsAt marks a case that must end stopped, with the video window unloaded and
    // nothing open. opened lists every index that opened, in order.
    const struct
    {
        const char* what;
        int count;
        std::vector<int> refused;
        bool loop;
        std::vector<int> opened;
        int stopsAt;
    } cases[] = {
        {"one in the middle", 3, {2}, false, {1, 2, 3}, 0},
        {"two in a row", 4, {2, 3}, false, {1, 2, 3, 4}, 0},
        {"every entry, loop on: each is tried once", 3, {1, 2, 3}, true, {1, 2, 3}, 3},
        {"the last one, loop off", 2, {2}, false, {1, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty list, a clean record and fresh scripts.
        playlist_.clear();
        opened_.clear();
        devices_.scripts.clear();
        entries(c.count, c.refused);
        appState().Loop = c.loop;
        QSignalSpy unloads(&transport_, &Transport::videoWindowUnloadRequested);

        transport_.command(Transport::Next);
        // Move on from each failure; a track that opens waits for its end.
        for (int step = 0; step < 10 && unloads.count() == 0; ++step) {
            if (engine_.trackFailed()) {
                ASSERT_TRUE(WaitUntil([&] { return !engine_.trackFailed() || unloads.count() > 0; },
                                      10'000));
            } else if (engine_.isOpen()) {
                tickAt(display_.position().maximum); // this track ends
            }
        }
        EXPECT_EQ(opened_, c.opened);
        if (c.stopsAt != 0) {
            EXPECT_EQ(unloads.count(), 1);
            EXPECT_FALSE(engine_.isOpen());
        }
        // Stopping here means the next case never begins with a track open.
        transport_.command(Transport::Stop);
    }
}

TEST_F(TransportTest, ErrorsMetWhilePlayingOnAreUnattended)
{
    entries(3, {2});
    std::vector<bool> unattended;
    // The flag is recorded at each open. The first open comes from the user, the end of track 1
    // moves on by itself, and the failure of 2 moves on to 3.
    QObject::connect(&engine_, &PlaybackEngine::opened,
                     [&] { unattended.push_back(transport_.unattended()); });
    transport_.command(Transport::Next); // by the user
    tickAt(display_.position().maximum); // the end: on by itself to 2, which fails
    ASSERT_TRUE(WaitUntil([&] { return opened_.size() == 3; }, 10'000));
    EXPECT_EQ(unattended, (std::vector<bool>{false, true, true}));
    // Once entry 3 has opened, the flag reads false again.
    EXPECT_FALSE(transport_.unattended());
}

TEST_F(TransportTest, ADeviceThatNeverBecomesReadyFailsItsTrackLater)
{
    entries(2);
    // With startsLater, play waits for the device. The track is neither failed nor playing until
    // settle decides.
    devices_.scripts["1.x"].startsLater = true;
    transport_.command(Transport::Next);
    ASSERT_TRUE(devices_.current);
    EXPECT_FALSE(devices_.current->ready());
    EXPECT_FALSE(engine_.trackFailed()) << "not yet: the device may still start";

    // A device that never started fails its track at that moment, and the list then moves on to
    // entry 2 without further help.
    devices_.current->settle(false);
    EXPECT_TRUE(engine_.trackFailed());
    EXPECT_FALSE(engine_.isPlaying());
    ASSERT_TRUE(WaitUntil([&] { return opened_.size() == 2; }, 10'000));
    EXPECT_EQ(engine_.CurrentIndex(), 2);
}

TEST_F(TransportTest, AWaitOvertakenByAnotherCommandIsNoFailure)
{
    entries(2);
    devices_.scripts["1.x"].startsLater = true;
    transport_.command(Transport::Next);
    // Stop closes the track while its play is still waiting.
    transport_.command(Transport::Stop);
    // A device that still answers after the close fails nothing.
    ASSERT_TRUE(devices_.current);
    // The backend still holds its host, so settle calls back after the close. The engine must not
    // count this as a failure.
    devices_.current->settle(false);
    EXPECT_FALSE(engine_.trackFailed());
    // For 200 ms the number of opens must stay the same: nothing moves on after the late answer.
    EXPECT_TRUE(HoldsStill([&] { return static_cast<long long>(opened_.size()); }, 200));
}

TEST_F(TransportTest, TheTimerMovesTheDisplayAndEndsTheTrackAtItsEnd)
{
    entries(2);
    transport_.command(Transport::Next);
    EXPECT_EQ(display_.position().maximum, 3000);
    // At the normal rate the timer ticks every 300 ms. The slider's maximum is the script length
    // of 3000.
    EXPECT_EQ(engine_.playbackTimer().interval(), 300);

    tickAt(1200);
    EXPECT_EQ(display_.elapsedMs(), 1200);
    EXPECT_EQ(display_.position().value, 1200);
    EXPECT_EQ(opened_.size(), 1u);

    // The user holds the slider: the timer leaves it alone.
    transport_.sliderPressed();
    tickAt(1500);
    EXPECT_EQ(display_.position().value, 1200);

    // A reading that says the track ended puts the slider at its end, and
    // the list goes on.
    transport_.sliderReleased(1200);
    // This reading carries no slider value, only atEnd together with mayEnd, and that alone ends
    // track 1 and opens 2.
    devices_.reading = PositionReading();
    devices_.reading.atEnd = true;
    devices_.reading.mayEnd = true;
    transport_.tick();
    EXPECT_EQ(opened_, (std::vector<int>{1, 2}));

    // A reading that may not end the track leaves it at its end.
    devices_.reading = PositionReading();
    devices_.reading.slider = 3000;
    transport_.tick();
    EXPECT_EQ(opened_.size(), 2u);

    // The karaoke window makes the timer quicker.
    runState().KaraokeWindowOpen = true;
    // The interval is chosen on a tick, so the faster timer shows only after one runs.
    transport_.tick();
    EXPECT_EQ(engine_.playbackTimer().interval(), 50);
}

TEST_F(TransportTest, ATrackWithoutLengthNeverEndsByItself)
{
    entries(2);
    // A length of 0 makes the maximum 0. tickAt(0) is then at the end every time, yet nothing
    // moves on, even with loop on.
    devices_.scripts["1.x"].length = 0;
    appState().Loop = true;
    transport_.command(Transport::Next);
    for (int i = 0; i < 3; ++i)
        tickAt(0);
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(TransportTest, TheKaraokeMakerHoldsTheTrackAtItsEnd)
{
    entries(2);
    // While the karaoke maker is open, a tick at the end moves nothing. Once it is closed, the
    // same tick opens the next entry.
    runState().KaraokeMakerOpen = true;
    transport_.command(Transport::Next);
    tickAt(3000);
    EXPECT_EQ(opened_.size(), 1u);
    runState().KaraokeMakerOpen = false;
    tickAt(3000);
    EXPECT_EQ(opened_.size(), 2u);
}

TEST_F(TransportTest, KaraokeIsToldThePositionInTheUnitsOfItsFile)
{
    // The finder returns the track itself with the sync kind chosen per case. The follower records
    // each position it is sent.
    struct Finder : SyncFileFinder
    {
        QString kind;
        SyncFileChoice findSyncFile(const QString& track) override { return {track, kind}; }
    } finder;
    struct Follower : KaraokeFollower
    {
        std::vector<qint64> sent;
        void SendPos(qint64 position) override { sent.push_back(position); }
    } follower;
    // Both provisions are locals, so they stay in place for the whole test.
    const SeamProvision<SyncFileFinder> finding(&finder);
    const SeamProvision<KaraokeFollower> following(&follower);
    entries(1);

    const struct
    {
        const char* what;
        QString syncKind;
        bool window;
        bool maker;
        std::optional<qint64> karaoke; // the backend's own karaoke position
        std::optional<qint64> samples;
        std::vector<qint64> sent;
    } cases[] = {
        {"no karaoke window: nothing is sent", "LRC", false, false, {}, {}, {}},
        {"the slider's value", "LRC", true, false, {}, {}, {1000}},
        {"the backend's own position", "LRC", true, false, 990, {}, {990}},
        {"samples for an MP3 sync file", "MP3", true, false, {}, 44100, {44100}},
        {"the maker alone takes milliseconds", "MP3", false, true, {}, 44100, {1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        finder.kind = c.syncKind;
        follower.sent.clear();
        engine_.setCurrentIndex(1);
        engine_.setCurrentPath(playlist_.fullPath(1));
        engine_.OpenCurrent();
        engine_.Play();
        // After opening, the engine reports the sync kind that the finder gave.
        EXPECT_EQ(engine_.karaokeKind(), c.syncKind);
        runState().KaraokeWindowOpen = c.window;
        runState().KaraokeMakerOpen = c.maker;
        devices_.reading = PositionReading();
        // follow is set but mayEnd is not, so no tick here can end the track.
        devices_.reading.slider = 1000;
        devices_.reading.follow = true;
        devices_.reading.karaokePosition = c.karaoke;
        devices_.reading.samples = c.samples;
        transport_.tick();
        EXPECT_EQ(follower.sent, c.sent);
    }
}

TEST_F(TransportTest, TheSliderSeeksOnReleaseAndDragsOnlyWithTheLeftButton)
{
    entries(1);
    transport_.command(Transport::Next);
    devices_.log.clear();

    // While the slider is held, the engine stops pushing positions into it.
    transport_.sliderPressed();
    EXPECT_FALSE(engine_.positionUpdates());
    // A drag with a button other than the left one moves the thumb but sends no follow.
    transport_.sliderMoved(500, false); // another button: the thumb only
    EXPECT_EQ(display_.position().value, 500);
    transport_.sliderMoved(700, true);
    // The value 9000 is held at the maximum, so the seek goes to 3000. The release turns position
    // updates back on.
    transport_.sliderReleased(9000); // past the end: the slider holds it at the end
    EXPECT_TRUE(engine_.positionUpdates());

    transport_.command(Transport::PauseResume);
    transport_.sliderPressed();
    transport_.sliderMoved(800, true);
    transport_.sliderReleased(800);
    // follow and seek carry the playing state at that moment. After PauseResume they read
    // "paused".
    EXPECT_EQ(devices_.log, (QStringList{"follow 700 playing", "seek 3000 playing", "pause 1.x",
                                         "follow 800 paused", "seek 800 paused"}))
        << devices_.log.join(QLatin1String(" | ")).toStdString();
}

TEST_F(TransportTest, SpeedsGoToTheDeviceAndStayForTheNextTracks)
{
    entries(2);
    transport_.command(Transport::Next);
    QSignalSpy items(&transport_, &Transport::speedItemChanged);
    devices_.log.clear();

    // Slow sets 500, and Faster adds 20 to make 520. The speed items signalled are 0 for 500 and
    // -1 for 520, since 520 is not one of the three fixed speeds.
    transport_.speed(SpeedCommand::Slow);
    EXPECT_EQ(engine_.speed(), 500);
    transport_.speed(SpeedCommand::Faster);
    EXPECT_EQ(engine_.speed(), 520);
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(items.at(0).at(0).toInt(), 0);
    EXPECT_EQ(items.at(1).at(0).toInt(), -1);

    // The next track opens at the chosen speed.
    transport_.command(Transport::Next);
    EXPECT_TRUE(devices_.log.contains(QStringLiteral("send set speed 520")))
        << devices_.log.join(QLatin1String(" | ")).toStdString();

    // The video window's speed: kept and sent at once.
    transport_.setVideoSpeed(2000, 2);
    EXPECT_EQ(transport_.videoSpeed(), 2000);
    EXPECT_EQ(devices_.log.last(), QStringLiteral("send set speed 2000"));
    EXPECT_EQ(items.last().at(0).toInt(), 2);
}

TEST_F(TransportTest, LoopAndShuffleAreStoredAndReadBack)
{
    QSignalSpy loops(&transport_, &Transport::loopChanged);
    QSignalSpy shuffles(&transport_, &Transport::shuffleChanged);
    transport_.toggleLoop();
    transport_.toggleShuffle();
    EXPECT_TRUE(transport_.loop());
    EXPECT_TRUE(transport_.shuffle());
    ASSERT_EQ(loops.count(), 1);
    EXPECT_TRUE(loops.at(0).at(0).toBool());
    ASSERT_EQ(shuffles.count(), 1);

    // Clearing appState().Loop here does not change what applyStoredModes reads back.
    appState().Loop = false;
    // A second Transport over the same engine sees the modes toggled on the first one.
    Transport another(engine_);
    another.applyStoredModes();
    EXPECT_TRUE(another.loop());
    EXPECT_TRUE(another.shuffle());

    transport_.toggleLoop();
    transport_.toggleShuffle();
    another.applyStoredModes();
    EXPECT_FALSE(another.loop());
    EXPECT_FALSE(another.shuffle());
}

TEST_F(TransportTest, ShuffleDrawsFromTheWholeListAndNeverStops)
{
    entries(4);
    appState().Loop = false;
    transport_.toggleShuffle();
    // The first Next opens an entry. Each further Next must open another one within 1..4, never
    // stopping even with loop off.
    transport_.command(Transport::Next);
    for (int i = 0; i < 20; ++i) {
        transport_.command(Transport::Next);
        EXPECT_TRUE(engine_.isOpen());
        EXPECT_GE(engine_.CurrentIndex(), 1);
        EXPECT_LE(engine_.CurrentIndex(), 4);
    }
    // Shuffle is turned back off because the mode is stored beyond this Transport, as the previous
    // test shows.
    transport_.toggleShuffle();
}

} // namespace
} // namespace sonolux
