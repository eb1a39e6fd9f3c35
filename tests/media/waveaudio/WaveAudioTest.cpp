#include "media/output/OutputTap.h"
#include "media/waveaudio/FfmpegAudioSource.h"
#include "tests/media/mci/MciTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/fixtures/BadFileFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/Mp3Fixture.h"
#include "tests/support/fixtures/VideoFixture.h"
#include "tests/support/fixtures/WaveFixture.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace sonolux;
using namespace sonolux::test;

namespace {

// Plays run as fast as the machine allows.
const bool kFastSink = SelectFastSharedSink();

class WaveAudio : public ::testing::Test
{
protected:
    void TearDown() override { MciCode("close all"); }
    FixtureFolder folder;
};

} // namespace

TEST_F(WaveAudio, FormatsOpenByExtensionAndPlayToTheEnd)
{
    ASSERT_TRUE(kFastSink);
    WaveTone stereo;
    stereo.seconds = 1.5;
    WaveTone mono8;
    mono8.seconds = 1.5;
    mono8.rate = 22050;
    mono8.channels = 1;
    mono8.bits = 8;
    const struct
    {
        const char* name;
        int rate;
        int channels;
        int bits;
    } cases[] = {
        {"stereo.wav", 44100, 2, 16}, {"mono8.wav", 22050, 1, 8},  {"tone.flac", 44100, 2, 16},
        {"tone.ogg", 44100, 2, 0},    {"tone.aiff", 44100, 2, 16}, {"tone.au", 44100, 2, 16},
        {"tone.opus", 48000, 2, 0},   {"tone.m4a", 44100, 2, 0},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        QString path;
        if (name == "stereo.wav")
            path = folder.write(name, MakeWave(stereo));
        else if (name == "mono8.wav")
            path = folder.write(name, MakeWave(mono8));
        else {
            path = folder.file(name);
            ASSERT_TRUE(WriteTestAudio(path, 1.5, c.rate, c.channels)) << c.name;
        }
        SCOPED_TRACE(c.name);
        ASSERT_EQ(MciCode("open " + Quoted(path) + " alias GoMci"), 0);
        EXPECT_EQ(MciCode("set GoMci time format milliseconds"), 0);
        EXPECT_EQ(Mci("capability GoMci device type"), QStringLiteral("waveaudio"));
        EXPECT_EQ(Mci("capability GoMci has video"), QStringLiteral("false"));
        EXPECT_EQ(Mci("status GoMci ready"), QStringLiteral("true"));
        const qint64 length = MciNumber("status GoMci length");
        EXPECT_NEAR(double(length), 1500.0, 60.0);
        EXPECT_EQ(MciNumber("status GoMci samplespersec"), c.rate);
        EXPECT_EQ(MciNumber("status GoMci channels"), c.channels);
        EXPECT_EQ(MciNumber("status GoMci bitspersample"), c.bits);
        EXPECT_EQ(MciNumber("status GoMci position"), 0);
        EXPECT_EQ(MciCode("play GoMci"), 0);
        ASSERT_TRUE(WaitForStop("GoMci"));
        EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("stopped"));
        EXPECT_EQ(MciNumber("status GoMci position"), length);
        EXPECT_EQ(MciCode("close GoMci"), 0);
    }
}

TEST_F(WaveAudio, PauseResumeSeekAndPlayFromTo)
{
    WaveTone tone;
    tone.seconds = 4;
    const QString path = folder.write("long tone.wav", MakeWave(tone));
    // The engine sends file names without quotes.
    ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
    ASSERT_EQ(MciNumber("status GoMci length"), 4000);

    EXPECT_EQ(MciCode("seek GoMci to 1234"), 0);
    EXPECT_EQ(MciNumber("status GoMci position"), 1234);
    EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("stopped"));
    EXPECT_EQ(MciCode("seek GoMci to 4001"), MCIERR_OUTOFRANGE);
    EXPECT_EQ(MciCode("play GoMci from 5000"), MCIERR_OUTOFRANGE);

    ASSERT_EQ(MciCode("play GoMci from 1000"), 0);
    ASSERT_EQ(MciCode("pause GoMci"), 0);
    EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("paused"));
    // A pause takes effect with the next mix; from then on the position
    // holds still.
    OutputStage::instance().waitForRunningMix();
    const qint64 paused = MciNumber("status GoMci position");
    EXPECT_GE(paused, 1000);
    EXPECT_TRUE(HoldsStill([] { return MciNumber("status GoMci position"); }));
    EXPECT_EQ(MciNumber("status GoMci position"), paused);
    ASSERT_EQ(MciCode("resume GoMci"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    EXPECT_EQ(MciNumber("status GoMci position"), 4000);

    ASSERT_EQ(MciCode("play GoMci from 500 to 1500"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    EXPECT_EQ(MciNumber("status GoMci position"), 1500);

    EXPECT_EQ(MciCode("seek GoMci to start"), 0);
    EXPECT_EQ(MciNumber("status GoMci position"), 0);
    EXPECT_EQ(MciCode("play GoMci wait"), 0);
    EXPECT_EQ(MciNumber("status GoMci position"), 4000);
}

// The demuxer lands before the target; the samples after a seek must be
// exactly those a straight decode gives at that point.
TEST_F(WaveAudio, SeekIsSampleExactForEveryFormat)
{
    for (const char* name : {"exact.wav", "exact.flac", "exact.ogg", "exact.mp3"}) {
        SCOPED_TRACE(name);
        QString path;
        if (QByteArray(name).endsWith(".wav")) {
            WaveTone tone;
            tone.seconds = 3;
            path = folder.write(name, MakeWave(tone));
        } else {
            path = folder.file(name);
            ASSERT_TRUE(WriteTestAudio(path, 3.0));
        }
        long error = 0;
        auto straight = FfmpegAudioSource::open(path, &error);
        ASSERT_TRUE(straight);
        std::vector<float> all(3 * 44100 * 2 + 8192);
        long total = 0;
        while (true) {
            const long n = straight->render(all.data() + total * 2, 4096);
            if (n <= 0)
                break;
            total += n;
        }
        ASSERT_GT(total, 44100 * 2);
        for (std::int64_t target : {std::int64_t(0), std::int64_t(44100 + 123),
                                    std::int64_t(2 * 44100 + 999), std::int64_t(7777)}) {
            auto seeking = FfmpegAudioSource::open(path, &error);
            ASSERT_TRUE(seeking->seek(target));
            std::vector<float> got(2 * 1024);
            ASSERT_EQ(seeking->render(got.data(), 1024), 1024);
            double worst = 0;
            for (int i = 0; i < 2048; ++i)
                worst = std::max(worst, double(std::abs(got[i] - all[target * 2 + i])));
            EXPECT_LT(worst, 1e-4) << "target " << target;
        }
    }
}

// A quote in a file name must not turn the rest of the name into keywords.
TEST_F(WaveAudio, FileNamesWithQuotesOpenAsThemselves)
{
    const QString path = folder.write("x\" type \"cdaudio.wav", MakeWave(WaveTone()));
    ASSERT_EQ(MciCode("open " + Quoted(path) + " alias GoMci"), 0);
    EXPECT_EQ(Mci("capability GoMci device type"), QStringLiteral("waveaudio"));
    EXPECT_EQ(Mci("info GoMci file"), path);
}

TEST_F(WaveAudio, DamagedAndMissingFilesGiveErrors)
{
    WaveTone none;
    none.seconds = 0;
    WaveTone good;
    const QString goodPath = folder.write("good.wav", MakeWave(good));
    const struct
    {
        QString path;
        long error;
    } cases[] = {
        {WriteEmptyFile(folder.file("empty.wav")), MCIERR_INVALID_FILE},
        {folder.write("header only.wav", MakeWave(none)), MCIERR_INVALID_FILE},
        {folder.write("noise.wav", GarbageBytes(50000)), MCIERR_INVALID_FILE},
        {folder.write("noise.flac", GarbageBytes(50000, 7)), MCIERR_INVALID_FILE},
        {WriteTruncatedCopy(goodPath, folder.file("cut.wav"), 30), MCIERR_INVALID_FILE},
        {folder.file("missing.wav"), MCIERR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MciCode("open " + Quoted(c.path) + " alias GoMci"), c.error)
            << c.path.toStdString();
        EXPECT_EQ(MciCode("status GoMci mode"), MCIERR_INVALID_DEVICE_NAME);
    }
    QString text;
    EXPECT_TRUE(mciGetErrorString(MCIERR_INVALID_FILE, &text));
    EXPECT_EQ(text, mciGetErrorString(MCIERR_INVALID_FILE));
    EXPECT_FALSE(mciGetErrorString(99999, &text));
}

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Decodes the whole source; returns the interleaved stereo samples.
std::vector<float> DecodeAll(FfmpegAudioSource& source)
{
    std::vector<float> all;
    std::vector<float> block(2 * 4096);
    for (;;) {
        const long n = source.render(block.data(), 4096);
        if (n <= 0)
            break;
        all.insert(all.end(), block.begin(), block.begin() + n * 2);
    }
    return all;
}

} // namespace

// Streams whose channel count or rate changes from one frame to the next: a
// chained Ogg file (a stereo section, then a mono one at another rate) and
// an MP3 stream with mono frames after stereo ones. Every section must play,
// at the rate of the first, with sound in both output channels.
TEST_F(WaveAudio, StreamsChangingShapeMidwayPlayEverySection)
{
    const struct
    {
        const char* ext;
        int rate2;
    } cases[] = {{"ogg", 22050}, {"mp3", 44100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString ext = QString::fromLatin1(c.ext);
        const QString first = folder.file("stereo." + ext);
        const QString second = folder.file("mono." + ext);
        ASSERT_TRUE(WriteTestAudio(first, 1.0, 44100, 2));
        ASSERT_TRUE(WriteTestAudio(second, 1.0, c.rate2, 1));
        const QString chained = folder.write("chained." + ext, ReadAll(first) + ReadAll(second));

        long error = 0;
        auto source = FfmpegAudioSource::open(chained, &error);
        ASSERT_TRUE(source) << error;
        EXPECT_EQ(source->sampleRate(), 44100);
        const std::vector<float> all = DecodeAll(*source);
        const std::size_t frames = all.size() / 2;
        EXPECT_NEAR(double(frames) / 44100.0, 2.0, 0.1);
        // The mono section (the last half second) is heard on both sides.
        double left = 0, right = 0;
        for (std::size_t i = frames - 22050; i < frames; ++i) {
            left = std::max(left, double(std::abs(all[2 * i])));
            right = std::max(right, double(std::abs(all[2 * i + 1])));
        }
        EXPECT_GT(left, 0.05);
        EXPECT_GT(right, 0.05);
    }
}

namespace {

// A WAVE file as other writers leave it: no "fact" chunk with the true
// sample count, and the byte rate in the header rounded down by `factor`.
QByteArray WithRoundedByteRate(QByteArray wav, double factor)
{
    qsizetype pos = 12;
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        if (id == "fmt ") {
            const quint32 rate = qFromLittleEndian<quint32>(wav.constData() + pos + 16);
            qToLittleEndian<quint32>(quint32(rate * factor), wav.data() + pos + 16);
        } else if (id == "fact") {
            wav.replace(pos, 4, "junk");
        } else if (id == "data") {
            break;
        }
        pos += 8 + size + (size & 1);
    }
    return wav;
}

// The frame count in an MP3's Xing header replaced.
QByteArray WithXingFrames(QByteArray mp3, quint32 frames)
{
    qsizetype at = mp3.indexOf("Xing");
    if (at < 0)
        at = mp3.indexOf("Info");
    if (at < 0 || !(qFromBigEndian<quint32>(mp3.constData() + at + 4) & 1))
        return {};
    qToBigEndian<quint32>(frames, mp3.data() + at + 8);
    return mp3;
}

} // namespace

// Lengths come from the audio, not from what a header claims: a WAVE file
// cut short (its data chunk says 7.4 s, 22 ms are there), compressed WAVE
// files with a rounded byte rate, an MP3 whose Xing header counts ninety
// minutes. The length is what plays, and the position at the end is the
// length.
TEST_F(WaveAudio, LengthsComeFromTheAudioNotTheHeader)
{
    WaveTone longTone;
    longTone.seconds = 7.4;
    const QByteArray full = MakeWave(longTone);
    const QString cut = folder.write("cut short.wav", full.left(44 + 3880));

    QStringList paths{cut};
    for (const char* codec : {"adpcm_ima_wav", "adpcm_ms", "libmp3lame"}) {
        const QString made = folder.file(QStringLiteral("made %1.wav").arg(codec));
        ASSERT_TRUE(WriteTestAudio(made, 5.0, 44100, 2, QString::fromLatin1(codec))) << codec;
        paths << folder.write(QStringLiteral("rounded %1.wav").arg(codec),
                              WithRoundedByteRate(ReadAll(made), 0.98));
    }
    MpegTone vbr;
    vbr.tone.seconds = 5;
    vbr.vbr = true;
    const QString mp3 = WriteMpeg(folder.path(), "vbr.mp3", vbr);
    ASSERT_FALSE(mp3.isEmpty());
    const QByteArray wrongXing = WithXingFrames(ReadAll(mp3), 206718); // 90 minutes
    ASSERT_FALSE(wrongXing.isEmpty());
    paths << folder.write("wrong xing.mp3", wrongXing);

    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        long error = 0;
        auto source = FfmpegAudioSource::open(path, &error);
        ASSERT_TRUE(source);
        const double heardMs = DecodeAll(*source).size() / 2 * 1000.0 / source->sampleRate();

        ASSERT_EQ(MciCode("open " + Quoted(path) + " alias GoMci"), 0);
        const qint64 length = MciNumber("status GoMci length");
        EXPECT_NEAR(double(length), heardMs, 60.0);
        ASSERT_EQ(MciCode("play GoMci"), 0);
        ASSERT_TRUE(WaitForStop("GoMci"));
        EXPECT_EQ(MciNumber("status GoMci position"), length);
        EXPECT_EQ(MciCode("close GoMci"), 0);
    }
}

// Whole-number samples of one or two channels are only scaled to floats, so
// the source may promise they stay within -1..1 and the output need not look
// at them; floats, more channels and a changed rate promise nothing. Where it
// promises, loud audio decoded to the end must keep it.
TEST_F(WaveAudio, OnlyWholeNumberSamplesArePromisedWithinRange)
{
    WaveTone loudMono8;
    loudMono8.channels = 1;
    loudMono8.bits = 8;
    loudMono8.amplitude = 1.0;
    WaveTone loudStereo16;
    loudStereo16.amplitude = 1.0;
    folder.write("mono8.wav", MakeWave(loudMono8));
    folder.write("stereo16.wav", MakeWave(loudStereo16));
    ASSERT_TRUE(WriteTestAudio(folder.file("stereo.flac"), 1.0, 44100, 2));
    ASSERT_TRUE(WriteTestAudio(folder.file("float.wav"), 1.0, 44100, 2, "pcm_f32le"));
    ASSERT_TRUE(WriteTestAudio(folder.file("surround.wav"), 1.0, 44100, 6));
    ASSERT_TRUE(WriteTestAudio(folder.file("tone.ogg"), 1.0, 44100, 2));
    const struct
    {
        const char* file;
        bool promised;
        float peakAbove; // loud enough to have found an overshoot
    } cases[] = {        // one channel reaches both sides at its own level
                 {"mono8.wav", true, 0.9f},     {"stereo16.wav", true, 0.9f},
                 {"stereo.flac", true, 0.05f},  {"float.wav", false, 0.0f},
                 {"surround.wav", false, 0.0f}, {"tone.ogg", false, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        long error = 0;
        auto source = FfmpegAudioSource::open(folder.file(c.file), &error);
        ASSERT_TRUE(source) << error;
        const std::vector<float> all = DecodeAll(*source);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(source->withinUnitRange(), c.promised);
        if (c.promised) {
            const auto [low, high] = std::minmax_element(all.begin(), all.end());
            EXPECT_GE(*low, -1.0f);
            EXPECT_LE(*high, 1.0f);
            EXPECT_GT(*high, c.peakAbove);
        }
    }
}

namespace {

// `from` re-encoded by the ffmpeg program into the format of `to`'s extension.
bool ConvertWithFfmpeg(const QString& from, const QString& to)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                  QStringLiteral("-y"), QStringLiteral("-i"), from, to});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

// The loudest sample of each side of the final mix.
class PeakTap : public OutputTap
{
public:
    void consume(const float* interleavedStereo, int frames, int) override
    {
        float left = left_.load(), right = right_.load();
        for (int i = 0; i < frames; ++i) {
            left = std::max(left, std::abs(interleavedStereo[2 * i]));
            right = std::max(right, std::abs(interleavedStereo[2 * i + 1]));
        }
        left_.store(left);
        right_.store(right);
    }
    float left() const { return left_.load(); }
    float right() const { return right_.load(); }

private:
    std::atomic<float> left_{0}, right_{0};
};

} // namespace

// A file of one channel is heard at its own level on both sides, whatever
// holds it and whatever rate it has; the mix would otherwise take it for a
// centre speaker, 3 dB down on each side.
TEST_F(WaveAudio, MonoPlaysAtItsOwnLevelOnBothSides)
{
    WaveTone mono;
    mono.channels = 1;
    mono.seconds = 1.0;
    WaveTone mono8 = mono;
    mono8.bits = 8;
    WaveTone mono22k = mono;
    mono22k.rate = 22050;
    const QString source = folder.write("mono source.wav", MakeWave(mono));
    const QString source22k = folder.write("mono source 22k.wav", MakeWave(mono22k));
    const struct
    {
        const char* name;
        QString from; // encoded with ffmpeg from this file; empty: written here
        WaveTone tone;
        double tolerance; // lossy codecs move the peak a little
    } cases[] = {
        {"mono16.wav", {}, mono, 0.02},    {"mono8.wav", {}, mono8, 0.02},
        {"mono.flac", source, mono, 0.02}, {"mono 22k.ogg", source22k, mono22k, 0.08},
        {"mono.mp3", {}, mono, 0.08},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QString::fromLatin1(c.name));
        if (path.endsWith(QLatin1String(".mp3"))) {
            MpegTone mpeg;
            mpeg.tone = c.tone;
            ASSERT_EQ(WriteMpeg(folder.path(), QString::fromLatin1(c.name), mpeg), path);
        } else if (c.from.isEmpty()) {
            folder.write(QString::fromLatin1(c.name), MakeWave(c.tone));
        } else {
            ASSERT_TRUE(ConvertWithFfmpeg(c.from, path));
        }
        PeakTap tap;
        ASSERT_TRUE(OutputStage::instance().addTap(&tap));
        ASSERT_EQ(MciCode("open " + Quoted(path) + " alias GoMci"), 0);
        ASSERT_EQ(MciCode("play GoMci"), 0);
        ASSERT_TRUE(WaitForStop("GoMci"));
        EXPECT_EQ(MciCode("close GoMci"), 0);
        // Every frame the sink took has passed the tap once the next mix runs.
        OutputStage::instance().waitForRunningMix();
        OutputStage::instance().removeTap(&tap);
        EXPECT_NEAR(tap.left(), c.tone.amplitude, c.tone.amplitude * c.tolerance);
        EXPECT_NEAR(tap.right(), c.tone.amplitude, c.tone.amplitude * c.tolerance);
    }
}
