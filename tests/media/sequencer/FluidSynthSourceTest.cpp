#include "media/sequencer/FluidSynthSource.h"
#include "media/midi/MidiFile.h"
#include "media/midi/TempoMap.h"
#include "media/sequencer/SoundFontLocator.h"
#include "tests/support/fixtures/MidiFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace sonolux;
using sonolux::test::MidiWriter;

namespace {

// Silence for four beats at 120 BPM (two seconds), then one long note.
QByteArray lateNote()
{
    MidiWriter w(480, 1);
    const int conductor = w.addTrack();
    w.tempo(conductor, 0, 120);
    const int music = w.addTrack();
    w.program(music, 0, 0, 0);
    w.note(music, 480 * 4, 0, 60, 120, 480 * 4);
    return w.bytes();
}

std::unique_ptr<FluidSynthSource> makeSource(const QByteArray& bytes)
{
    const auto file = midi::MidiFile::parse(bytes);
    if (!file)
        return nullptr;
    long error = 0;
    return FluidSynthSource::create(bytes, midi::TempoMap(*file), FindSoundFont(), &error);
}

// Milliseconds of rendering until the first audible sample (-1: none).
double firstSoundMs(FluidSynthSource& source, double limitMs)
{
    std::vector<float> block(512 * 2);
    long frames = 0;
    while (frames < limitMs * 44.1) {
        const long n = source.render(block.data(), 512);
        if (n <= 0)
            return -1;
        for (long i = 0; i < n * 2; ++i)
            if (std::abs(block[i]) > 1e-3f)
                return (frames + i / 2) / 44.1;
        frames += n;
    }
    return -1;
}

} // namespace

TEST(FluidSynthSource, RendersOnSampleTimingFromTheSoughtPoint)
{
    if (FindSoundFont().isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    auto straight = makeSource(lateNote());
    ASSERT_TRUE(straight);
    EXPECT_NEAR(firstSoundMs(*straight, 3000), 2000.0, 30.0);

    // Seeking to 1.5 s leaves half a second of silence.
    auto sought = makeSource(lateNote());
    ASSERT_TRUE(sought->seek(44100 * 3 / 2));
    EXPECT_NEAR(firstSoundMs(*sought, 3000), 500.0, 30.0);

    // Twice the tempo: the note comes after one second.
    auto faster = makeSource(lateNote());
    faster->setTempoMultiplier(2.0);
    EXPECT_NEAR(firstSoundMs(*faster, 3000), 1000.0, 30.0);
}

TEST(FluidSynthSource, EndsAtTheLastEventNotSecondsLater)
{
    if (FindSoundFont().isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    auto source = makeSource(lateNote());
    ASSERT_TRUE(source);
    std::vector<float> block(512 * 2);
    long frames = 0;
    for (long n; (n = source->render(block.data(), 512)) > 0;)
        frames += n;
    // The last event (the note off) is at eight beats: four seconds.
    EXPECT_NEAR(frames / 44.1, 4000.0, 30.0);
    // After the end a seek back plays again.
    ASSERT_TRUE(source->seek(44100));
    EXPECT_NEAR(firstSoundMs(*source, 3000), 1000.0, 30.0);
}

// The decoder asks for large blocks; the end stays as close to the last
// event, also right after a seek near it (when the player still tells the
// tick from before) and at another tempo.
TEST(FluidSynthSource, LargeBlocksEndAtTheLastEventToo)
{
    if (FindSoundFont().isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    const struct
    {
        long block;
        double seekMs, tempo, expectedMs; // rendered from the seek to the end
    } cases[] = {{8192, 0, 1.0, 4000},
                 {8192, 3900, 1.0, 100},
                 {8192, 3990, 1.0, 10},
                 {8192, 0, 2.0, 2000},
                 {300, 3500, 1.0, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.block << " from " << c.seekMs << " x" << c.tempo);
        auto source = makeSource(lateNote());
        ASSERT_TRUE(source);
        source->setTempoMultiplier(c.tempo);
        if (c.seekMs > 0) {
            ASSERT_TRUE(source->seek(std::int64_t(c.seekMs * 44.1)));
        }
        std::vector<float> block(std::size_t(c.block) * 2);
        long frames = 0;
        for (long n; (n = source->render(block.data(), c.block)) > 0;)
            frames += n;
        EXPECT_NEAR(frames / 44.1, c.expectedMs, 30.0);
    }
}

// A file whose last tick lies past the range of an int (a tempo of one
// microsecond per beat keeps it five seconds long): a seek still reaches
// the end, and points before it.
TEST(FluidSynthSource, SeeksPastTwoBillionTicks)
{
    if (FindSoundFont().isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    MidiWriter w(480, 0);
    const int track = w.addTrack();
    w.tempo(track, 0, 60e6);
    for (quint32 tick = 0; tick < 2400000000u; tick += 200000000u)
        w.note(track, tick, 0, 60, 100, 1);
    w.meta(track, 2400000000u, 1, "end"); // the last event, at five seconds
    const QByteArray bytes = w.bytes();
    const auto file = midi::MidiFile::parse(bytes);
    ASSERT_TRUE(file);
    ASSERT_GT(file->lastTick(), quint32(INT_MAX));
    const midi::TempoMap map(*file);
    EXPECT_EQ(map.lengthMs(), 5000);

    // A point before the int limit plays, the end does not.
    for (const std::int64_t at : {std::int64_t(44100), std::int64_t(44100) * 5}) {
        auto source = makeSource(bytes);
        ASSERT_TRUE(source);
        ASSERT_TRUE(source->seek(at));
        std::vector<float> block(512 * 2);
        EXPECT_EQ(source->render(block.data(), 512), at == source->lengthFrames() ? 0 : 512) << at;
    }
}
