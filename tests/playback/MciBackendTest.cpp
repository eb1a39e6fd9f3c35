// The MCI backend's wait for a device that is not ready yet: the play
// starts from the event loop once the device says so, a close or a pause
// calls it off, and a device that never becomes ready fails the play after
// the bound. A scripted waveaudio driver stands in for the real one.
#include "playback/MciBackend.h"
#include "core/TextTable.h"
#include "media/mci/MciApi.h"
#include "media/mci/MciDeviceTable.h"
#include "media/mci/MciErrors.h"
#include "playback/BackendHost.h"
#include "playback/MciChannel.h"
#include "playback/ModPlugPort.h"
#include "playback/TrackDisplay.h"
#include "playback/VideoWindowPort.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace sonolux {
namespace {

using namespace sonolux::test;

// What the scripted device was asked and whether it says it is ready.
struct DeviceState
{
    bool ready = false;
    int plays = 0;
};

class SlowDevice : public MciDevice
{
public:
    explicit SlowDevice(DeviceState& state) : state_(state) {}
    QString deviceType() const override { return QStringLiteral("waveaudio"); }
    long open(const QString&, bool) override { return MCI_NO_ERROR; }
    long play(const MciPlayRequest&) override
    {
        ++state_.plays;
        playing_ = true;
        return MCI_NO_ERROR;
    }
    long pause() override
    {
        playing_ = false;
        return MCI_NO_ERROR;
    }
    long resume() override { return MCI_NO_ERROR; }
    long stop() override
    {
        playing_ = false;
        return MCI_NO_ERROR;
    }
    long seek(MciSeekKind, qint64) override { return MCI_NO_ERROR; }
    bool isPlaying() const override { return playing_; }

protected:
    qint64 positionMs() const override { return 0; }
    qint64 lengthMs() const override { return 2000; }
    bool ready() const override { return state_.ready; }
    QString mode() const override { return playing_ ? "playing" : "stopped"; }

private:
    DeviceState& state_;
    bool playing_ = false;
};

class RecordingHost : public BackendHost
{
public:
    QString path;
    TrackDisplay display_;
    std::unique_ptr<ModPlugPort> plug = CreateModPlugPort();
    std::unique_ptr<SoundToolsPort> tools = CreateSoundToolsPort();
    std::vector<bool> settled;
    VideoWindowPort* window = nullptr;
    int speed_ = 1000;

    QString currentPath() const override { return path; }
    QString shortPath() const override { return path; }
    QString entryTitle() const override { return QStringLiteral("slow"); }
    TrackDisplay& display() override { return display_; }
    VideoWindowPort* videoWindow() const override { return window; }
    ModPlugPort& modPlug() override { return *plug; }
    SoundToolsPort& soundTools() override { return *tools; }
    int speed() const override { return speed_; }
    void reportLibraryError(const QString&) override {}
    void unloadCdInformation() override {}
    void playSettled(bool started) override { settled.push_back(started); }
};

class MciBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MciDevices().registerDriver(QStringLiteral("mciwave.drv"), [this](const QString&) {
            return std::make_unique<SlowDevice>(state_);
        });
        host_.path = folder_.write(QStringLiteral("slow.wav"), QByteArray(64, '\0'));
    }
    void TearDown() override { MciChannel::closeAll(); }

    // Opens and plays on a backend with the given bound for "ready".
    std::unique_ptr<MciBackend> started(int readyTimeoutMs = MciBackend::kReadyTimeoutMs)
    {
        auto backend = std::make_unique<MciBackend>(MciBackend::Plain, readyTimeoutMs);
        const OpenOutcome opened = backend->open(host_);
        EXPECT_FALSE(opened.failed);
        EXPECT_EQ(opened.length, 2000);
        const PlayStart start = backend->play(host_);
        EXPECT_TRUE(start.playing);
        EXPECT_FALSE(start.failed);
        return backend;
    }
    long long plays() const { return state_.plays; }

    FixtureFolder folder_;
    DeviceState state_;
    RecordingHost host_;
};

TEST_F(MciBackendTest, AReadyDeviceStartsAtOnce)
{
    state_.ready = true;
    const auto backend = started();
    EXPECT_EQ(state_.plays, 1);
    EXPECT_TRUE(backend->ready());
    EXPECT_TRUE(host_.settled.empty());
}

TEST_F(MciBackendTest, APlayWaitsForTheDeviceWithoutHoldingTheCaller)
{
    const auto backend = started();
    EXPECT_EQ(state_.plays, 0);
    EXPECT_FALSE(backend->ready());

    state_.ready = true;
    ASSERT_TRUE(WaitUntil([&] { return state_.plays == 1; }));
    EXPECT_TRUE(backend->ready());
    EXPECT_EQ(host_.settled, std::vector<bool>{true});
}

TEST_F(MciBackendTest, ACloseOrAPauseCallsTheWaitOff)
{
    for (const bool byClose : {true, false}) {
        SCOPED_TRACE(byClose ? "close" : "pause");
        state_ = DeviceState();
        host_.settled.clear();
        const auto backend = started();
        if (byClose)
            backend->close(host_);
        else
            backend->pause(host_);
        EXPECT_TRUE(backend->ready());
        state_.ready = true;
        EXPECT_TRUE(HoldsStill([this] { return plays(); }, 300));
        EXPECT_EQ(state_.plays, 0);
        EXPECT_TRUE(host_.settled.empty());
        MciChannel::closeAll();
    }
}

TEST_F(MciBackendTest, ADeviceThatNeverBecomesReadyFailsThePlayAfterTheBound)
{
    const auto backend = started(200);
    ASSERT_TRUE(WaitUntil([&] { return !host_.settled.empty(); }));
    EXPECT_EQ(host_.settled, std::vector<bool>{false});
    EXPECT_EQ(state_.plays, 0);
    EXPECT_TRUE(backend->ready());
}

// A picture device: it remembers how each play was asked for, and a play
// can end as the user would end it on the device's full screen window.
struct PictureDeviceState
{
    std::vector<MciPlayRequest> plays;
    bool playing = false;
    bool paused = false;
    bool fullScreen = false; // the last play was full screen
    bool leftByUser = false;
    int pauses = 0;
    std::vector<long> speedsSet; // "set speed" since the last play
    qint64 lengthMs = 5000;
    bool ready = true;
    quint64 ownWindow = 0; // what "status window handle" answers
};

class PictureDevice : public MciDevice
{
public:
    PictureDevice(PictureDeviceState& state, QString type) : state_(state), type_(std::move(type))
    {}
    QString deviceType() const override { return type_; }
    long open(const QString&, bool) override { return MCI_NO_ERROR; }
    long play(const MciPlayRequest& request) override
    {
        state_.plays.push_back(request);
        state_.playing = true;
        state_.paused = false;
        state_.fullScreen = request.fullscreen;
        state_.leftByUser = false;
        state_.speedsSet.clear();
        return MCI_NO_ERROR;
    }
    long setSpeed(long speed) override
    {
        state_.speedsSet.push_back(speed);
        return MCI_NO_ERROR;
    }
    long pause() override
    {
        ++state_.pauses;
        state_.paused = state_.playing;
        state_.playing = false;
        return MCI_NO_ERROR;
    }
    long resume() override { return MCI_NO_ERROR; }
    long stop() override
    {
        state_.playing = state_.paused = false;
        return MCI_NO_ERROR;
    }
    long seek(MciSeekKind, qint64) override
    {
        state_.playing = state_.paused = false;
        return MCI_NO_ERROR;
    }
    long capability(MciCapabilityItem item, QString* answer) override
    {
        if (item == MciCapabilityItem::HasVideo) {
            *answer = boolText(true);
            return MCI_NO_ERROR;
        }
        return MciDevice::capability(item, answer);
    }
    bool isPlaying() const override { return state_.playing; }
    // A paused full screen play can still be left by the user.
    bool playUnderway() const override
    {
        return state_.playing || (state_.paused && state_.fullScreen);
    }
    int playEndNotification() const override
    {
        return state_.leftByUser ? MCI_NOTIFY_ABORTED : MCI_NOTIFY_SUCCESSFUL;
    }

protected:
    qint64 positionMs() const override { return 700; }
    qint64 lengthMs() const override { return state_.lengthMs; }
    bool ready() const override { return state_.ready; }
    QString mode() const override
    {
        return state_.playing  ? QStringLiteral("playing")
               : state_.paused ? QStringLiteral("paused")
                               : QStringLiteral("stopped");
    }
    long statusItem(MciStatusItem item, std::optional<int> track, QString* answer) override
    {
        if (item == MciStatusItem::WindowHandle) {
            *answer = QString::number(state_.ownWindow);
            return MCI_NO_ERROR;
        }
        return MciDevice::statusItem(item, track, answer);
    }

private:
    PictureDeviceState& state_;
    QString type_;
};

// A video window that goes full screen when told, and leaves it when the
// device says the user left.
struct FullScreenWindow : VideoWindowPort
{
    int flag = 0;
    int placed = 0;
    int hidden = 0;
    int left = 0;
    bool isVideoWindowVisible() const override { return placed > 0; }
    void setVideoCaption(const QString&) override {}
    bool placeVideo() override { return ++placed > 0; }
    void hideVideo() override { ++hidden; }
    void unloadVideo() override {}
    void setSlideshow(bool) override {}
    int fullScreenFlag() const override { return flag; }
    void setVideoSliderValue(qint64) override {}
    void fullScreenLeft() override
    {
        ++left;
        flag = 0;
    }
};

class MciBackendVideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* driver : {"mciavi.drv", "mciaap.drv"}) {
            const QString type = QString::fromLatin1(driver) == QLatin1String("mciaap.drv")
                                     ? QStringLiteral("animation")
                                     : QStringLiteral("digitalvideo");
            MciDevices().registerDriver(QString::fromLatin1(driver), [this, type](const QString&) {
                return std::make_unique<PictureDevice>(state_, type);
            });
        }
        host_.window = &window_;
    }
    void TearDown() override { MciChannel::closeAll(); }

    std::unique_ptr<MciBackend> playing(const char* name)
    {
        host_.path = folder_.write(QString::fromLatin1(name), QByteArray(64, '\0'));
        auto backend = std::make_unique<MciBackend>();
        EXPECT_FALSE(backend->open(host_).failed);
        EXPECT_EQ(backend->kind(), QStringLiteral("video"));
        EXPECT_TRUE(backend->play(host_).playing);
        return backend;
    }
    // The device's play ends by itself: at its end, or by the user.
    void endPlay(bool byUser)
    {
        state_.leftByUser = byUser;
        state_.playing = false;
    }
    // The user leaves full screen while the play is paused: the device
    // stays paused, with the picture in the window.
    void leaveWhilePaused()
    {
        state_.leftByUser = true;
        state_.fullScreen = false;
    }

    FixtureFolder folder_;
    PictureDeviceState state_;
    FullScreenWindow window_;
    RecordingHost host_;
};

TEST_F(MciBackendVideoTest, LeavingFullScreenOnTheDeviceGoesOnInTheWindow)
{
    window_.flag = 1;
    const auto backend = playing("clip.avi");
    ASSERT_EQ(state_.plays.size(), 1u);
    EXPECT_TRUE(state_.plays[0].fullscreen);

    endPlay(true);
    ASSERT_TRUE(WaitUntil([&] { return window_.left == 1; }));
    ASSERT_EQ(state_.plays.size(), 2u);
    EXPECT_FALSE(state_.plays[1].fullscreen) << "plays on in the window";
    EXPECT_FALSE(state_.plays[1].from) << "from where the device stopped";
    // The play in the window is not watched: its end tells the window nothing.
    endPlay(true);
    EXPECT_TRUE(HoldsStill([&] { return window_.left; }, 300));
}

TEST_F(MciBackendVideoTest, OnlyTheUserLeavingEndsFullScreen)
{
    const struct
    {
        const char* what;
        std::function<void(MciBackend&)> act;
        bool fullScreenAgain; // the act plays again, full screen
    } cases[] = {
        {"the end of the clip", [this](MciBackend&) { endPlay(false); }, false},
        {"a pause", [this](MciBackend& b) { b.pause(host_); }, false},
        {"a close",
         [this](MciBackend& b) {
             b.close(host_);
             MciChannel::closeAll();
         },
         false},
        {"a seek while playing", [this](MciBackend& b) { b.seek(host_, 1500, true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state_ = PictureDeviceState();
        window_ = FullScreenWindow();
        window_.flag = 1;
        auto backend = playing("clip.avi");
        c.act(*backend);
        EXPECT_TRUE(HoldsStill([&] { return window_.left; }, 300));
        EXPECT_EQ(window_.left, 0);
        EXPECT_EQ(window_.flag, 1);
        if (c.fullScreenAgain) {
            ASSERT_EQ(state_.plays.size(), 2u);
            EXPECT_TRUE(state_.plays[1].fullscreen);
            EXPECT_EQ(state_.plays[1].from, 1500);
            // ... and that play is watched in its turn.
            endPlay(true);
            EXPECT_TRUE(WaitUntil([&] { return window_.left == 1; }));
        }
        MciChannel::closeAll();
    }
}

// Paused in full screen, the user may still leave it on the device: the
// window is told, and nothing plays until the user resumes. A paused seek
// keeps full screen and the watch.
TEST_F(MciBackendVideoTest, LeavingFullScreenWhilePausedTellsTheWindowAndStaysPaused)
{
    const struct
    {
        const char* what;
        std::function<void(MciBackend&)> act;
        std::optional<qint64> movedTo;
    } cases[] = {
        {"paused", [](MciBackend&) {}, std::nullopt},
        {"paused, then the slider released", [this](MciBackend& b) { b.seek(host_, 1500, false); },
         1500},
        {"paused, then the slider dragged", [](MciBackend& b) { b.follow(1800, false); }, 1800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state_ = PictureDeviceState();
        window_ = FullScreenWindow();
        window_.flag = 1;
        auto backend = playing("clip.avi");
        backend->pause(host_);
        c.act(*backend);
        EXPECT_TRUE(state_.paused);
        EXPECT_TRUE(state_.fullScreen);
        const std::size_t plays = state_.plays.size();
        ASSERT_EQ(plays, c.movedTo ? 2u : 1u);
        if (c.movedTo) {
            EXPECT_TRUE(state_.plays[1].fullscreen);
            EXPECT_EQ(state_.plays[1].from, c.movedTo);
        }
        EXPECT_TRUE(HoldsStill([&] { return window_.left; }, 200));
        EXPECT_EQ(window_.left, 0);

        leaveWhilePaused();
        ASSERT_TRUE(WaitUntil([&] { return window_.left == 1; }));
        EXPECT_EQ(window_.flag, 0);
        EXPECT_TRUE(HoldsStill([&] { return state_.plays.size(); }, 200));
        EXPECT_EQ(state_.plays.size(), plays) << "stays paused";
        EXPECT_TRUE(state_.paused);
        MciChannel::closeAll();
    }
}

// An animation plays in the device's own window, never in the video window
// (not even when that one is set to full screen): the play waits for the
// device, goes at the speeds the device can show (nothing at the others),
// and the device's window is then shown framed, resizable and on top.
TEST_F(MciBackendVideoTest, AnimationsPlayInTheirOwnWindowOnTopAtTheirSpeeds)
{
    const struct
    {
        int speed;
        int fullScreen;
        int plays;
        bool slow, fast;
    } cases[] = {
        {1000, 0, 1, false, false}, {0, 0, 1, false, false},    {500, 0, 1, true, false},
        {200, 0, 1, true, false},   {2000, 0, 1, false, true},  {3000, 0, 1, false, true},
        {750, 0, 0, false, false},  {1500, 0, 0, false, false}, {500, 1, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " full screen " << c.fullScreen);
        QWindow own;
        own.create();
        state_ = PictureDeviceState();
        state_.ownWindow = quint64(own.winId());
        window_ = FullScreenWindow();
        window_.flag = c.fullScreen;
        host_.speed_ = c.speed;
        const auto backend = playing("anim.flc");
        EXPECT_EQ(window_.placed, 0);
        EXPECT_EQ(window_.hidden, 1);
        ASSERT_EQ(int(state_.plays.size()), c.plays);
        if (c.plays) {
            EXPECT_EQ(state_.plays[0].slow, c.slow);
            EXPECT_EQ(state_.plays[0].fast, c.fast);
            EXPECT_FALSE(state_.plays[0].fullscreen);
            // A speed beyond the one the play names is set after it.
            const bool named = c.speed == 0 || c.speed == 500 || c.speed == 1000 || c.speed == 2000;
            EXPECT_EQ(state_.speedsSet, named ? std::vector<long>{} : std::vector<long>{c.speed});
        }
        // Shown even when the speed plays nothing, as a still frame.
        EXPECT_TRUE(own.isVisible());
        EXPECT_EQ(own.windowState(), Qt::WindowNoState);
        const Qt::WindowFlags flags = own.flags();
        EXPECT_EQ(own.type(), Qt::Dialog);
        EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
        EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        if (c.fullScreen) {
            // Not watched as a full screen play: its end is no news.
            endPlay(true);
            EXPECT_TRUE(HoldsStill([&] { return window_.left + int(state_.plays.size()); }, 300));
            EXPECT_EQ(window_.left, 0);
        }
        MciChannel::closeAll();
    }
}

// The device's window is shown only once the device is ready and has been
// told to play; an animation without a length plays nothing and its window
// stays as it was.
TEST_F(MciBackendVideoTest, AnAnimationsWindowComesWithThePlayAndNotForAnEmptyOne)
{
    {
        QWindow own;
        own.create();
        state_.ownWindow = quint64(own.winId());
        state_.ready = false;
        const auto backend = playing("anim.flc");
        EXPECT_TRUE(state_.plays.empty());
        EXPECT_FALSE(own.isVisible());
        state_.ready = true;
        ASSERT_TRUE(WaitUntil([&] { return own.isVisible(); }));
        EXPECT_EQ(state_.plays.size(), 1u);
        EXPECT_TRUE(own.flags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(host_.settled, std::vector<bool>{true});
        MciChannel::closeAll();
    }

    QWindow own;
    own.create();
    state_ = PictureDeviceState();
    state_.ownWindow = quint64(own.winId());
    state_.lengthMs = 0;
    window_ = FullScreenWindow();
    host_.path = folder_.write(QStringLiteral("empty.flc"), QByteArray(64, '\0'));
    MciBackend backend;
    ASSERT_FALSE(backend.open(host_).failed);
    const QString before = host_.display().caption();
    EXPECT_FALSE(backend.play(host_).playing);
    EXPECT_EQ(host_.display().caption(), before + LoadText(Text::ErrorPrefix));
    EXPECT_EQ(window_.hidden, 1);
    EXPECT_EQ(window_.placed, 0);
    EXPECT_TRUE(HoldsStill([&] { return int(state_.plays.size()) + int(own.isVisible()); }, 300));
    EXPECT_TRUE(state_.plays.empty());
    EXPECT_FALSE(own.isVisible());
    EXPECT_FALSE(own.flags().testFlag(Qt::WindowStaysOnTopHint));
    MciChannel::closeAll();
}

// A playing animation moved with the slider goes on at its speed: the play
// from there names "slow" or "fast" as the first play did, and a speed
// between them is set again.
TEST_F(MciBackendVideoTest, AnAnimationKeepsItsSpeedWhenMoved)
{
    const struct
    {
        int speed;
        bool slow, fast;
        std::vector<long> setAfter;
    } cases[] = {
        {1000, false, false, {}},  {500, true, false, {}},     {2000, false, true, {}},
        {480, true, false, {480}}, {740, false, false, {740}}, {2020, false, true, {2020}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        QWindow own;
        own.create();
        state_ = PictureDeviceState();
        state_.ownWindow = quint64(own.winId());
        window_ = FullScreenWindow();
        host_.speed_ = c.speed;
        const auto backend = playing("anim.flc");
        const std::size_t before = state_.plays.size();
        backend->seek(host_, 1500, true);
        ASSERT_EQ(state_.plays.size(), before + 1);
        const MciPlayRequest& moved = state_.plays.back();
        EXPECT_EQ(moved.from, 1500);
        EXPECT_EQ(moved.slow, c.slow);
        EXPECT_EQ(moved.fast, c.fast);
        EXPECT_FALSE(moved.fullscreen);
        EXPECT_EQ(state_.speedsSet, c.setAfter);
        MciChannel::closeAll();
    }
    host_.speed_ = 1000;
}

} // namespace
} // namespace sonolux
