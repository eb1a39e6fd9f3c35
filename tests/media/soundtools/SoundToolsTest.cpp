/*
 * Tests the sound tools built on an output stage: the VU meter's state machine and bar heights,
 * the master volume with its stage-gain fallback, and WAV recording of what the stage plays, of a
 * capture device and of the MP3 and module players. Each test wraps an OutputStage over a null
 * sink in SoundTools. It uses the fast sink for whole-file playback and the real-time one where
 * bars are watched as they change. Sound goes in through DecoderStream or the players, and the
 * test then reads back bars, volume text or the written file. The recording tests follow a fixed
 * order: waveRec, play, then waveRecEnd.
 */
#include "media/soundtools/SoundTools.h"
#include "media/modplug/ModPlugin.h"
#include "media/mp3/Mp3Library.h"
#include "media/output/DecoderStream.h"
#include "media/output/OutputStage.h"
#include "platform/Registry.h"
#include "tests/media/output/TestSources.h"
#include "tests/support/TestOutput.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/ModuleFixture.h"
#include "tests/support/fixtures/Mp3Fixture.h"
#include "tests/support/fixtures/WaveFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace sonolux;
using namespace sonolux::test;

namespace {

// Width is shared out over the bands and rounded, so Meter() gives lround(200 / 16 = 12.5) = 13;
// zero bands gives a band width of 0 rather than a division by zero. Amplification is 10 + 5 ×
// level: 10 at level 0, 25 at level 3.
VuSettings Meter(qint16 width = 200, qint16 height = 60, qint16 bands = 16, qint16 level = 0)
{
    VuSettings s;
    s.width = width;
    s.height = height;
    s.bands = bands;
    s.bandWidth = bands ? qint16(std::lround(double(width) / bands)) : 0;
    s.style = 1;
    s.effect = -1;
    s.amplification = qint16(10 + 5 * level);
    return s;
}

// Plays `source` to its end on `stage` (a fast one) while `tools` records.
void PlayThrough(OutputStage& stage, std::unique_ptr<AudioSource> source)
{
    // The stream takes the source and feeds it into the stage, where any taps or recording see it.
    DecoderStream stream(std::move(source), stage);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] { return stream.finished(); }));
}

// Compares only the first channel of each frame with that of the frame before, and counts zero as
// positive. A sine of f Hz crosses about 2f times a second, which is why the recording test
// expects 880 for 440 Hz. Fewer samples than one frame gives 0.
int ZeroCrossings(const std::vector<float>& samples, int channels)
{
    int crossings = 0;
    for (std::size_t i = std::size_t(channels); i < samples.size(); i += std::size_t(channels))
        crossings += (samples[i - std::size_t(channels)] < 0) != (samples[i] < 0);
    return crossings;
}

} // namespace

TEST(SoundToolsVu, StateMachine)
{
    OutputStage stage(FastNullSink());
    SoundTools tools(stage, SoundTools::Mixer::StageGain);
    struct Step
    {
        const char* action;
        qint16 result; // -1: no result
        qint16 state;
    };
    // State 2 is stopped, 1 is running and 3 is paused. Pause and resume do nothing while stopped,
    // a change is refused until a start, and a change while paused is accepted and keeps the
    // pause.
    const Step steps[] = {
        {"status", -1, 2},   {"change", 0, 2},  {"pause", -1, 2},  {"resume", -1, 2},
        {"bad-start", 0, 2}, {"start", 1, 1},   {"pause", -1, 3},  {"pause", -1, 3},
        {"change", 1, 3},    {"resume", -1, 1}, {"resume", -1, 1}, {"bad-change", 0, 1},
        {"change", 1, 1},    {"stop", -1, 2},   {"stop", -1, 2},   {"start", 1, 1},
    };
    for (const auto& step : steps) {
        const std::string a = step.action;
        // Actions with no return value keep -1, so they match the table's "no result".
        qint16 result = -1;
        if (a == "start")
            result = tools.start_vu_metre(Meter());
        else if (a == "bad-start")
            result = tools.start_vu_metre(Meter(200, 60, 0));
        else if (a == "change")
            result = tools.vu_metre_change(Meter(100, 40, 8, 3));
        else if (a == "bad-change")
            result = tools.vu_metre_change(Meter(0, 40, 8));
        else if (a == "pause")
            tools.vu_metre_pause();
        else if (a == "resume")
            tools.vu_metre_resume();
        else if (a == "stop")
            tools.stop_vu_metre();
        EXPECT_EQ(result, step.result) << a;
        EXPECT_EQ(tools.vu_metre_statut(), step.state) << a;
    }
    QString error;
    // Here the band width rounds to 0 (10 / 300), and that must leave an error text behind.
    tools.start_vu_metre(Meter(10, 10, 300));
    tools.RecupErreur(error);
    EXPECT_FALSE(error.isEmpty());
}

TEST(SoundToolsVu, HeightsAreDecibelsOverTheMetersRange)
{
    // The expected heights follow height × (48 + 20·log10(magnitude × gain)) / 48, rounded and
    // clamped to 0..height: 0.1 × 1.5 = 0.15 is -16.5 dB, and 100 × 31.5 / 48 gives 66.
    const struct
    {
        float magnitude, gain;
        int height, expected;
    } cases[] = {
        {1.0f, 1.0f, 48, 48},      // full scale fills the picture
        {2.0f, 1.0f, 48, 48},      // and never more
        {0.5f, 1.0f, 48, 42},      // -6 dB
        {0.25f, 1.0f, 48, 36},     // -12 dB
        {0.0039811f, 1.0f, 48, 0}, // -48 dB: nothing
        {0.001f, 1.0f, 48, 0},     // below the range
        {0.0f, 5.0f, 48, 0},       // silence stays silent, whatever the gain
        {0.2f, 5.0f, 48, 48},      // "x 5" brings -14 dB to full scale
        {0.1f, 1.5f, 100, 66},     // the default "x 1.5": -16.5 dB
        {1.0f, 1.0f, 0, 0},        // no picture
    };
    for (const auto& c : cases)
        EXPECT_EQ(VuMeter::HeightOf(c.magnitude, c.gain, c.height), c.expected)
            << c.magnitude << " x " << c.gain << " on " << c.height;
}

TEST(SoundToolsVu, BarsFollowWhatPlays)
{
    OutputStage stage(RealTimeNullSink());
    SoundTools tools(stage, SoundTools::Mixer::StageGain);
    // With 16 bands across 160 pixels each bar is 10 wide, and heights run from 0 to 100.
    ASSERT_EQ(tools.start_vu_metre(Meter(160, 100, 16, 0)), 1);
    auto loudest = [](const std::vector<int>& bars) {
        // Gives the index of the first tallest bar.
        return int(std::max_element(bars.begin(), bars.end()) - bars.begin());
    };
    {
        DecoderStream tone(std::make_unique<SineSource>(1000, 0.5f), stage);
        tone.play();
        std::vector<int> bars;
        // Once the tone fills the analysed window (its onset splashes over
        // every band for a moment).
        ASSERT_TRUE(WaitUntil([&] {
            bars = tools.vuMeter().bars();
            return bars[8] > 80 && bars[1] < 5;
        }));
        EXPECT_EQ(loudest(bars), 8); // 1 kHz on a 40 Hz..22 kHz scale of 16
        EXPECT_NEAR(bars[8], 87, 6); // half scale, -6 dB of 48: 7/8 of 100 pixels
        EXPECT_LT(bars[1], 5);

        // A higher level amplifies; paused bars stay as they were.
        ASSERT_EQ(tools.vu_metre_change(Meter(160, 100, 16, 1)), 1);
        // Level 1 raises the amplification from 10 to 15, so the 1 kHz bar has to climb past its
        // earlier height of about 87.
        ASSERT_TRUE(WaitUntil([&] { return tools.vuMeter().bars()[8] > 92; }));
        tools.vu_metre_pause();
        const auto frozen = tools.vuMeter().bars();
        EXPECT_EQ(tools.vuMeter().peaks().size(), 16u);
        tone.pause();
        // 4410 frames at 44.1 kHz, enough for the bars to move had the pause not held them.
        ASSERT_TRUE(WaitForOutputFrames(stage, 4410)); // a tenth of a second of silence
        EXPECT_EQ(tools.vuMeter().bars(), frozen);
        tools.vu_metre_resume();
    }
    // Silence brings the bars down.
    ASSERT_TRUE(WaitUntil([&] { return tools.vuMeter().bars()[8] == 0; }));
    tools.stop_vu_metre();
    // Stopping clears every bar.
    EXPECT_EQ(tools.vuMeter().bars(), std::vector<int>(16, 0));
}

// Each channel's own tone: `leftHz` at `left` on the left, `rightHz` at `right` on the right.
class TwoTones : public AudioSource
{
public:
    // Stereo source fixed at 44100 Hz that writes interleaved left/right frames. It never runs
    // out: render always fills every frame asked for.
    TwoTones(double leftHz, float left, double rightHz, float right)
        : leftHz_(leftHz), rightHz_(rightHz), left_(left), right_(right)
    {}
    int sampleRate() const override { return 44100; }
    long render(float* out, long frames) override
    {
        for (long i = 0; i < frames; ++i, ++at_) {
            // Phase comes from the absolute frame count, so the tones run on across render calls
            // and seek continues them from the frame given.
            out[2 * i] = left_ * float(std::sin(2 * M_PI * leftHz_ * double(at_) / 44100.0));
            out[2 * i + 1] = right_ * float(std::sin(2 * M_PI * rightHz_ * double(at_) / 44100.0));
        }
        return frames;
    }
    bool seek(std::int64_t frame) override
    {
        at_ = frame;
        return true;
    }

private:
    double leftHz_, rightHz_;
    float left_, right_;
    // Next frame to render. Each render advances it, and seek sets it.
    std::int64_t at_ = 0;
};

TEST(SoundToolsVu, StereoBarsKeepTheChannelsApart)
{
    OutputStage stage(RealTimeNullSink());
    SoundTools tools(stage, SoundTools::Mixer::StageGain);
    ASSERT_EQ(tools.start_vu_metre(Meter(160, 200, 16, 0)), 1);
    // 16 bands from 40 Hz: 250 Hz lands in band 4, 4 kHz in band 11.
    DecoderStream tones(std::make_unique<TwoTones>(250, 0.5f, 4000, 0.25f), stage);
    tones.play();
    // Each channel gets half of the 200-pixel picture, so heights run from 0 to 100 per side.
    VuMeter::StereoBars bars;
    ASSERT_TRUE(WaitUntil([&] {
        bars = tools.vuMeter().stereoBars();
        // Once the tones fill the analysed window (their onset splashes
        // over every band for a moment).
        return bars.left[4] > 80 && bars.right[11] > 68 && bars.left[11] < 3 && bars.right[4] < 3;
    }));
    ASSERT_EQ(bars.left.size(), 16u);
    ASSERT_EQ(bars.right.size(), 16u);
    // Heights in half the picture (100 pixels): half and quarter scale,
    // -6 and -12 dB on a 48 dB scale.
    EXPECT_NEAR(bars.left[4], 87, 6);
    // 0.25 is -12 dB, and 100 × 36 / 48 gives 75.
    EXPECT_NEAR(bars.right[11], 75, 6);
    EXPECT_LT(bars.left[11], 3);
    EXPECT_LT(bars.right[4], 3);

    tools.vu_metre_pause();
    const VuMeter::StereoBars frozen = tools.vuMeter().stereoBars();
    tones.pause();
    ASSERT_TRUE(WaitForOutputFrames(stage, 4410));
    EXPECT_EQ(tools.vuMeter().stereoBars().left, frozen.left);
    EXPECT_EQ(tools.vuMeter().stereoBars().right, frozen.right);
    tools.stop_vu_metre();
    // Stopping clears the right channel as well.
    EXPECT_EQ(tools.vuMeter().stereoBars().right, std::vector<int>(16, 0));
}

TEST(SoundToolsVolume, StageGainIsTheFallbackMixer)
{
    OutputStage stage(FastNullSink());
    SoundTools tools(stage, SoundTools::Mixer::StageGain);
    EXPECT_FALSE(tools.usesSoundServer());
    // Pre-filled with spaces to show that the call replaces the text instead of appending to it.
    QString text(15, QLatin1Char(' '));
    ASSERT_EQ(tools.RecupMasterVolume(text), 1);
    EXPECT_EQ(text, QStringLiteral("65535,65535"));
    struct Case
    {
        qint32 left, right;
        const char* read;
        float gain;
    };
    // Each channel reads back clamped to 0..65535, and the stage gain is their mean over 65535.
    // 20000 and 40000 give 30000 / 65535, and -5 and 70000 read as 0 and 65535 with a gain of 0.5.
    const Case cases[] = {
        {65024, 65024, "65024,65024", 65024.0f / 65535},
        {0, 0, "0,0", 0.0f},
        {20000, 40000, "20000,40000", 30000.0f / 65535},
        {-5, 70000, "0,65535", 0.5f},
    };
    for (const auto& c : cases) {
        tools.ChangeMasterVolume(c.left, c.right);
        ASSERT_EQ(tools.RecupMasterVolume(text), 1);
        EXPECT_EQ(text, QString::fromLatin1(c.read));
        EXPECT_NEAR(stage.gain(), c.gain, 1e-3);
    }
    // The gain acts on what is heard (and recorded).
    tools.ChangeMasterVolume(16384, 16384);
    // The tap sees the stage's output after the gain.
    RecordingTap tap;
    stage.addTap(&tap);
    PlayThrough(stage, std::make_unique<CountingSource>(20000));
    stage.removeTap(&tap);
    const auto s = tap.samples();
    ASSERT_GE(s.size(), 2u * 20000);
    EXPECT_NEAR(s[2 * 3000], CountingSource::valueOf(3000) * 0.25f, 1e-4);
}

TEST(SoundToolsVolume, NoSoundServerMeansTheFallback)
{
    // Points the sound-server client at a socket that does not exist, so the automatic choice has
    // to fall back to the stage gain.
    qputenv("PULSE_SERVER", "unix:/nonexistent/sonolux-test-socket");
    OutputStage stage(FastNullSink());
    SoundTools tools(stage, SoundTools::Mixer::Automatic);
    tools.ChangeMasterVolume(30000, 30000);
    EXPECT_FALSE(tools.usesSoundServer());
    QString text;
    ASSERT_EQ(tools.RecupMasterVolume(text), 1);
    EXPECT_EQ(text, QStringLiteral("30000,30000"));
    qunsetenv("PULSE_SERVER");
}

TEST(SoundToolsRecording, RecordsExactlyWhatWasPlayed)
{
    OutputStage stage(FastNullSink());
    SoundTools tools(stage, SoundTools::Mixer::StageGain);
    FixtureFolder folder;
    const QString path = folder.file("take.wav");
    // The arguments are path, rate, stereo and bits. The file is only written out by waveRecEnd.
    ASSERT_EQ(tools.waveRec(path, 44100, true, 16), 1);
    EXPECT_FALSE(QFileInfo::exists(path)); // appears when complete
    PlayThrough(stage, std::make_unique<CountingSource>(150000));
    ASSERT_EQ(tools.waveRecEnd(), 1);

    const auto wave = ReadWave(path);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->rate, 44100);
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->bits, 16);
    ASSERT_GE(wave->frames(), 150000u);
    for (std::size_t n = 0; n < 150000; ++n) {
        // 16-bit samples hold round(v × 32767) / 32767, and the right channel is expected to carry
        // the negated value.
        const float expected = std::round(CountingSource::valueOf(qint64(n)) * 32767.0f) / 32767.0f;
        ASSERT_NEAR(wave->samples[2 * n], expected, 1e-6) << "frame " << n;
        ASSERT_NEAR(wave->samples[2 * n + 1], -expected, 1e-6) << "frame " << n;
    }
}

TEST(SoundToolsRecording, ChosenRateChannelsAndBits)
{
    struct Case
    {
        int rate;
        bool stereo;
        int bits;
    };
    const Case cases[] = {
        {22050, false, 8}, {11025, true, 16}, {48000, true, 8}, {44100, false, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        OutputStage stage(FastNullSink());
        SoundTools tools(stage, SoundTools::Mixer::StageGain);
        FixtureFolder folder;
        const QString path = folder.file("take.wav");
        ASSERT_EQ(tools.waveRec(path, c.rate, c.stereo, qint16(c.bits)), 1);
        // A 440 Hz tone at half scale, 2 × 44100 frames long, which the recording converts to each
        // case's rate, channels and bits.
        PlayThrough(stage, std::make_unique<SineSource>(440.0, 0.5f, 44100, 2 * 44100));
        ASSERT_EQ(tools.waveRecEnd(), 1);

        auto wave = ReadWave(path);
        ASSERT_TRUE(wave.has_value());
        // Silence is trimmed so that the length and crossing rate measure only the tone.
        wave->samples = TrimSilence(wave->samples);
        EXPECT_EQ(wave->rate, c.rate);
        EXPECT_EQ(wave->channels, c.stereo ? 2 : 1);
        EXPECT_EQ(wave->bits, c.bits);
        const double seconds = double(wave->frames()) / c.rate;
        EXPECT_NEAR(seconds, 2.0, 0.01);
        // Still a 440 Hz tone of the same loudness after the conversion.
        EXPECT_NEAR(ZeroCrossings(wave->samples, wave->channels) / seconds, 880.0, 880.0 * 0.03);
        float peak = 0;
        for (float v : wave->samples)
            peak = std::max(peak, std::fabs(v));
        EXPECT_NEAR(peak, 0.5f, 0.03f);
    }
}

TEST(SoundToolsRecording, RefusalsLeaveATextAndNoFile)
{
    OutputStage stage(FastNullSink());
    SoundTools tools(stage, SoundTools::Mixer::StageGain);
    FixtureFolder folder;
    struct Case
    {
        QString path;
        int rate;
        int bits;
    };
    // A depth of 24 bits, a rate of 0 and a missing folder must each be refused.
    const Case cases[] = {{folder.file("a.wav"), 44100, 24},
                          {folder.file("b.wav"), 0, 16},
                          {folder.file("no/such/folder/c.wav"), 44100, 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(tools.waveRec(c.path, c.rate, true, qint16(c.bits)), 0);
        QString error;
        tools.RecupErreur(error);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(c.path));
    }
    // With nothing recording, ending returns 0.
    EXPECT_EQ(tools.waveRecEnd(), 0);
    ASSERT_EQ(tools.waveRec(folder.file("d.wav"), 44100, true, 16), 1);
    // A second start while one recording runs is refused and does not disturb the first.
    EXPECT_EQ(tools.waveRec(folder.file("e.wav"), 44100, true, 16), 0);
    EXPECT_EQ(tools.waveRecEnd(), 1);
    EXPECT_TRUE(ReadWave(folder.file("d.wav")).has_value()); // empty but valid
}

TEST(SoundToolsRecording, FromACaptureDevice)
{
    // SDL's disk driver reads the "microphone" from a file of raw samples.
    FixtureFolder folder;
    std::vector<float> input;
    // 44100 stereo frames of 32-bit floats: the counting values on the left and a steady 0.25 on
    // the right.
    for (int n = 0; n < 44100; ++n) {
        input.push_back(CountingSource::valueOf(n));
        input.push_back(0.25f);
    }
    const QString raw =
        folder.write("mic.raw", QByteArray(reinterpret_cast<const char*>(input.data()),
                                           qsizetype(input.size() * 4)));
    // SDL's disk driver reads capture from the raw file and writes playback to another, with no
    // delay.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(raw));
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(folder.file("speaker.raw")));
    qputenv("SDL_DISKAUDIODELAY", "0");

    EXPECT_FALSE(SoundTools::captureDevices().isEmpty()); // the disk driver's one
    OutputStage stage(FastNullSink());
    SoundTools tools(stage, SoundTools::Mixer::StageGain);
    tools.setCaptureDevice(QStringLiteral("default"));
    const QString path = folder.file("mic.wav");
    ASSERT_EQ(tools.waveRec(path, 44100, true, 16), 1);
    ASSERT_TRUE(WaitUntil([&] { return tools.framesRecorded() >= 4096; }));
    ASSERT_EQ(tools.waveRecEnd(), 1);
    // Puts SDL back on the dummy driver for the tests that follow.
    qputenv("SDL_AUDIODRIVER", "dummy");

    const auto wave = ReadWave(path);
    ASSERT_TRUE(wave.has_value());
    ASSERT_GE(wave->frames(), 4096u);
    for (std::size_t n = 0; n < 4096; ++n) {
        // The 1e-4 tolerance covers the 16-bit quantization step of about 1.5e-5.
        ASSERT_NEAR(wave->samples[2 * n], CountingSource::valueOf(qint64(n)), 1e-4) << n;
        ASSERT_NEAR(wave->samples[2 * n + 1], 0.25f, 1e-4) << n;
    }
}

TEST(SoundToolsRecording, RecordsTheLibrariesPlaybackAsDecoded)
{
    if (!MpegEncodersAvailable())
        GTEST_SKIP() << "lame missing";
    FixtureFolder folder;
    // The registry is moved into the fixture folder for this test and put back at its end.
    RegistryStore::resetInstance(folder.path());
    MpegTone mpeg;
    mpeg.tone = {44100, 2, 16, 1.5, 660.0, 0.4};
    QString error;
    const QString mp3 = WriteMpeg(folder.path(), QStringLiteral("tone.mp3"), mpeg, &error);
    ASSERT_FALSE(mp3.isEmpty()) << error.toStdString();
    ModuleSong song;
    const QString module = folder.write(QStringLiteral("song.mod"), MakeMod(song));

    OutputStage stage(FastNullSink());
    SoundTools tools(stage, SoundTools::Mixer::StageGain);
    Mp3Library mp3Library(stage);
    ModPlugin plugin(stage);

    // The MP3, recorded, is what the decoder gives, sample for sample.
    ASSERT_EQ(tools.waveRec(folder.file("mp3.wav"), 44100, true, 16), 1);
    ASSERT_EQ(mp3Library.openmp3(mp3), 1);
    qint32 stream = 0;
    ASSERT_EQ(mp3Library.playmp3(stream), 1);
    ASSERT_TRUE(WaitUntil([&] { return mp3Library.finished(); }));
    ASSERT_EQ(tools.waveRecEnd(), 1);
    mp3Library.closemp3(stream);
    auto source = Mp3Source::open(mp3, &error);
    ASSERT_TRUE(source);
    // Holds 2 × 44100 stereo frames.
    std::vector<float> decoded(2 * 44100 * 2);
    long total = 0;
    // Decodes in 4096-frame blocks until render returns 0 or less, counting frames in total.
    for (long n; (n = source->render(decoded.data() + 2 * total, 4096)) > 0;)
        total += n;
    const auto wave = ReadWave(folder.file("mp3.wav"));
    ASSERT_TRUE(wave.has_value());
    ASSERT_GE(wave->frames(), std::size_t(total));
    for (long i = 0; i < 2 * total; ++i) {
        const float expected =
            std::round(std::clamp(decoded[std::size_t(i)], -1.0f, 1.0f) * 32767.0f) / 32767.0f;
        ASSERT_NEAR(wave->samples[std::size_t(i)], expected, 1.01f / 32767) /* rounding */ << i;
    }

    // A module: the recording holds its sound, about as long as the song.
    ASSERT_EQ(tools.waveRec(folder.file("mod.wav"), 22050, false, 8), 1);
    // The player starts on load at full volume. It is polled until it stops, and its recording
    // should then last about as long as ModuleSeconds(1), within a quarter second.
    const quint32 h = plugin.ModPlug_CreateEx(QStringLiteral("volume|100|autostart|true"));
    ASSERT_EQ(plugin.ModPlug_Load(h, module), 1);
    ASSERT_TRUE(WaitUntil([&] { return plugin.ModPlug_IsPlaying(h) == 0; }));
    ASSERT_EQ(tools.waveRecEnd(), 1);
    plugin.ModPlug_Destroy(h);
    const auto modWave = ReadWave(folder.file("mod.wav"));
    ASSERT_TRUE(modWave.has_value());
    EXPECT_NEAR(double(modWave->frames()) / 22050, ModuleSeconds(1), 0.25);
    RegistryStore::resetInstance();
}
