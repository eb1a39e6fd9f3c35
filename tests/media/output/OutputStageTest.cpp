#include "media/output/OutputStage.h"
#include "media/output/AudioSink.h"
#include "media/output/DecoderStream.h"
#include "tests/media/output/TestSources.h"

#include "tests/support/TestOutput.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace sonolux;
using namespace sonolux::test;

namespace {

class FailingSink : public AudioSink
{
public:
    bool open(int, AudioRenderer*, QString* error) override
    {
        *error = QStringLiteral("no card");
        return false;
    }
    void start() override {}
    void stop() override {}
    int sampleRate() const override { return 0; }
    int latencyFrames() const override { return 0; }
    bool paced() const override { return true; }
    QString name() const override { return QStringLiteral("sdl:broken"); }
};

} // namespace

TEST(OutputStage, FallsBackToTheNullSinkAndSaysSoOnce)
{
    OutputStage stage(std::make_unique<FailingSink>());
    EXPECT_EQ(stage.sinkName(), QStringLiteral("null"));
    EXPECT_EQ(stage.sampleRate(), OutputStage::kDefaultRate);
    const QString notice = stage.takeNotice();
    EXPECT_TRUE(notice.contains(QStringLiteral("no card"))) << notice.toStdString();
    EXPECT_TRUE(stage.takeNotice().isEmpty());

    // And still plays: positions advance on the null sink's clock.
    DecoderStream stream(std::make_unique<SineSource>(440, 0.5f), stage);
    stream.play();
    EXPECT_TRUE(WaitUntil([&] { return stream.position() > 2000; }));
}

TEST(OutputStage, AnSdlDriverThatCannotOpenFallsBackToo)
{
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    OutputStage stage(CreateAudioSink(QStringLiteral("sdl")));
    qputenv("SDL_AUDIODRIVER", "dummy");
    EXPECT_EQ(stage.sinkName(), QStringLiteral("null"));
    EXPECT_FALSE(stage.takeNotice().isEmpty());
    DecoderStream stream(std::make_unique<SineSource>(440, 0.5f), stage);
    stream.play();
    EXPECT_TRUE(WaitUntil([&] { return stream.position() > 2000; }));
}

TEST(OutputStage, SinkNamesFromTheEnvironmentValue)
{
    struct Case
    {
        const char* setting; // the value of SONOLUX_AUDIO_SINK
        const char* name;
    };
    const Case cases[] = {{"null", "null"}, {"NULL-fast", "null-fast"}, {" null ", "null"}};
    for (const auto& c : cases) {
        auto sink = CreateAudioSink(QString::fromLatin1(c.setting));
        EXPECT_EQ(sink->name(), QString::fromLatin1(c.name)) << c.setting;
    }
    EXPECT_TRUE(CreateAudioSink(QStringLiteral("file:/tmp/x.wav"))->name().startsWith("file:"));
    EXPECT_TRUE(CreateAudioSink(QString())->name().startsWith("sdl"));
}

TEST(OutputStage, SdlSinkOpensOnTheDummyDriver)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    OutputStage stage(CreateAudioSink(QStringLiteral("sdl")));
    EXPECT_EQ(stage.sinkName(), QStringLiteral("sdl:dummy"));
    EXPECT_TRUE(stage.takeNotice().isEmpty());
    EXPECT_GT(stage.latencyFrames(), 0);
    DecoderStream stream(std::make_unique<SineSource>(440, 0.5f), stage);
    stream.play();
    EXPECT_TRUE(WaitUntil([&] { return stream.position() > 4000; }));
}

TEST(OutputStage, SdlSinkDeliversEveryFrameInOrder)
{
    // SDL's disk driver writes what the device would play into a file, as
    // fast as the callback fills it; a decoder that falls behind shows as
    // silence between the frames, never as lost or repeated frames.
    test::FixtureFolder folder;
    const QString raw = folder.file(QStringLiteral("device.raw"));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(raw));
    qputenv("SDL_DISKAUDIODELAY", "0");
    const std::int64_t length = 60000;
    {
        OutputStage stage(CreateAudioSink(QStringLiteral("sdl")));
        ASSERT_EQ(stage.sinkName(), QStringLiteral("sdl:disk"));
        DecoderStream stream(std::make_unique<CountingSource>(length), stage);
        stream.play();
        ASSERT_TRUE(WaitUntil([&] { return stream.finished(); }));
        EXPECT_EQ(stream.position(), length);
    }
    qputenv("SDL_AUDIODRIVER", "dummy");

    QFile file(raw);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto* samples = reinterpret_cast<const float*>(bytes.constData());
    const std::size_t count = std::size_t(bytes.size()) / sizeof(float);
    std::int64_t next = 0;
    for (std::size_t i = 0; i + 1 < count && next < length; i += 2) {
        if (samples[i] == 0.0f && samples[i + 1] == 0.0f && next % 4096 != 0)
            continue; // a gap (frames that are multiples of 4096 are silent too)
        ASSERT_EQ(samples[i], CountingSource::valueOf(next)) << "frame " << next;
        ++next;
    }
    EXPECT_EQ(next, length);
}

TEST(OutputStage, GainScalesTheMixAndTheMixIsClipped)
{
    struct Case
    {
        float amplitude, gain, expectedPeak;
    };
    const Case cases[] = {{0.8f, 1.0f, 0.8f},
                          {0.8f, 0.25f, 0.2f},
                          {0.8f, 0.0f, 0.0f},
                          {0.9f, 7.0f, 0.9f} /* gain clamped to 1 */};
    for (const auto& c : cases) {
        OutputStage stage(FastNullSink());
        stage.setGain(c.gain);
        RecordingTap tap;
        stage.addTap(&tap);
        DecoderStream a(std::make_unique<SineSource>(441, c.amplitude), stage);
        a.play();
        ASSERT_TRUE(WaitUntil([&] { return a.position() > 44100; }));
        a.pause();
        stage.removeTap(&tap);
        float peak = 0;
        for (float v : tap.samples())
            peak = std::max(peak, std::fabs(v));
        EXPECT_NEAR(peak, c.expectedPeak, 0.01f) << c.amplitude << " x " << c.gain;
    }

    // Two loud streams add up and are clipped, never beyond full scale.
    // Constant frames rather than tones: two tones started apart can cancel
    // each other out in the mix, whatever the clipping does. One stream alone
    // reaches 0.9; the mix reaches full scale only once both are in it, which
    // is the moment to look.
    OutputStage stage(FastNullSink());
    ExtremesTap tap;
    stage.addTap(&tap);
    DecoderStream a(std::make_unique<ConstantSource>(0.9f, -0.9f), stage);
    DecoderStream b(std::make_unique<ConstantSource>(0.9f, -0.9f), stage);
    a.play();
    b.play();
    ASSERT_TRUE(WaitUntil([&] { return tap.highest() > 0.95f; }))
        << "the two streams never met in the mix";
    stage.removeTap(&tap);
    EXPECT_FLOAT_EQ(tap.highest(), 1.0f);
    EXPECT_FLOAT_EQ(tap.lowest(), -1.0f);
}

TEST(OutputStage, AnalyserLevelsAndSpectrumFollowTheSignal)
{
    OutputStage stage(RealTimeNullSink());
    auto& analyser = stage.analyser();
    {
        DecoderStream tone(std::make_unique<SineSource>(1000, 0.5f), stage);
        tone.play();
        ASSERT_TRUE(WaitUntil([&] { return analyser.levels().peakLeft > 0.45f; }));
        // The tone starts inside its first block (where play() fell); the
        // blocks after it are tone throughout.
        ASSERT_TRUE(WaitForOutputFrames(stage, 2 * NullSink::kBlockFrames));
        const auto levels = analyser.levels();
        EXPECT_NEAR(levels.peakLeft, 0.5f, 0.02f);
        EXPECT_NEAR(levels.rmsRight, 0.5f / std::sqrt(2.0f), 0.02f);
        ASSERT_TRUE(WaitForOutputFrames(stage, 4096)); // a full window of the tone
        const auto bands = analyser.spectrum(16, stage.sampleRate());
        ASSERT_EQ(bands.size(), 16u);
        const auto loudest = std::max_element(bands.begin(), bands.end()) - bands.begin();
        // 40 Hz .. 22050 Hz in 16 log steps: 1 kHz falls in band 8.
        EXPECT_EQ(loudest, 8);
        EXPECT_NEAR(bands[std::size_t(loudest)], 0.5f, 0.1f);
        EXPECT_LT(bands[1], 0.05f);
    }
    // Nothing plays: the levels fall to zero.
    ASSERT_TRUE(WaitUntil([&] { return analyser.levels().peakLeft == 0.0f; }));
}

namespace {

// Plays the given interleaved stereo samples once.
class ScriptedSource : public AudioSource
{
public:
    explicit ScriptedSource(std::vector<float> samples) : samples_(std::move(samples)) {}
    int sampleRate() const override { return 44100; }
    long render(float* out, long maxFrames) override
    {
        const long n = std::min<long>(maxFrames, long(samples_.size() / 2) - at_);
        std::copy_n(samples_.begin() + 2 * at_, 2 * n, out);
        at_ += n;
        return n;
    }
    bool seek(std::int64_t frame) override
    {
        at_ = long(std::clamp<std::int64_t>(frame, 0, std::int64_t(samples_.size() / 2)));
        return true;
    }
    std::int64_t lengthFrames() const override { return std::int64_t(samples_.size() / 2); }

private:
    std::vector<float> samples_;
    long at_ = 0;
};

// The fast null sink keeping every frame it is handed.
class KeepingSink : public NullSink
{
public:
    KeepingSink() : NullSink(Pace::Fast) {}
    ~KeepingSink() override { stop(); }
    std::vector<float> samples() const
    {
        std::lock_guard lock(mutex_);
        return samples_;
    }

protected:
    void deliver(const float* in, int frames) override
    {
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), in, in + 2 * frames);
    }

private:
    mutable std::mutex mutex_;
    std::vector<float> samples_;
};

// What a device is given for a sample: scaled, then held to -1..1 (a NaN
// gives -1).
float Heard(float sample, float scale)
{
    const float v = sample * scale;
    return v > -1.0f ? (v < 1.0f ? v : 1.0f) : -1.0f;
}

} // namespace

// An unpaced sink takes a lone stream's frames straight from its ring when
// nothing changes them. What it is handed must be what the mix would have
// made, to the bit: the same frames when the frames pass through, scaled
// and clipped ones when the gain, the volume or loud audio needs the mix,
// and the taps see the same.
TEST(OutputStage, AnUnpacedSinkGetsTheMixedFramesBitForBit)
{
    constexpr int kFrames = 3 * 44100 + 77;
    std::vector<float> quiet(2 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        quiet[2 * i] = std::sin(float(i) * 0.01f) * 0.999f;
        quiet[2 * i + 1] = -1.0f + float(i % 1000) / 500.0f; // both ends included
    }
    std::vector<float> loud = quiet;
    for (int i = 50000; i < 50100; ++i)
        loud[2 * i] = 1.5f;
    loud[2 * 70000 + 1] = -3.0f;
    loud[2 * 70001] = std::nanf("");

    struct Case
    {
        const char* what;
        const std::vector<float>* signal;
        float gain, volume;
        bool tap;
        bool passesThrough; // every frame, or none
    };
    const Case cases[] = {
        {"in range at unity", &quiet, 1.0f, 1.0f, false, true},
        {"in range, recorded", &quiet, 1.0f, 1.0f, true, true},
        {"loud stretches", &loud, 1.0f, 1.0f, true, false},
        {"master gain", &quiet, 0.5f, 1.0f, true, false},
        {"stream volume", &quiet, 1.0f, 0.7f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto owned = std::make_unique<KeepingSink>();
        KeepingSink* sink = owned.get();
        OutputStage stage(std::move(owned));
        stage.setGain(c.gain);
        RecordingTap tap;
        if (c.tap)
            stage.addTap(&tap);
        {
            DecoderStream stream(std::make_unique<ScriptedSource>(*c.signal), stage);
            stream.setVolume(c.volume);
            stream.play();
            ASSERT_TRUE(WaitUntil([&] { return stream.finished(); }));
        }
        stage.removeTap(&tap);

        const std::vector<float> got = TrimSilence(sink->samples());
        ASSERT_EQ(got.size(), c.signal->size());
        const float scale = c.volume * c.gain;
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], Heard((*c.signal)[i], scale)) << "sample " << i;
        if (c.tap) {
            EXPECT_EQ(TrimSilence(tap.samples()), got);
        }
        if (c.passesThrough) {
            EXPECT_EQ(stage.framesPassedThrough(), std::uint64_t(kFrames));
        } else if (c.signal == &loud) {
            EXPECT_LT(stage.framesPassedThrough(), std::uint64_t(kFrames));
        } else {
            EXPECT_EQ(stage.framesPassedThrough(), 0u);
        }
    }
}

// The analyser reads the frames that pass through as it reads a mix.
TEST(OutputStage, TheAnalyserFollowsFramesThatPassThrough)
{
    OutputStage stage(FastNullSink());
    auto& analyser = stage.analyser();
    analyser.levels(); // someone looks
    DecoderStream stream(std::make_unique<ConstantSource>(0.25f, -0.5f), stage);
    stream.play();
    ASSERT_TRUE(WaitUntil([&] {
        const auto levels = analyser.levels();
        return levels.peakLeft == 0.25f && levels.peakRight == 0.5f;
    }));
    ASSERT_TRUE(WaitUntil([&] { return stage.framesPassedThrough() > 0; }));
    const std::uint64_t passed = stage.framesPassedThrough();
    ASSERT_TRUE(WaitUntil([&] { return stage.framesPassedThrough() > passed; }));
    const auto levels = analyser.levels();
    EXPECT_EQ(levels.peakLeft, 0.25f);
    EXPECT_FLOAT_EQ(levels.rmsRight, 0.5f);
}
