#include "media/output/DecoderStream.h"
#include "media/output/NullSink.h"
#include "media/output/OutputStage.h"
#include "tests/media/output/TestSources.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace sonolux;
using namespace sonolux::test;

namespace {

std::unique_ptr<OutputStage> FastStage()
{
    return std::make_unique<OutputStage>(FastNullSink());
}

// A paced sink whose blocks the test asks for, one at a time; it holds
// `heldBlocks` blocks ahead of what is heard.
class HandDrivenSink : public AudioSink
{
public:
    static constexpr int kBlock = 1024;
    explicit HandDrivenSink(int heldBlocks = 1) : held_(heldBlocks) {}
    bool open(int wantedRate, AudioRenderer*, QString*) override
    {
        rate_ = wantedRate;
        return true;
    }
    void start() override {}
    void stop() override {}
    int sampleRate() const override { return rate_; }
    int latencyFrames() const override { return held_ * kBlock; }
    bool paced() const override { return true; }
    QString name() const override { return QStringLiteral("hand"); }

private:
    int held_;
    int rate_ = 44100;
};

std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The left channel of a recording, with trailing silence removed.
std::vector<float> LeftChannel(const std::vector<float>& interleaved)
{
    std::vector<float> left;
    for (std::size_t i = 0; i < interleaved.size(); i += 2)
        left.push_back(interleaved[i]);
    return left;
}

} // namespace

TEST(DecoderStream, PlaysEveryFrameOnceAndInOrderToTheEnd)
{
    auto stage = FastStage();
    RecordingTap tap;
    stage->addTap(&tap);
    const std::int64_t length = 100000; // not a multiple of any block size
    DecoderStream stream(std::make_unique<CountingSource>(length), *stage);
    EXPECT_TRUE(stream.paused());
    EXPECT_EQ(stream.position(), 0);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.finished(); }));
    stage->removeTap(&tap);

    EXPECT_EQ(stream.position(), length);
    const auto left = LeftChannel(tap.samples());
    ASSERT_GE(left.size(), std::size_t(length));
    for (std::int64_t n = 0; n < length; ++n)
        ASSERT_EQ(left[std::size_t(n)], CountingSource::valueOf(n)) << "frame " << n;
    for (std::size_t n = std::size_t(length); n < left.size(); ++n)
        ASSERT_EQ(left[n], 0.0f);
}

TEST(DecoderStream, SeekWhilePausedIsReportedAtOnceAndPlaysFromThere)
{
    auto stage = FastStage();
    std::atomic<std::int64_t> decoded{0};
    DecoderStream stream(std::make_unique<CountingSource>(200000, 44100, -1, &decoded), *stage);
    // The ring holds the start by now; the seek must drop it.
    ASSERT_TRUE(WaitUntil([&] { return decoded.load() >= 4096; }));
    stream.seek(123457);
    EXPECT_EQ(stream.position(), 123457);
    EXPECT_FALSE(stream.finished());

    RecordingTap tap;
    stage->addTap(&tap);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.finished(); }));
    stage->removeTap(&tap);
    const auto left = LeftChannel(tap.samples());
    ASSERT_GE(left.size(), std::size_t(200000 - 123457));
    for (std::int64_t n = 0; n < 200000 - 123457; ++n)
        ASSERT_EQ(left[std::size_t(n)], CountingSource::valueOf(123457 + n)) << "frame " << n;
    EXPECT_EQ(stream.position(), 200000);
}

TEST(DecoderStream, SeekOutsideTheStreamIsClamped)
{
    auto stage = FastStage();
    DecoderStream stream(std::make_unique<CountingSource>(5000), *stage);
    stream.seek(-20);
    EXPECT_EQ(stream.position(), 0);
    stream.seek(999999);
    EXPECT_EQ(stream.position(), 5000);
    ASSERT_TRUE(WaitUntil([&] { return stream.finished(); }));
    // Seeking back after the end plays again.
    stream.seek(1000);
    EXPECT_FALSE(stream.finished());
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.finished(); }));
    EXPECT_EQ(stream.position(), 5000);
}

TEST(DecoderStream, AFastSinkThatSleptWhileNothingPlayedWakesForPlay)
{
    // The whole stream is decoded while paused, so its decoder has nothing
    // left to announce: only the play request can wake the sink.
    auto stage = FastStage();
    std::atomic<std::int64_t> decoded{0};
    DecoderStream stream(std::make_unique<CountingSource>(3000, 44100, -1, &decoded), *stage);
    ASSERT_TRUE(WaitUntil([&] { return decoded.load() >= 3000; }));
    RecordingTap tap;
    stage->addTap(&tap);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.finished(); }, 10000));
    stage->removeTap(&tap);
    const auto left = LeftChannel(tap.samples());
    ASSERT_GE(left.size(), std::size_t(3000));
    for (std::int64_t n = 0; n < 3000; ++n)
        ASSERT_EQ(left[std::size_t(n)], CountingSource::valueOf(n)) << "frame " << n;
}

TEST(DecoderStream, PauseFreezesThePositionAndResumeGoesOn)
{
    OutputStage stage(RealTimeNullSink());
    DecoderStream stream(std::make_unique<CountingSource>(44100 * 60), stage);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.position() > 4410; }));
    stream.pause();
    stage.waitForRunningMix();
    const auto frozen = stream.position();
    // The device plays on (silence) for a tenth of a second.
    ASSERT_TRUE(WaitForOutputFrames(stage, 4410));
    EXPECT_EQ(stream.position(), frozen);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.position() > frozen + 4410; }));
    EXPECT_FALSE(stream.finished());
}

TEST(DecoderStream, SeekWhilePlayingJumpsAndGoesOnFromThere)
{
    OutputStage stage(RealTimeNullSink());
    DecoderStream stream(std::make_unique<CountingSource>(44100 * 60), stage);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.position() > 4410; }));
    // From each seek on, the position goes no further than the device took:
    // it plays on from the target, never from the old place.
    for (const std::int64_t target : {std::int64_t(44100 * 40), std::int64_t(1000)}) {
        SCOPED_TRACE(target);
        const auto renderedAtSeek = std::int64_t(stage.framesRendered());
        stream.seek(target);
        EXPECT_EQ(stream.position(), target);
        ASSERT_TRUE(WaitUntil([&] { return stream.position() > target + 4410; }));
        const auto heard = stream.position();
        EXPECT_LE(heard - target, std::int64_t(stage.framesRendered()) - renderedAtSeek);
    }
}

TEST(DecoderStream, PositionIsWhatIsHeardNotWhatWasDecoded)
{
    OutputStage stage(RealTimeNullSink());
    DecoderStream stream(std::make_unique<CountingSource>(44100 * 60), stage);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.position() > 22050; }));
    // The decoder runs a ring ahead of the device; the position must not:
    // it moves on with the clock through what the device holds, never past
    // it, and never back.
    std::int64_t before = 0;
    for (int poll = 0; poll < 20; ++poll) {
        const auto heard = stream.position();
        const auto rendered = std::int64_t(stage.framesRendered());
        EXPECT_LE(heard, rendered);
        EXPECT_GE(heard, before);
        before = heard;
        WaitForOutputFrames(stage, 300);
    }
}

// The device plays a block from its callback on, frame j at j output frames
// (latency = one block here). Sound that play() starts must be heard one
// latency after play() was called, so the first frame goes that far into
// the first block, and the position stays put until it is heard; a pause
// leaves the position at every frame handed over, and a resume starts the
// same way. Bounds come from clock readings around the calls, so a slow
// machine widens them and never fails the test.
TEST(DecoderStream, PlayStartsOneLatencyLaterWhereverTheBlockFalls)
{
    constexpr int kBlock = HandDrivenSink::kBlock;
    OutputStage stage(std::make_unique<HandDrivenSink>());
    const double rate = stage.sampleRate();
    std::atomic<std::int64_t> decoded{0};
    DecoderStream stream(std::make_unique<CountingSource>(44100 * 10, 44100, -1, &decoded), stage);
    ASSERT_TRUE(WaitUntil([&] { return decoded.load() >= 8 * kBlock; }));
    auto framesOf = [&](std::int64_t ns) { return double(ns) * rate / 1e9; };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<float> blocks(4 * kBlock);
        const std::int64_t start = stream.position();
        const std::int64_t a = NowNs();
        stream.play();
        const std::int64_t b = NowNs();
        stage.renderAudio(blocks.data(), kBlock);
        const std::int64_t c = NowNs();
        const std::int64_t heardNow = stream.position();
        const std::int64_t e = NowNs();
        int rendered = kBlock;
        if (std::all_of(blocks.begin(), blocks.begin() + 2 * kBlock,
                        [](float v) { return v == 0; })) {
            // Asked for within a frame of the callback: the sound begins with
            // the next block, one block later on the device's clock.
            const std::int64_t blockNs = std::int64_t(kBlock * 1e9 / rate);
            ASSERT_TRUE(WaitUntil([&] { return NowNs() - c > blockNs; }));
            stage.renderAudio(blocks.data() + 2 * kBlock, kBlock);
            rendered += kBlock;
        }
        stream.pause();
        stage.waitForRunningMix();
        const std::int64_t handed = stream.position() - start;
        ASSERT_GT(handed, 0);
        const std::int64_t lead = rendered - handed;
        // play() fell in [a, b], the first callback in [b, c]: the lead is at
        // least what is left of a latency after that callback.
        EXPECT_GE(double(lead), framesOf(a - c) + kBlock - 1);
        EXPECT_LE(lead, kBlock);
        for (std::int64_t j = 0; j < rendered; ++j) {
            const float expected = j < lead ? 0.0f : CountingSource::valueOf(start + j - lead);
            ASSERT_EQ(blocks[std::size_t(2 * j)], expected) << "frame " << j;
        }
        // Not heard before the lead has passed on the clock.
        EXPECT_GE(heardNow, start);
        EXPECT_LE(double(heardNow - start), std::max(0.0, framesOf(e - b) - double(lead)) + 1);
    }
}

// A busy machine wakes the device's thread late; the device's clock goes
// on. Blocks handed over late, on their due times, must give the position
// of the sound the device plays by its clock, through everything it holds,
// not the position of the moment the thread got to run.
TEST(DecoderStream, ThePositionKeepsTheDevicesClockWhenItsThreadRunsLate)
{
    constexpr int kBlock = HandDrivenSink::kBlock;
    constexpr int kHeld = 4;
    OutputStage stage(std::make_unique<HandDrivenSink>(kHeld));
    const double rate = stage.sampleRate();
    const auto blockNs = std::int64_t(kBlock * 1e9 / rate);
    std::atomic<std::int64_t> decoded{0};
    DecoderStream stream(std::make_unique<CountingSource>(44100 * 10, 44100, -1, &decoded), stage);
    ASSERT_TRUE(WaitUntil([&] { return decoded.load() >= 12 * kBlock; }));
    const std::int64_t a = NowNs();
    stream.play();
    const std::int64_t b = NowNs();
    // The thread wakes seven blocks late and catches up on the due times.
    ASSERT_TRUE(WaitUntil([&] { return NowNs() > b + 7 * blockNs; }));
    std::vector<float> block(2 * kBlock);
    for (int k = 0; k < 8; ++k)
        stage.renderAudio(block.data(), kBlock, b + k * blockNs);
    const std::int64_t e = NowNs();
    const std::int64_t heard = stream.position();
    const std::int64_t f = NowNs();
    // The sound began one latency after play(), in [a, b]; what the device
    // holds is at least the last six blocks.
    const double latency = kHeld * kBlock;
    const double earliest = std::min(double(e - b) * rate / 1e9 - latency, 6.0 * kBlock);
    const double latest = double(f - a) * rate / 1e9 - latency;
    EXPECT_GE(double(heard), earliest - 1);
    EXPECT_LE(double(heard), latest + 1);
    EXPECT_GT(heard, kBlock); // heard for over two blocks by the clock
}

// The device drops the audio before a seek at its next block; the new audio
// must be ready by then to be heard one latency after the request, so the
// decoder keeps room for it in its ring.
TEST(DecoderStream, AfterASeekTheNextBlockAlreadyCarriesTheNewAudio)
{
    constexpr int kBlock = HandDrivenSink::kBlock;
    OutputStage stage(std::make_unique<HandDrivenSink>());
    const double rate = stage.sampleRate();
    const auto blockNs = std::int64_t(kBlock * 1e9 / rate);
    std::atomic<std::int64_t> decoded{0};
    DecoderStream stream(std::make_unique<CountingSource>(44100 * 60, 44100, -1, &decoded), stage);
    ASSERT_TRUE(WaitUntil([&] { return decoded.load() >= 16 * kBlock; }));
    stream.play();
    std::vector<float> block(2 * kBlock);
    stage.renderAudio(block.data(), kBlock);
    // The ring is as full as the decoder keeps it.
    std::int64_t settled = decoded.load();
    ASSERT_TRUE(WaitUntil([&] {
        const std::int64_t now = decoded.load();
        const bool still = now == settled;
        settled = now;
        return still;
    }));
    constexpr std::int64_t kTarget = 44100 * 30;
    const std::int64_t a = NowNs();
    stream.seek(kTarget);
    ASSERT_TRUE(WaitUntil([&] { return decoded.load() > settled; }));
    // The next block falls half a block after the request.
    stage.renderAudio(block.data(), kBlock, a + blockNs / 2);
    int first = kBlock;
    for (int j = 0; j < kBlock; ++j) {
        if (block[std::size_t(2 * j)] != 0.0f) {
            first = j;
            break;
        }
    }
    ASSERT_LT(first, kBlock) << "the block after the seek carries none of the new audio";
    EXPECT_LE(first, kBlock / 2 + 1);
    for (int j = first; j < kBlock; ++j)
        ASSERT_EQ(block[std::size_t(2 * j)], CountingSource::valueOf(kTarget + j - first))
            << "frame " << j;
}

namespace {

// Frames in pieces of at most `piece`, as libmpg123 gives them (a frame of
// MPEG audio at a time): the ring's write position then falls anywhere, also
// just before the ring's end.
class PiecewiseSource : public CountingSource
{
public:
    PiecewiseSource(long piece, std::atomic<std::int64_t>* decoded)
        : CountingSource(44100 * 600, 44100, -1, decoded), piece_(piece)
    {}
    long render(float* out, long maxFrames) override
    {
        return CountingSource::render(out, std::min(maxFrames, piece_));
    }

private:
    long piece_;
};

} // namespace

// Wherever the decoder's free room wraps round the end of its ring, the
// block after a seek holds the new audio from its first frame to its last,
// with no gap: the room kept for it is filled before the decoder waits. The
// decoder keeps its ring of 65536 frames full to within 8192; played blocks
// move where it stops writing, and after seven the room kept free starts
// 536 frames before the end.
TEST(DecoderStream, AfterASeekTheNewAudioFillsTheBlockWhereverTheRingWraps)
{
    constexpr int kBlock = HandDrivenSink::kBlock;
    constexpr std::int64_t kRing = 65536, kKeptFree = 8192;
    for (int blocks : {4, 5, 6, 7}) {
        SCOPED_TRACE(blocks);
        OutputStage stage(std::make_unique<HandDrivenSink>());
        std::atomic<std::int64_t> decoded{0};
        DecoderStream stream(std::make_unique<PiecewiseSource>(1000, &decoded), stage);
        stream.play();
        std::vector<float> block(2 * kBlock);
        const std::int64_t played = std::int64_t(blocks) * kBlock;
        ASSERT_TRUE(WaitUntil([&] { return decoded.load() > kRing - kKeptFree; }));
        // Blocks due a second ahead: the sound asked for long ago plays at once.
        for (int b = 0; b < blocks; ++b)
            stage.renderAudio(block.data(), kBlock, NowNs() + 1000000000);
        ASSERT_TRUE(WaitUntil([&] { return decoded.load() - played > kRing - kKeptFree; }));
        const std::int64_t before = decoded.load();
        constexpr std::int64_t kTarget = 44100 * 30;
        stream.seek(kTarget);
        // A chunk of the new audio is in (the pieces before the last one
        // decoded are in the ring) before the device's next block.
        ASSERT_TRUE(WaitUntil([&] { return decoded.load() - before >= 4096; }))
            << "the decoder waits with " << decoded.load() - before << " frames of the new audio";
        stage.renderAudio(block.data(), kBlock, NowNs() + 1000000000);
        for (int j = 0; j < kBlock; ++j)
            ASSERT_EQ(block[std::size_t(2 * j)], CountingSource::valueOf(kTarget + j))
                << "frame " << j;
    }
}

TEST(DecoderStream, ConvertsTheRateAndKeepsPositionsInSourceFrames)
{
    auto stage = FastStage();
    RecordingTap tap;
    stage->addTap(&tap);
    DecoderStream stream(std::make_unique<SineSource>(441.0, 0.5f, 22050), *stage);
    EXPECT_EQ(stream.sourceRate(), 22050);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.position() >= 22050; }));
    stream.pause();
    stage->removeTap(&tap);
    // A block that began as it paused may end in silence.
    const auto samples = TrimSilence(tap.samples());
    const auto outFrames = std::int64_t(samples.size() / 2);
    // Twice as many output frames as source frames heard, give or take the
    // converter's delay and the last block.
    EXPECT_NEAR(double(outFrames), 2.0 * double(stream.position()), 4096.0);
    float peak = 0;
    for (std::size_t i = 8192; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    EXPECT_NEAR(peak, 0.5f, 0.03f);
}

TEST(DecoderStream, ADecodingErrorEndsTheStreamWithItsText)
{
    auto stage = FastStage();
    DecoderStream stream(std::make_unique<CountingSource>(100000, 44100, 30000), *stage);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.finished(); }));
    EXPECT_EQ(stream.error(), QStringLiteral("broken on purpose"));
    EXPECT_GE(stream.position(), 30000);
    EXPECT_LT(stream.position(), 100000);
}

TEST(DecoderStream, StreamsAtDifferentRatesAddUpInTheMix)
{
    auto stage = FastStage();
    RecordingTap tap;
    stage->addTap(&tap);
    DecoderStream a(std::make_unique<ConstantSource>(0.25f, -0.25f), *stage);
    DecoderStream b(std::make_unique<ConstantSource>(0.5f, -0.5f, 48000), *stage);
    a.play();
    b.play();
    ASSERT_TRUE(WaitUntil([&] { return a.position() > 44100 && b.position() > 48000; }));
    stage->removeTap(&tap);
    // Either stream alone gives 0.25 or 0.5; a long stretch at 0.75 (past
    // the converter's start) is the two added up, frame by frame.
    const auto samples = tap.samples();
    std::size_t run = 0;
    std::size_t longest = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        const bool mixed =
            std::fabs(samples[i] - 0.75f) < 0.01f && std::fabs(samples[i + 1] + 0.75f) < 0.01f;
        run = mixed ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GT(longest, std::size_t(22050)) << "frames where both streams were heard together";
}

TEST(DecoderStream, StreamsDestroyedWhilePlayingLeaveTheStageFree)
{
    OutputStage stage(RealTimeNullSink());
    for (int round = 0; round < 20; ++round) {
        auto a = std::make_unique<DecoderStream>(std::make_unique<SineSource>(200, 0.3f), stage);
        auto b =
            std::make_unique<DecoderStream>(std::make_unique<SineSource>(300, 0.3f, 48000), stage);
        a->play();
        b->play();
        // Destroyed at varying points of the mix: at once, or after a block.
        if (round % 2) {
            ASSERT_TRUE(WaitUntil([&] { return a->position() > 0; }));
        }
        a.reset();
        b.reset();
    }
    // Forty streams came and went on a stage of sixteen slots: each one left
    // its slot, and the stage still mixes.
    ExtremesTap tap;
    stage.addTap(&tap);
    DecoderStream after(std::make_unique<ConstantSource>(0.5f, -0.5f), stage);
    EXPECT_TRUE(after.error().isEmpty()) << after.error().toStdString();
    after.play();
    ASSERT_TRUE(WaitUntil([&] { return after.position() > 4410; }));
    stage.removeTap(&tap);
    EXPECT_FLOAT_EQ(tap.highest(), 0.5f);
}
