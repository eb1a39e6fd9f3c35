#include "media/output/DecoderStream.h"
#include "media/output/NullSink.h"
#include "media/output/OutputStage.h"
#include "tests/media/output/TestSources.h"

#include <gtest/gtest.h>

#include <QThread>

using namespace sonolux;
using namespace sonolux::test;

namespace {

std::unique_ptr<OutputStage> FastStage()
{
    return std::make_unique<OutputStage>(std::make_unique<NullSink>(NullSink::Pace::Fast));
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
    ASSERT_TRUE(WaitFor([&] { return stream.finished(); }));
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
    DecoderStream stream(std::make_unique<CountingSource>(200000), *stage);
    QThread::msleep(30); // let the ring fill with the start, which must be dropped
    stream.seek(123457);
    EXPECT_EQ(stream.position(), 123457);
    EXPECT_FALSE(stream.finished());

    RecordingTap tap;
    stage->addTap(&tap);
    stream.play();
    ASSERT_TRUE(WaitFor([&] { return stream.finished(); }));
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
    ASSERT_TRUE(WaitFor([&] { return stream.finished(); }));
    // Seeking back after the end plays again.
    stream.seek(1000);
    EXPECT_FALSE(stream.finished());
    stream.play();
    ASSERT_TRUE(WaitFor([&] { return stream.finished(); }));
    EXPECT_EQ(stream.position(), 5000);
}

TEST(DecoderStream, PauseFreezesThePositionAndResumeGoesOn)
{
    OutputStage stage(std::make_unique<NullSink>(NullSink::Pace::RealTime));
    DecoderStream stream(std::make_unique<CountingSource>(44100 * 60), stage);
    stream.play();
    ASSERT_TRUE(WaitFor([&] { return stream.position() > 4410; }));
    stream.pause();
    QThread::msleep(80); // a device buffer or two
    const auto frozen = stream.position();
    QThread::msleep(150);
    EXPECT_EQ(stream.position(), frozen);
    stream.play();
    ASSERT_TRUE(WaitFor([&] { return stream.position() > frozen + 4410; }));
    EXPECT_FALSE(stream.finished());
}

TEST(DecoderStream, SeekWhilePlayingJumpsAndGoesOnFromThere)
{
    OutputStage stage(std::make_unique<NullSink>(NullSink::Pace::RealTime));
    DecoderStream stream(std::make_unique<CountingSource>(44100 * 60), stage);
    stream.play();
    ASSERT_TRUE(WaitFor([&] { return stream.position() > 4410; }));
    const std::int64_t target = 44100 * 40;
    stream.seek(target);
    EXPECT_EQ(stream.position(), target);
    ASSERT_TRUE(WaitFor([&] { return stream.position() > target + 4410; }));
    EXPECT_LT(stream.position(), target + 44100 * 5); // never back near the old place
    stream.seek(1000);                                // and backwards
    ASSERT_TRUE(WaitFor([&] { return stream.position() > 1000 + 4410; }));
    EXPECT_LT(stream.position(), 44100 * 5);
}

TEST(DecoderStream, PositionIsWhatIsHeardNotWhatWasDecoded)
{
    OutputStage stage(std::make_unique<NullSink>(NullSink::Pace::RealTime));
    DecoderStream stream(std::make_unique<CountingSource>(44100 * 60), stage);
    stream.play();
    ASSERT_TRUE(WaitFor([&] { return stream.position() > 22050; }));
    // The decoder runs a ring ahead of the device; the position must not.
    const auto rendered = std::int64_t(stage.framesRendered());
    EXPECT_LE(stream.position(), rendered);
    EXPECT_LT(stream.position(), 44100 * 5);
}

TEST(DecoderStream, ConvertsTheRateAndKeepsPositionsInSourceFrames)
{
    auto stage = FastStage();
    RecordingTap tap;
    stage->addTap(&tap);
    DecoderStream stream(std::make_unique<SineSource>(441.0, 0.5f, 22050), *stage);
    EXPECT_EQ(stream.sourceRate(), 22050);
    stream.play();
    ASSERT_TRUE(WaitFor([&] { return stream.position() >= 22050; }));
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
    ASSERT_TRUE(WaitFor([&] { return stream.finished(); }));
    EXPECT_EQ(stream.error(), QStringLiteral("broken on purpose"));
    EXPECT_GE(stream.position(), 30000);
    EXPECT_LT(stream.position(), 100000);
}

TEST(DecoderStream, StreamsMixAndCanBeDestroyedWhilePlaying)
{
    OutputStage stage(std::make_unique<NullSink>(NullSink::Pace::RealTime));
    for (int round = 0; round < 20; ++round) {
        auto a = std::make_unique<DecoderStream>(std::make_unique<SineSource>(200, 0.3f), stage);
        auto b =
            std::make_unique<DecoderStream>(std::make_unique<SineSource>(300, 0.3f, 48000), stage);
        a->play();
        b->play();
        QThread::msleep(round % 4);
        a.reset();
        b.reset();
    }
    SUCCEED();
}
