// The VU meter on the panel: what it draws from what plays, in its three
// kinds, its clicks, and when it animates.
#include "playback/widgets/VuMeterView.h"

#include "core/Preferences.h"
#include "media/output/DecoderStream.h"
#include "media/output/OutputStage.h"
#include "media/soundtools/SoundTools.h"
#include "platform/Registry.h"
#include "tests/support/TestOutput.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace sonolux {
namespace {

using test::WaitUntil;

// A sine of `hz` with its own amplitude on each channel.
class PannedSine : public AudioSource
{
public:
    // Both channels carry the same sine, scaled by their own amplitude; left 0.8 with right 0 puts
    // the tone only on the left half of a stereo meter.
    PannedSine(double hz, float left, float right) : hz_(hz), left_(left), right_(right) {}
    int sampleRate() const override { return 44100; }
    // Writes interleaved stereo: frame i fills out[2 * i] (left) and out[2 * i + 1] (right). It
    // always returns the full count, so the tone never ends by itself and plays until paused.
    long render(float* out, long frames) override
    {
        for (long i = 0; i < frames; ++i, ++at_) {
            // The phase comes from the running frame counter at_, so one render call picks up
            // where the last one stopped with no jump; at 1000 Hz one period is 44.1 frames.
            const float v = float(std::sin(2 * M_PI * hz_ * double(at_) / 44100.0));
            out[2 * i] = left_ * v;
            out[2 * i + 1] = right_ * v;
        }
        return frames;
    }
    bool seek(std::int64_t frame) override
    {
        // Moving the counter is all a seek needs, since render derives the phase from at_.
        at_ = frame;
        return true;
    }

private:
    double hz_;
    float left_, right_;
    std::int64_t at_ = 0;
};

// Each test gets a fresh registry, a stage feeding a real-time null sink, and the view inside a
// shown window, so it really paints and can be grabbed.
class VuMeterViewTest : public ::testing::Test
{
protected:
    VuMeterViewTest()
    {
        // Points the registry at this test's own folder, so the preferences written by store() and
        // by ApplyVuSettings stay out of other tests; the destructor resets it again.
        RegistryStore::resetInstance(registry.path());
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        window.show();
    }
    ~VuMeterViewTest() override { RegistryStore::resetInstance(); }

    // Writes the meter's kind, band count and effect. Amplification is held at 0 so bar heights in
    // these tests follow only the tone's level.
    void store(int kind, int bands, const char* effect)
    {
        WritePrefInt(QStringLiteral("VuType"), kind);
        WritePrefInt(QStringLiteral("VuBand"), bands);
        WritePrefInt(QStringLiteral("VuAmplify"), 0);
        WritePref(QStringLiteral("VuEffect"), QLatin1String(effect));
    }
    // The grab is turned into 32-bit RGB so that whole-pixel comparisons in isBackground compare
    // colours alone.
    QImage shown() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    bool isBackground(const QImage& picture, int x, int y)
    {
        // A pixel counts as undrawn when it matches the background picture at the same spot; the
        // tests find bar tops this way instead of by colour.
        return picture.pixel(x, y) == view->backgroundPicture().pixel(x, y);
    }

    test::FixtureFolder registry;
    // Members are destroyed in reverse order: window goes first and takes view with it, then
    // tools, then stage, then registry.
    OutputStage stage{test::RealTimeNullSink()};
    SoundTools tools{stage, SoundTools::Mixer::StageGain};
    QWidget window;
    // Starts without a parent; the constructor's layout puts it inside window, which then owns and
    // deletes it.
    VuMeterView* view = new VuMeterView(tools);
};

// With 8 bands on 62 pixels (8 pixels each) a 1 kHz tone lands in band 4,
// pixels 32 to 38; band 0 hears nothing.
constexpr int kToneX = 35, kQuietX = 3;

TEST_F(VuMeterViewTest, MonoBarsRiseFromTheBottomInTheBarColours)
{
    // The same checks run once for each effect: "0" squeezes the bar picture into the bar and "-1"
    // cuts the bar out of it.
    for (const char* effect : {"0", "-1"}) {
        SCOPED_TRACE(effect);
        store(0, 8, effect);
        view->StartVuMeter();
        ASSERT_EQ(tools.vu_metre_statut(), VuMeter::Running);
        DecoderStream tone(std::make_unique<PannedSine>(1000, 0.5f, 0.5f), stage);
        tone.play();
        QImage picture;
        // Half scale (-6 dB): about 7/8 of the meter's 36 pixels.
        ASSERT_TRUE(WaitUntil([&] {
            picture = shown();
            // Waits until the tone band is drawn at the bottom row (35) and as high as row 10,
            // while band 0 stays empty. About 7/8 of 36 rows is 31.5, so the top lands near row 4
            // or 5.
            return !isBackground(picture, kToneX, 35) && !isBackground(picture, kToneX, 10) &&
                   isBackground(picture, kQuietX, 34);
        }));
        // Row 2 lies above a half-scale bar, so a bar reaching it would mean the level was
        // overshot.
        EXPECT_TRUE(isBackground(picture, kToneX, 2));
        EXPECT_TRUE(isBackground(picture, kQuietX, 34));
        // Red bars (the default colour): the bar's pixels carry no green.
        const QColor inBar = picture.pixelColor(kToneX, 30);
        EXPECT_GT(inBar.red(), 20);
        EXPECT_EQ(inBar.green(), 0);
        if (QLatin1String(effect) == QLatin1String("-1")) {
            // Cut out of the bar picture: each pixel is the bar picture's own.
            EXPECT_EQ(picture.pixel(kToneX, 30), view->barPicture().pixel(kToneX, 30));
        } else {
            // Squeezed: the bar's top is the picture's top colour, bright red.
            int y = 0;
            // Walks down from row 0 past the background to the first drawn pixel, which is the
            // bar's top.
            while (isBackground(picture, kToneX, y))
                ++y;
            EXPECT_GT(picture.pixelColor(kToneX, y).red(), 200);
        }
        tone.pause();
        // Pausing must bring the bar back down; row 30, near the bottom, is the last to clear.
        ASSERT_TRUE(WaitUntil([&] { return isBackground(shown(), kToneX, 30); }));
    }
}

TEST_F(VuMeterViewTest, StereoShowsTheLeftChannelAboveTheMiddleAndTheRightBelow)
{
    store(1, 8, "-1");
    view->StartVuMeter();
    const struct
    {
        float left, right;
        bool upper, lower;
    } cases[] = {{0.8f, 0.0f, true, false}, {0.0f, 0.8f, false, true}, {0.8f, 0.8f, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "/" << c.right);
        DecoderStream tone(std::make_unique<PannedSine>(1000, c.left, c.right), stage);
        tone.play();
        // Just above and just below the middle (18 of 36 pixels each side).
        auto drawn = [&](const QImage& p) {
            // Rows 16 and 19 lie on either side of the middle of the 36 rows, one in each
            // channel's half.
            return std::make_pair(!isBackground(p, kToneX, 16), !isBackground(p, kToneX, 19));
        };
        ASSERT_TRUE(WaitUntil([&] {
            const auto [up, down] = drawn(shown());
            return up == c.upper && down == c.lower;
        }));
        // It stays that way: the silent channel never shows the other.
        for (int i = 0; i < 5; ++i) {
            // Five samples 20 ms apart catch a silent channel flickering into view after the first
            // match.
            QTest::qWait(20);
            const auto [up, down] = drawn(shown());
            EXPECT_EQ(up, c.upper);
            EXPECT_EQ(down, c.lower);
        }
        const QImage p = shown();
        // At 0.8 amplitude neither half reaches the meter's outer rows 0 and 35.
        EXPECT_TRUE(isBackground(p, kToneX, 0));
        EXPECT_TRUE(isBackground(p, kToneX, 35));
        tone.pause();
        // Both halves must clear before the next case, so each case starts from an empty meter.
        ASSERT_TRUE(WaitUntil([&] {
            const QImage q = shown();
            return isBackground(q, kToneX, 16) && isBackground(q, kToneX, 19);
        }));
    }
}

TEST_F(VuMeterViewTest, ImageKindCutsItsBarsOutOfTheUsersPicture)
{
    test::FixtureFolder pictures;
    // A plain green picture the size of the meter, so every pixel cut out of it is exactly green.
    QImage green(62, 36, QImage::Format_RGB32);
    green.fill(QColor(0, 255, 0));
    const QString path = pictures.file(QStringLiteral("Green.PNG"));
    ASSERT_TRUE(green.save(path, "PNG"));
    // Written before StartVuMeter, which is where the view loads its picture.
    WritePref(QStringLiteral("VuPic"), path);
    store(2, 8, "-1");
    view->StartVuMeter();
    EXPECT_EQ(view->persoPicture().pixelColor(0, 0), QColor(0, 255, 0));

    DecoderStream tone(std::make_unique<PannedSine>(1000, 0.5f, 0.5f), stage);
    tone.play();
    ASSERT_TRUE(WaitUntil([&] {
        const QImage p = shown();
        // The bottom of the tone band shows the user's green, while band 0 stays background.
        return p.pixelColor(kToneX, 34) == QColor(0, 255, 0) && isBackground(p, kQuietX, 34);
    }));

    // A picture that is gone falls back to the program's own.
    ASSERT_TRUE(QFile::remove(path));
    // Restarting reloads the picture from the same path, which is now gone.
    view->StartVuMeter();
    EXPECT_FALSE(view->persoPicture().isNull());
    EXPECT_NE(view->persoPicture().pixelColor(0, 0), QColor(0, 255, 0));
    // A path to a file that was never written also leaves a picture in place.
    view->setPersoPicture(pictures.file(QStringLiteral("not-a-picture.png")));
    EXPECT_FALSE(view->persoPicture().isNull());
}

TEST_F(VuMeterViewTest, ClicksPauseResumeOrStartAndTheRightButtonAsksForTheSetup)
{
    QSignalSpy setup(view, &VuMeterView::setupRequested);
    // Nothing in the fixture starts the meter, so it begins stopped.
    EXPECT_EQ(tools.vu_metre_statut(), VuMeter::Stopped);
    const struct
    {
        Qt::MouseButton button;
        qint16 after;
        int setupRequests;
    } steps[] = {{Qt::LeftButton, VuMeter::Running, 0},
                 {Qt::LeftButton, VuMeter::Paused, 0},
                 {Qt::LeftButton, VuMeter::Running, 0},
                 {Qt::RightButton, VuMeter::Running, 1}};
    for (const auto& step : steps) {
        QTest::mouseClick(view, step.button, {}, QPoint(10, 10));
        EXPECT_EQ(tools.vu_metre_statut(), step.after);
        EXPECT_EQ(setup.count(), step.setupRequests);
    }
    // A right click on a stopped meter starts it before the setup opens.
    tools.stop_vu_metre();
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(tools.vu_metre_statut(), VuMeter::Running);
    EXPECT_EQ(setup.count(), 2);
}

TEST_F(VuMeterViewTest, AnimatesOnlyWhileRunningShownAndNotMinimised)
{
    view->StartVuMeter();
    // Animation starts after StartVuMeter returns, so the test waits for it.
    ASSERT_TRUE(WaitUntil([&] { return view->animating(); }));
    // One frame per refresh of the display.
    ASSERT_NE(view->screen(), nullptr);
    // For example, a 60 Hz display gives qRound(16.67) = 17 ms, and a 144 Hz display gives 7 ms.
    EXPECT_EQ(view->frameInterval(), qRound(1000.0 / view->screen()->refreshRate()));

    // Minimising pauses the meter itself, not just the drawing, and restoring resumes it; compare
    // the user's pause below.
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(tools.vu_metre_statut(), VuMeter::Paused);
    EXPECT_FALSE(view->animating());
    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(tools.vu_metre_statut(), VuMeter::Running);
    EXPECT_TRUE(view->animating());

    // Paused by the user: restoring the window leaves it paused.
    tools.vu_metre_pause();
    window.setWindowState(Qt::WindowMinimized);
    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(tools.vu_metre_statut(), VuMeter::Paused);
    EXPECT_FALSE(view->animating());
    // Resumed elsewhere (a recording starting): the view notices.
    tools.vu_metre_resume();
    // The resume comes from tools, not the view, so the view picks it up later and the test waits.
    ASSERT_TRUE(WaitUntil([&] { return view->animating(); }));

    // Hiding only the view stops the animation but, unlike minimising, leaves the meter running.
    view->hide();
    EXPECT_FALSE(view->animating());
    EXPECT_EQ(tools.vu_metre_statut(), VuMeter::Running);
    view->show();
    EXPECT_TRUE(view->animating());
}

TEST_F(VuMeterViewTest, SilenceRepaintsNothing)
{
    store(0, 15, "-1");
    view->StartVuMeter();
    {
        DecoderStream tone(std::make_unique<PannedSine>(1000, 0.5f, 0.5f), stage);
        tone.play();
        // With 15 bands, x = 30 falls in the band the 1 kHz tone drives.
        ASSERT_TRUE(WaitUntil([&] { return !isBackground(shown(), 30, 34); }));
        tone.pause();
        ASSERT_TRUE(WaitUntil([&] { return isBackground(shown(), 30, 34); }));
    }
    // 44100 / 5 = 8820 frames, a fifth of a second of output after the pause, so the meter has
    // only silence to show.
    ASSERT_TRUE(test::WaitForOutputFrames(stage, 44100 / 5));
    // Clears the count of repainted pixels built up so far, so later calls count only new paints.
    view->takeRepaintedPixels();
    // Frames keep coming at the display's rate; none of them paints.
    EXPECT_TRUE(test::HoldsStill([&] { return view->takeRepaintedPixels(); }, 300));
    // Frames keep being scheduled even though none of them paints anything.
    EXPECT_TRUE(view->animating());
}

TEST_F(VuMeterViewTest, ApplyingStartsAStoppedMeterResumesAPausedOneAndChangesARunningOne)
{
    const struct
    {
        const char* before; // "stopped", "paused", "running"
    } cases[] = {{"stopped"}, {"paused"}, {"running"}};
    // Goes up before each case (11, 12, 13), so each apply must store a new value and cannot pass
    // on a leftover.
    int bands = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // Each case starts from stopped and is then brought to its own state.
        tools.stop_vu_metre();
        if (QLatin1String(c.before) != QLatin1String("stopped")) {
            view->StartVuMeter();
            if (QLatin1String(c.before) == QLatin1String("paused"))
                tools.vu_metre_pause();
        }
        VuPreferences chosen;
        chosen.bands = ++bands;
        chosen.kind = 1;
        chosen.colour = 2;
        chosen.amplify = 4;
        chosen.effect = QStringLiteral("0");
        view->ApplyVuSettings(chosen);
        // Whatever the state before, applying leaves the meter running with the new settings.
        EXPECT_EQ(tools.vu_metre_statut(), VuMeter::Running);
        const VuSettings& s = tools.vuMeter().settings();
        EXPECT_EQ(s.bands, bands);
        EXPECT_EQ(s.style, 1);
        EXPECT_EQ(s.effect, 0);
        EXPECT_EQ(s.amplification, 30);
        // The choice is also saved, so reading the preferences back gives the new band count.
        EXPECT_EQ(VuPreferences::read().bands, bands);
        // The bar picture follows the colour at once: green now.
        const QColor top = view->barPicture().pixelColor(10, 0);
        EXPECT_GT(top.green(), 240);
        EXPECT_EQ(top.red(), 0);
    }
}

} // namespace
} // namespace sonolux
