/*
 * Exercises Mp3Library's open, info, play, seek, position, close and priority calls on MPEG files
 * made from synthetic tones by external encoders, and compares playback with a full decode through
 * Mp3Source. The info text has six comma-separated fields: channel mode, rate, MPEG version,
 * layer, kbit/s and total samples. The position text is "milliseconds,samples". The files are
 * encoded once per program run by the Mp3Files singleton, and every test skips when the encoders
 * are missing. Playback goes into an OutputStage, and a RecordingTap captures what was mixed.
 */
#include "media/mp3/Mp3Library.h"
#include "media/mp3/Mp3Source.h"
#include "media/output/DecoderStream.h"
#include "media/output/OutputStage.h"
#include "tests/media/output/TestSources.h"
#include "tests/support/TestOutput.h"
#include "tests/support/fixtures/BadFileFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/Mp3Fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace sonolux;
using namespace sonolux::test;

namespace {

// Keeps the encoding settings next to the written file, so a test can compute expected lengths
// from the tone.
struct Made
{
    MpegTone mpeg;
    QString path;
};

// Encoded once for the whole program: the encoders take a moment.
class Mp3Files
{
public:
    // A function-local static, built on first use and then shared by every test; its folder stays
    // until the program exits.
    static Mp3Files& get()
    {
        static Mp3Files files;
        return files;
    }
    // at() throws on a key that was never added instead of inserting an empty entry.
    const Made& operator[](const std::string& key) const { return made_.at(key); }
    QString folder() const { return folder_.path(); }
    // Filled by WriteMpeg when encoding fails; SetUp asserts that it is empty.
    QString error;

private:
    Mp3Files()
    {
        auto add = [&](const std::string& key, MpegTone mpeg, const char* name) {
            Made m{mpeg, WriteMpeg(folder_.path(), QString::fromLatin1(name), mpeg, &error)};
            made_[key] = m;
        };
        MpegTone cbr;
        // The first, second, fourth and fifth fields are the rate, the channel count, the length
        // in seconds and the tone's frequency; the tests below rely on the rate and the seconds.
        cbr.tone = {44100, 2, 16, 3.0, 440.0, 0.5};
        add("cbr", cbr, "cbr.mp3");
        MpegTone vbr;
        vbr.tone = {44100, 2, 16, 4.0, 1000.0, 0.5};
        vbr.vbr = true;
        add("vbr", vbr, "vbr.mp3");
        MpegTone mono;
        mono.tone = {22050, 1, 16, 2.0, 300.0, 0.5};
        mono.bitrateKbps = 64;
        add("mono", mono, "mono 22k.mp3");
        MpegTone mp2;
        mp2.tone = {48000, 2, 16, 2.0, 440.0, 0.5};
        mp2.layer = 2;
        mp2.bitrateKbps = 192;
        add("mp2", mp2, "layer2.mp2");
    }
    FixtureFolder folder_;
    std::map<std::string, Made> made_;
};

class Mp3LibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!MpegEncodersAvailable())
            GTEST_SKIP() << "lame or ffmpeg missing";
        ASSERT_TRUE(Mp3Files::get().error.isEmpty()) << Mp3Files::get().error.toStdString();
    }
    // Returns the sample count, the second field of the position text.
    static qint64 Samples(const QString& positionText)
    {
        return positionText.section(QLatin1Char(','), 1, 1).toLongLong();
    }
    OutputStage stage{FastNullSink()};
    Mp3Library lib{stage};
};

// Decodes a whole file as the reference. The buffer holds 4096 frames of two floats each, render
// returns frames, and the loop stops at 0 or less. If the file fails to open, the result is empty.
std::vector<float> DecodeAll(const QString& path)
{
    QString error;
    auto source = Mp3Source::open(path, &error);
    std::vector<float> all;
    if (!source)
        return all;
    std::vector<float> buffer(2 * 4096);
    for (long n; (n = source->render(buffer.data(), 4096)) > 0;)
        all.insert(all.end(), buffer.begin(), buffer.begin() + 2 * n);
    return all;
}

} // namespace

TEST_F(Mp3LibraryTest, InfoDescribesEachKindOfFile)
{
    struct Case
    {
        const char* key;
        const char* mode;
        int rate, version, layer;
        int minKbps, maxKbps;
        qint64 exactSamples; // -1: within a frame or two of the tone's length
    };
    const Case cases[] = {
        {"cbr", "Joint Stereo", 44100, 1, 3, 128, 128, 3 * 44100},
        {"vbr", "Joint Stereo", 44100, 1, 3, 24, 260, 4 * 44100},
        {"mono", "Mono", 22050, 2, 3, 64, 64, 2 * 22050},
        {"mp2", "Stereo", 48000, 1, 2, 192, 192, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(lib.openmp3(Mp3Files::get()[c.key].path), 1);
        QString info;
        ASSERT_EQ(lib.infomp3(info), 1);
        const QStringList f = info.split(QLatin1Char(','));
        ASSERT_EQ(f.size(), 6) << info.toStdString();
        // Only the mp2 file's channel mode is left unchecked.
        if (std::string(c.key) != "mp2") {
            EXPECT_EQ(f[0], QString::fromLatin1(c.mode));
        }
        EXPECT_EQ(f[1].toInt(), c.rate);
        EXPECT_EQ(f[2].toInt(), c.version);
        EXPECT_EQ(f[3].toInt(), c.layer);
        EXPECT_GE(f[4].toInt(), c.minKbps);
        EXPECT_LE(f[4].toInt(), c.maxKbps);
        const qint64 tone = qint64(Mp3Files::get()[c.key].mpeg.tone.seconds * c.rate);
        if (c.exactSamples >= 0)
            EXPECT_EQ(f[5].toLongLong(), c.exactSamples);
        else
            EXPECT_NEAR(double(f[5].toLongLong()), double(tone), 2 * 1152.0);
    }
}

TEST_F(Mp3LibraryTest, PlaysToTheEndAndReportsPositionsInSamples)
{
    ASSERT_EQ(lib.openmp3(Mp3Files::get()["mono"].path), 1);
    qint32 stream = 0;
    QString position;
    ASSERT_EQ(lib.positionmp3(stream, position), 1);
    // Before playing, the position reads "0,0".
    EXPECT_EQ(position, QStringLiteral("0,0"));
    ASSERT_EQ(lib.playmp3(stream), 1);
    EXPECT_NE(stream, 0);
    ASSERT_TRUE(WaitUntil([&] { return lib.finished(); }));
    lib.positionmp3(stream, position);
    EXPECT_EQ(Samples(position), 2 * 22050);
    // 44100 samples at 22050 Hz are 2000 ms, the file's full 2 s.
    EXPECT_EQ(position.section(QLatin1Char(','), 0, 0).toInt(), 2000);

    // Play after the end starts again from the beginning.
    ASSERT_EQ(lib.playmp3(stream), 1);
    ASSERT_TRUE(WaitUntil([&] { return lib.finished(); }));
    ASSERT_EQ(lib.closemp3(stream), 1);
    // closemp3 zeroes the caller's stream number.
    EXPECT_EQ(stream, 0);
    EXPECT_FALSE(lib.isOpen());
}

TEST(Mp3LibraryRealTime, PlayPausesAndResumes)
{
    if (!MpegEncodersAvailable())
        GTEST_SKIP() << "lame or ffmpeg missing";
    OutputStage stage(RealTimeNullSink());
    Mp3Library lib(stage);
    ASSERT_EQ(lib.openmp3(Mp3Files::get()["cbr"].path), 1);
    qint32 stream = 0;
    QString text;
    auto samples = [&] {
        lib.positionmp3(stream, text);
        return text.section(QLatin1Char(','), 1, 1).toLongLong();
    };
    ASSERT_EQ(lib.playmp3(stream), 1);
    ASSERT_TRUE(WaitUntil([&] { return samples() > 4410; }));
    EXPECT_TRUE(lib.isPlaying());
    // Calling playmp3 again while playing pauses, and a third call resumes.
    ASSERT_EQ(lib.playmp3(stream), 1); // pause
    EXPECT_FALSE(lib.isPlaying());
    stage.waitForRunningMix();
    const auto frozen = samples();
    ASSERT_TRUE(WaitForOutputFrames(stage, 4410)); // the device plays on, silent
    EXPECT_EQ(samples(), frozen);
    ASSERT_EQ(lib.playmp3(stream), 1); // resume
    ASSERT_TRUE(WaitUntil([&] { return samples() > frozen + 4410; }));
    // Staying below the 3 s total shows that resuming continued from the frozen point instead of
    // finishing.
    EXPECT_LT(samples(), 3 * 44100);
}

TEST_F(Mp3LibraryTest, SeeksAreSampleExactInConstantAndVariableBitRateFiles)
{
    for (const char* key : {"cbr", "vbr"}) {
        SCOPED_TRACE(key);
        const QString path = Mp3Files::get()[key].path;
        const std::vector<float> reference = DecodeAll(path);
        // Over 200000 floats means over 100000 stereo frames, so the target lies inside the file.
        ASSERT_GT(reference.size(), 2u * 100000);

        ASSERT_EQ(lib.openmp3(path), 1);
        // With Layer III frames of 1152 samples, 86 frames end at 99072, so 100003 lies 931
        // samples into a frame.
        const qint32 target = 100003; // mid-frame, well inside the file
        ASSERT_EQ(lib.seekmp3(target, 0), 1);
        qint32 stream = 0;
        QString text;
        lib.positionmp3(stream, text);
        EXPECT_EQ(Samples(text), target);

        RecordingTap tap;
        stage.addTap(&tap);
        ASSERT_EQ(lib.playmp3(stream), 1);
        ASSERT_TRUE(WaitUntil([&] { return lib.finished(); }));
        stage.removeTap(&tap);
        const auto heard = tap.samples();
        // The reference is interleaved stereo, so skipping the target removes 2 × 100003 floats.
        const std::size_t expected = reference.size() - 2 * std::size_t(target);
        ASSERT_GE(heard.size(), expected);
        // The decoder's filter bank starts afresh after a seek, so the first
        // few hundred samples differ by rounding; a sample off in position
        // would differ by up to 0.07 on this 1 kHz tone (0.012 on 440 Hz).
        float worst = 0, worstAfterSettling = 0;
        for (std::size_t i = 0; i < expected; ++i) {
            const float d = std::fabs(heard[i] - reference[2 * std::size_t(target) + i]);
            worst = std::max(worst, d);
            // 2 × 2304 floats are 2304 frames, two Layer III frames, skipped before the strict
            // 1e-5 bound applies.
            if (i >= 2 * 2304)
                worstAfterSettling = std::max(worstAfterSettling, d);
        }
        EXPECT_LT(worst, 0.005f);
        EXPECT_LT(worstAfterSettling, 1e-5f);
        lib.positionmp3(stream, text);
        // After a seek and play to the end, the final position equals the file's total frames.
        EXPECT_EQ(Samples(text), qint64(reference.size() / 2));
    }
}

TEST_F(Mp3LibraryTest, SeekBeyondTheEndEndsTheTrack)
{
    ASSERT_EQ(lib.openmp3(Mp3Files::get()["cbr"].path), 1);
    // 10 s is past the 3 s file; the seek succeeds and leaves the track finished.
    ASSERT_EQ(lib.seekmp3(10 * 44100, 0), 1);
    EXPECT_TRUE(lib.finished());
    // A negative target fails and leaves a readable error text.
    EXPECT_EQ(lib.seekmp3(-5, 0), 0);
    QString error;
    lib.erreurmp3(error);
    EXPECT_FALSE(error.isEmpty());
}

namespace {

// An ID3v2.2 tag (three-letter frame names), as old taggers wrote it.
QByteArray Id3v22Tag(const QByteArray& title)
{
    // The frame is "TT2", a 3-byte size of title length + 1, a text-encoding byte of 0, then the
    // title.
    QByteArray frames = "TT2" + QByteArray(1, 0) + QByteArray(1, 0) +
                        QByteArray(1, char(title.size() + 1)) + QByteArray(1, 0) + title;
    frames += QByteArray(32, '\0'); // padding
    const int size = int(frames.size());
    QByteArray tag("ID3\x02\x00\x00", 6);
    // The tag size is written as four 7-bit bytes, high to low; with "Stray", 6 + 1 + 5 + 32 = 44
    // gives 0, 0, 0, 44.
    for (int shift : {21, 14, 7, 0})
        tag += char((size >> shift) & 0x7F);
    return tag + frames;
}

// Stray bytes that look like two MPEG 1 Layer I frames at 448 kbit/s.
QByteArray LayerOneLookalikes()
{
    // Each copy is 484 bytes, a four-byte header followed by zeros; three odd bytes follow the
    // pair.
    QByteArray frame("\xFF\xFF\xE0\x00", 4);
    frame += QByteArray(484 - 4, '\0');
    return frame + frame + QByteArray("\x00\x17\x00", 3);
}

} // namespace

// Stray bytes between the tag and the audio must not be taken for the
// stream: the file reads as the MPEG 2 Layer III it holds, not as a few
// milliseconds of Layer I noise.
TEST_F(Mp3LibraryTest, StrayBytesAfterATagAreNotTakenForTheStream)
{
    FixtureFolder folder;
    QFile mono(Mp3Files::get()["mono"].path);
    ASSERT_TRUE(mono.open(QIODevice::ReadOnly));
    const QByteArray audio = mono.readAll();
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"tag then stray bytes.mp3", Id3v22Tag("Stray") + LayerOneLookalikes() + audio},
        {"stray bytes alone.mp3", LayerOneLookalikes() + audio},
        {"two tags.mp3", Id3v22Tag("One") + Id3v22Tag("Two") + audio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(lib.openmp3(folder.write(QString::fromLatin1(c.name), c.bytes)), 1);
        QString info;
        ASSERT_EQ(lib.infomp3(info), 1);
        // Every case must read as the plain mono file: MPEG 2 Layer III at 64 kbit/s with 2 s ×
        // 22050 = 44100 samples.
        EXPECT_EQ(info, QStringLiteral("Mono,22050,2,3,64,44100")) << info.toStdString();
    }
    // A file with no run of agreeing frames is refused, to be played by
    // another decoder.
    EXPECT_EQ(lib.openmp3(folder.write("lookalikes only.mp3",
                                       Id3v22Tag("x") + LayerOneLookalikes().repeated(3))),
              0);
}

TEST_F(Mp3LibraryTest, DamagedAndMissingFilesFailWithAText)
{
    FixtureFolder folder;
    const QString good = Mp3Files::get()["cbr"].path;
    struct Case
    {
        QString path;
        const char* expectedWords;
    };
    const Case cases[] = {
        {folder.file("missing.mp3"), "not found"},
        {WriteEmptyFile(folder.file("empty.mp3")), "empty"},
        {folder.write("garbage.mp3", GarbageBytes(20000, 3)), "MPEG"},
        {WriteTruncatedCopy(good, folder.file("header-only.mp3"), 3), "MPEG"},
        {folder.path(), "not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(lib.openmp3(c.path), 0);
        QString error;
        lib.erreurmp3(error);
        EXPECT_TRUE(error.contains(QLatin1String(c.expectedWords))) << error.toStdString();
        EXPECT_FALSE(lib.isOpen());
    }
}

TEST_F(Mp3LibraryTest, CutOffAndCorruptedFilesPlayWhatTheyHoldWithoutHanging)
{
    FixtureFolder folder;
    const QString good = Mp3Files::get()["vbr"].path;
    // The VBR file is truncated to its first 20000 bytes, while the noisy copy keeps its length
    // but is damaged.
    const QString cut = WriteTruncatedCopy(good, folder.file("cut.mp3"), 20000);
    const QString noisy = WriteCorruptedCopy(good, folder.file("noisy.mp3"), 15000, 4000);
    for (const QString& path : {cut, noisy}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(lib.openmp3(path), 1);
        QString info;
        lib.infomp3(info);
        const qint64 total = info.section(QLatin1Char(','), 5, 5).toLongLong();
        // Damaged files still report a positive total, and play must reach finished instead of
        // hanging.
        EXPECT_GT(total, 0);
        qint32 stream = 0;
        ASSERT_EQ(lib.playmp3(stream), 1);
        ASSERT_TRUE(WaitUntil([&] { return lib.finished(); }));
        lib.closemp3(stream);
    }
}

TEST_F(Mp3LibraryTest, RoutinesWithoutAnOpenFile)
{
    qint32 stream = 0;
    QString text;
    EXPECT_EQ(lib.playmp3(stream), 0);
    EXPECT_EQ(lib.seekmp3(0, 0), 0);
    EXPECT_EQ(lib.positionmp3(stream, text), 0);
    // With no open file, the position text is still well formed.
    EXPECT_EQ(text, QStringLiteral("0,0"));
    EXPECT_EQ(lib.infomp3(text), 0);
    // The info text still reports a rate of 44100, so a caller dividing by it never divides by
    // zero.
    EXPECT_EQ(text.section(QLatin1Char(','), 1, 1).toInt(), 44100); // never a zero rate
    stream = 7;
    // Closing without an open file succeeds and zeroes the stream number.
    EXPECT_EQ(lib.closemp3(stream), 1);
    EXPECT_EQ(stream, 0);
}

TEST_F(Mp3LibraryTest, PrioritiesAreCheckedAndMapped)
{
    qint32 unused = 0;
    EXPECT_EQ(lib.initmp3(0, 3 - 2, 1 - 2, 0, 0), 1);
    // Priorities from -2 to 2 are accepted; 3 and -3 are refused with 0.
    EXPECT_EQ(lib.changemp3priority(-2, 2, 0, unused), 1);
    EXPECT_EQ(lib.changemp3priority(3, 0, 0, unused), 0);
    EXPECT_EQ(lib.changemp3priority(0, -3, 0, unused), 0);
    // The mapping goes to nice values: -2 becomes 19, 0 stays 0 and 2 becomes -10.
    EXPECT_EQ(Mp3Library::NiceForPriority(-2), 19);
    EXPECT_EQ(Mp3Library::NiceForPriority(0), 0);
    EXPECT_EQ(Mp3Library::NiceForPriority(2), -10);
    // A lowered decoder still plays.
    ASSERT_EQ(lib.openmp3(Mp3Files::get()["mono"].path), 1);
    qint32 stream = 0;
    lib.playmp3(stream);
    EXPECT_TRUE(WaitUntil([&] { return lib.finished(); }));
}
