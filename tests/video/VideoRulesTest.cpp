// The video window's rules: sizes, speeds, screenshot names, slideshow delay.
#include "video/ScreenshotName.h"
#include "video/SlideshowDelay.h"
#include "video/VideoSizing.h"
#include "video/VideoSpeed.h"

#include <QSet>

#include <gtest/gtest.h>

namespace sonolux {
namespace {

// The screen is 1280x1024, the frame adds 10 across and 30 down, and the bar adds 26. Expected
// sizes below are written as picture + 10 wide and picture + 30 + 26 high, so these numbers and
// those sums change together. current's top-left (100, 50) is what non-centred placement keeps.
VideoWindowMetrics metricsFor(QSize source, bool centre = true)
{
    VideoWindowMetrics m;
    m.source = source;
    m.screen = QRect(0, 0, 1280, 1024);
    m.frame = QSize(10, 30);
    m.bar = 26;
    m.current = QRect(100, 50, 400, 300);
    m.centre = centre;
    return m;
}

TEST(VideoSizingTest, EachSizeGivesItsOuterRectangle)
{
    struct Case
    {
        VideoSize size;
        QSize source;
        QSize outer; // expected outer size
    };
    // QuarterScreen and Maximized rows give the outer size directly rather than as a
    // picture-plus-frame sum. Maximized is exactly the screen.
    const Case cases[] = {
        {VideoSize::Half, {640, 360}, {320 + 10, 180 + 30 + 26}},
        {VideoSize::Normal, {640, 360}, {640 + 10, 360 + 30 + 26}},
        {VideoSize::Double, {320, 240}, {640 + 10, 480 + 30 + 26}},
        {VideoSize::QuarterScreen, {640, 360}, {640, 512 + 26}},
        {VideoSize::HalfScreen, {640, 360}, {853 + 10, 682 + 30 + 26}},
        {VideoSize::Maximized, {640, 360}, {1280, 1024}},
        // A one-pixel source halves to nothing but the window keeps a surface.
        {VideoSize::Half, {1, 1}, {1 + 10, 1 + 30 + 26}},
    };
    for (const Case& c : cases) {
        const auto r = OuterRectForSize(c.size, metricsFor(c.source));
        // ASSERT stops this row before *r would dereference an empty optional. The size number
        // shows which row failed.
        ASSERT_TRUE(r) << int(c.size);
        EXPECT_EQ(r->size(), c.outer) << int(c.size);
        // Every size lies on the screen.
        EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(*r)) << int(c.size);
    }
}

TEST(VideoSizingTest, FullScreenAndCustomLeaveTheWindowAlone)
{
    // An empty optional means the caller neither moves nor resizes the window.
    EXPECT_FALSE(OuterRectForSize(VideoSize::FullScreen, metricsFor({640, 360})));
    EXPECT_FALSE(OuterRectForSize(VideoSize::Custom, metricsFor({640, 360})));
}

TEST(VideoSizingTest, CentringPlacesTheWindowInTheMiddleOtherwiseItStays)
{
    const auto centred = OuterRectForSize(VideoSize::Normal, metricsFor({640, 360}, true));
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->center(), QRect(0, 0, 1280, 1024).center());
    const auto kept = OuterRectForSize(VideoSize::Normal, metricsFor({640, 360}, false));
    ASSERT_TRUE(kept);
    // Without centring the size changes but the top-left stays at current's corner.
    EXPECT_EQ(kept->topLeft(), QPoint(100, 50));
}

TEST(VideoSizingTest, ATooLargeWindowShrinksToTheScreenKeepingProportions)
{
    struct Case
    {
        QSize source;
        VideoSize size;
        QSize picture; // expected inner size below the bar
    };
    // Traced: 640x720 doubled needs 1440 high, but the picture gets 1024 - 56 = 968, so the width
    // is 968*640/720 = 860. 1920x800 gets width 1280 - 10 = 1270 and height 1270*800/1920 = 529.
    // The 8000 square is capped by the 968 height. NEAR with tolerance 1 allows rounding either
    // way.
    const Case cases[] = {
        // Too tall: the height fits the screen, the width follows.
        {{640, 720}, VideoSize::Double, {(1024 - 56) * 640 / 720, 1024 - 56}},
        // Too wide: the width fits the screen, the height follows.
        {{1920, 800}, VideoSize::Normal, {1270, 529}},
        // Both: a huge square fits the shorter side.
        {{4000, 4000}, VideoSize::Double, {968, 968}},
    };
    for (const Case& c : cases) {
        const auto r = OuterRectForSize(c.size, metricsFor(c.source));
        ASSERT_TRUE(r);
        // The picture size comes from taking the frame and bar back off the outer size.
        const QSize picture(r->width() - 10, r->height() - 30 - 26);
        EXPECT_NEAR(picture.width(), c.picture.width(), 1) << c.source.width();
        EXPECT_NEAR(picture.height(), c.picture.height(), 1) << c.source.width();
        EXPECT_NEAR(double(picture.width()) / picture.height(),
                    double(c.source.width()) / c.source.height(), 0.01);
        EXPECT_LE(r->width(), 1280);
        EXPECT_LE(r->height(), 1024);
        EXPECT_EQ(r->center(), QRect(0, 0, 1280, 1024).center());
    }
}

TEST(VideoSizingTest, TheSourceSizeComesFromTheWhereAnswer)
{
    struct Case
    {
        const char* answer;
        std::optional<QSize> size;
    };
    // The width is the third number minus the first and the height the fourth minus the second:
    // 330-10 = 320, 260-20 = 240. A zero or unreadable size gives 33x33. Only an empty answer
    // gives no size.
    const Case cases[] = {
        {"0 0 640 360", QSize(640, 360)},
        {"  10 20 330 260 ", QSize(320, 240)},
        {"0 0 0 0", QSize(33, 33)},
        {"garbage", QSize(33, 33)},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceSizeFromWhere(QString::fromLatin1(c.answer)), c.size) << c.answer;
}

TEST(VideoSizingTest, FullScreenIsOfferedForEveryVideoOurDevicesPlay)
{
    EXPECT_TRUE(FullScreenPossible(QStringLiteral("AVI"), QString()));
    EXPECT_TRUE(FullScreenPossible(QStringLiteral("mpg"), QStringLiteral("ActiveMovie")));
    EXPECT_TRUE(FullScreenPossible(QStringLiteral("mkv"), QStringLiteral("Video (libmpv)")));
    EXPECT_TRUE(FullScreenPossible(QStringLiteral("flc"), QStringLiteral("Animation (libmpv)")));
    EXPECT_FALSE(FullScreenPossible(QStringLiteral("mpg"), QStringLiteral("Some other player")));
}

TEST(ScreenshotNameTest, TakenNamesGrowAnXBeforeTheExtension)
{
    QSet<QString> taken;
    const auto exists = [&taken](const QString& p) { return taken.contains(p); };
    // The stem keeps its inner ".v2" and spaces. Only the last extension becomes .bmp, and the
    // folder becomes the images directory.
    const QString media = QStringLiteral("/music/clips/My clip.v2.mp4");
    const QStringList expected{QStringLiteral("/data/Images/My clip.v2.bmp"),
                               QStringLiteral("/data/Images/My clip.v2x.bmp"),
                               QStringLiteral("/data/Images/My clip.v2xx.bmp")};
    for (const QString& want : expected) {
        // exists reports earlier results as taken, so each call must add one more x than the one
        // before.
        const QString got = NextScreenshotPath(QStringLiteral("/data/Images"), media, exists);
        EXPECT_EQ(got, want);
        taken.insert(got);
    }
}

TEST(ScreenshotNameTest, ANameThatCanNoLongerGrowGivesNoPath)
{
    const QString media = QString(250, QLatin1Char('a')) + QStringLiteral(".mp4");
    // Every path reports as taken, so the x's keep growing until the name can grow no further. An
    // empty string is returned instead of a path.
    const QString got =
        NextScreenshotPath(QStringLiteral("/tmp"), media, [](const QString&) { return true; });
    EXPECT_TRUE(got.isEmpty());
}

TEST(VideoSpeedTest, FixedSpeedsAndStepsNeverGoBelowOne)
{
    const int items[] = {50, 500, 1000, 2000, 4000};
    // The fixed items map both ways. 1020 lies between items and has none.
    for (int i = 0; i < kVideoSpeedItems; ++i) {
        EXPECT_EQ(VideoSpeedOfItem(i), items[i]);
        EXPECT_EQ(VideoSpeedItemOf(items[i]), i);
    }
    EXPECT_FALSE(VideoSpeedItemOf(1020));
    // Only main-window speed items 1 to 3 map, onto video items 0 to 2.
    EXPECT_EQ(MainSpeedItemOf(0), std::nullopt);
    EXPECT_EQ(MainSpeedItemOf(1), 0);
    EXPECT_EQ(MainSpeedItemOf(3), 2);
    EXPECT_EQ(MainSpeedItemOf(4), std::nullopt);

    // Steps are 20 with a floor of 1: 21 - 20 = 1, 10 drops to 1, and 1 + 20 = 21. Steps from 3990
    // and 9000 do not snap to the fixed items.
    struct Step
    {
        int from, direction, to;
    };
    // Beyond the fixed items the steps go on, as the main window's do.
    const Step steps[] = {{1000, +1, 1020}, {1000, -1, 980},  {60, -1, 40},    {50, -1, 30},
                          {21, -1, 1},      {10, -1, 1},      {1, -1, 1},      {1, +1, 21},
                          {3990, +1, 4010}, {4000, +1, 4020}, {9000, -1, 8980}};
    for (const Step& s : steps)
        EXPECT_EQ(SteppedVideoSpeed(s.from, s.direction), s.to) << s.from << " " << s.direction;
    EXPECT_EQ(VideoSpeedParameters(2000), QStringLiteral("speed 2000"));
}

TEST(SlideshowDelayTest, TheAnswerSetsStopsOrLeavesTheTimer)
{
    struct Case
    {
        const char* answer;
        std::optional<int> ms;
    };
    // Seconds become milliseconds, and a comma counts as the decimal point. Zero is allowed.
    // Negative, non-numeric and infinite answers give nothing. Huge values are capped at one day,
    // 24*3600*1000 ms.
    const Case cases[] = {
        {"5", 5000},
        {" 2 ", 2000},
        {"0", 0},
        {"1.5", 1500},
        {"0,5", 500},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-3", std::nullopt},
        {"inf", std::nullopt},
        {"99999999", 86400000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlideshowIntervalFromAnswer(QString::fromLatin1(c.answer)), c.ms) << c.answer;
}

} // namespace
} // namespace sonolux
