// The MCI backend's wait for a device that is not ready yet: the play
// starts from the event loop once the device says so, a close or a pause
// calls it off, and a device that never becomes ready fails the play after
// the bound. A scripted waveaudio driver stands in for the real one.
#include "playback/MciBackend.h"
#include "media/mci/MciApi.h"
#include "media/mci/MciDeviceTable.h"
#include "media/mci/MciErrors.h"
#include "playback/BackendHost.h"
#include "playback/MciChannel.h"
#include "playback/ModPlugPort.h"
#include "playback/TrackDisplay.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"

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

    QString currentPath() const override { return path; }
    QString shortPath() const override { return path; }
    QString entryTitle() const override { return QStringLiteral("slow"); }
    TrackDisplay& display() override { return display_; }
    VideoWindowPort* videoWindow() const override { return nullptr; }
    ModPlugPort& modPlug() override { return *plug; }
    SoundToolsPort& soundTools() override { return *tools; }
    int speed() const override { return 1000; }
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

} // namespace
} // namespace sonolux
