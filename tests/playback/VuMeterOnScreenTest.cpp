// The VU meter on a real X server: what the server shows is the meter's
// picture, whether the frames went to it past the backing store or the
// window was covered and exposed again afterwards.
#include "playback/widgets/VuMeterView.h"

#include "core/Preferences.h"
#include "media/output/DecoderStream.h"
#include "media/output/OutputStage.h"
#include "media/soundtools/SoundTools.h"
#include "platform/Registry.h"
#include "tests/support/TestOutput.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace sonolux {
namespace {

using test::WaitUntil;

class Tone : public AudioSource
{
public:
    int sampleRate() const override { return 44100; }
    long render(float* out, long frames) override
    {
        for (long i = 0; i < frames; ++i, ++at_) {
            // Two notes in turn, so that the bars keep moving.
            const double hz = (at_ / 4410) % 2 ? 300.0 : 3000.0;
            out[2 * i] = out[2 * i + 1] =
                float(0.5 * std::sin(2 * M_PI * hz * double(at_) / 44100.0));
        }
        return frames;
    }
    bool seek(std::int64_t frame) override
    {
        at_ = frame;
        return true;
    }

private:
    std::int64_t at_ = 0;
};

// Where the meter's pixels have to go on the server.
enum class Placing
{
    InsideNativeChild,    // as on the main window
    NativeItself,         // a window of its own from the start
    MadeNativeWhileShown, // a neighbour's handle was asked for after the show
};

class VuMeterOnScreenTest : public ::testing::TestWithParam<Placing>
{
protected:
    VuMeterOnScreenTest()
    {
        RegistryStore::resetInstance(registry.path());
        auto* inner = new QWidget;
        if (GetParam() == Placing::InsideNativeChild)
            inner->setAttribute(Qt::WA_NativeWindow);
        if (GetParam() == Placing::NativeItself)
            view->setAttribute(Qt::WA_NativeWindow);
        (new QVBoxLayout(inner))->addWidget(view);
        (new QVBoxLayout(&window))->addWidget(inner);
        window.setGeometry(100, 100, 200, 120);
        window.show();
    }
    ~VuMeterOnScreenTest() override { RegistryStore::resetInstance(); }

    // The meter's pixels as the X server has them.
    QImage onScreen()
    {
        const QPoint at = view->mapTo(&window, QPoint(0, 0));
        return window.screen()
            ->grabWindow(window.winId(), at.x(), at.y(), view->width(), view->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage picture() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    test::FixtureFolder registry;
    OutputStage stage{test::RealTimeNullSink()};
    SoundTools tools{stage, SoundTools::Mixer::StageGain};
    QWidget window;
    VuMeterView* view = new VuMeterView(tools);
};

TEST_P(VuMeterOnScreenTest, TheServerShowsThePictureAfterDirectFramesAndAnExpose)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(WaitUntil([&] { return view->writesToScreen(); }));
    if (GetParam() == Placing::MadeNativeWhileShown)
        view->winId();
    WritePrefInt(QStringLiteral("VuType"), 0);
    view->StartVuMeter();
    const QImage silent = picture();
    DecoderStream tone(std::make_unique<Tone>(), stage);
    tone.play();
    // Frames with bars reach the server while the music plays.
    ASSERT_TRUE(WaitUntil([&] {
        const QImage shown = picture();
        return shown != silent && onScreen() == shown;
    }));
    tools.vu_metre_pause();
    const QImage held = picture();
    ASSERT_NE(held, silent);
    EXPECT_TRUE(WaitUntil([&] { return onScreen() == held; }));

    // Covered and uncovered: the window's own store repaints what was
    // under the cover, and it must hold the bars the frames put on screen.
    {
        QWidget cover;
        cover.setWindowFlags(Qt::ToolTip);
        cover.setGeometry(
            QRect(window.mapToGlobal(view->mapTo(&window, QPoint(0, 0))), view->size()));
        cover.setAutoFillBackground(true);
        cover.setPalette(QPalette(Qt::magenta));
        cover.show();
        ASSERT_TRUE(WaitUntil([&] { return onScreen().pixel(5, 5) == QColor(Qt::magenta).rgb(); }));
    }
    EXPECT_TRUE(WaitUntil([&] { return onScreen() == held; }));
}

INSTANTIATE_TEST_SUITE_P(Placings, VuMeterOnScreenTest,
                         ::testing::Values(Placing::InsideNativeChild, Placing::NativeItself,
                                           Placing::MadeNativeWhileShown));

} // namespace
} // namespace sonolux
