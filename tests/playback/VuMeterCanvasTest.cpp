// The meter's picture kept up to date bar by bar: against the same bars
// painted whole, and the pixels it reports as changed.
#include "playback/VuMeterCanvas.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

namespace sonolux {
namespace {

constexpr int kWidth = 62, kHeight = 36;

// Pictures whose every pixel differs from its neighbours, so a row or a
// column taken from the wrong place shows.
QImage Pattern(int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y,
                           qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    return image;
}

VuSettings Look(int style, int effect, int bands)
{
    VuSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.bands = qint16(bands);
    s.bandWidth = qint16(std::lround(double(kWidth) / bands));
    s.style = qint16(style);
    s.effect = qint16(effect);
    return s;
}

// The bars painted whole, band by band, straight from the pictures.
QImage PaintedWhole(const VuSettings& s, const QImage& background, const QImage& bars,
                    const std::vector<int>& left, const std::vector<int>& right)
{
    QImage out = background.copy();
    QPainter painter(&out);
    const bool truncated = s.effect != 0;
    const int h = kHeight, half = h / 2, lowerTop = h - half;
    const QImage upperHalf =
        bars.scaled(kWidth, half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage lowerHalf = upperHalf.mirrored(false, true);
    const int step = s.bandWidth, w = step >= 3 ? step - 1 : step;
    for (int b = 0; b < s.bands; ++b) {
        const int x = b * step;
        if (s.style == 1) {
            const int up = std::clamp(left[std::size_t(b)], 0, half);
            const int down = std::clamp(right[std::size_t(b)], 0, half);
            const QRect upper(x, half - up, w, up), lower(x, lowerTop, w, down);
            if (truncated) {
                painter.drawImage(upper, upperHalf, upper);
                painter.drawImage(lower, lowerHalf, QRect(x, 0, w, down));
            } else {
                painter.drawImage(upper, upperHalf, QRect(x, 0, w, half));
                painter.drawImage(lower, lowerHalf, QRect(x, 0, w, half));
            }
        } else {
            const int level = std::clamp(left[std::size_t(b)], 0, h);
            const QRect bar(x, h - level, w, level);
            painter.drawImage(bar, bars, truncated ? bar : QRect(x, 0, w, h));
        }
    }
    return out;
}

// Every pixel where the two pictures differ lies inside `region`.
bool DifferencesInside(const QImage& a, const QImage& b, const QRegion& region)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && !region.contains(QPoint(x, y)))
                return false;
    return true;
}

TEST(VuMeterCanvasTest, EachFrameMatchesTheBarsPaintedWholeAndReportsWhatChanged)
{
    const QImage background = Pattern(1), bars = Pattern(2);
    std::mt19937 random(7);
    // 3 bands overrun the picture (21 pixels each), 40 bands leave the last
    // ones outside it (2 pixels each).
    for (int style : {0, 1}) {
        for (int effect : {0, -1}) {
            for (int bands : {1, 3, 8, 15, 40}) {
                SCOPED_TRACE(testing::Message()
                             << "style " << style << " effect " << effect << " bands " << bands);
                const VuSettings look = Look(style, effect, bands);
                VuMeterCanvas canvas;
                canvas.setLook(look, background, bars);
                const int top = style == 1 ? kHeight / 2 : kHeight;
                std::vector<int> left(std::size_t(bands), 0), right(left.size(), 0);
                ASSERT_EQ(canvas.image(), background);
                for (int frame = 0; frame < 40; ++frame) {
                    // Some bands move, some stay; now and then a height out
                    // of range, which shows as the nearest that fits.
                    for (std::size_t b = 0; b < left.size(); ++b) {
                        if (random() % 3 == 0)
                            left[b] = int(random() % unsigned(top + 5)) - 2;
                        if (random() % 3 == 0)
                            right[b] = int(random() % unsigned(top + 5)) - 2;
                    }
                    const QImage before = canvas.image().copy();
                    const QRegion changed = canvas.show(left, right);
                    const QImage expected = PaintedWhole(look, background, bars, left, right);
                    ASSERT_EQ(canvas.image(), expected) << "frame " << frame;
                    EXPECT_TRUE(DifferencesInside(before, expected, changed)) << "frame " << frame;
                    // The same heights again change nothing.
                    EXPECT_TRUE(canvas.show(left, right).isEmpty());
                    EXPECT_EQ(canvas.image(), expected);
                }
                canvas.clear();
                EXPECT_EQ(canvas.image(), background);
            }
        }
    }
}

TEST(VuMeterCanvasTest, WhatChangedIsTheMovedPartOfEachBandOnly)
{
    const QImage background = Pattern(3), bars = Pattern(4);
    // 8 bands of 8 pixels: band 2 covers x 16 to 22.
    const struct
    {
        int style, effect;
        int from, to; // band 2's height before and after (the left one for Stereo)
        QRect changed;
    } cases[] = {
        // Truncated: only the rows between the two tops.
        {0, -1, 10, 14, QRect(16, 22, 7, 4)},
        {0, -1, 14, 10, QRect(16, 22, 7, 4)},
        // Stretched: the whole of the taller bar, the picture being squeezed anew.
        {0, 0, 10, 14, QRect(16, 22, 7, 14)},
        {0, 0, 14, 0, QRect(16, 22, 7, 14)},
        // Stereo, upper half: rows above the middle (18).
        {1, -1, 3, 5, QRect(16, 13, 7, 2)},
        {1, 0, 5, 3, QRect(16, 13, 7, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " effect " << c.effect << " "
                                        << c.from << " -> " << c.to);
        VuMeterCanvas canvas;
        canvas.setLook(Look(c.style, c.effect, 8), background, bars);
        std::vector<int> heights(8, 1);
        heights[2] = c.from;
        canvas.show(heights, std::vector<int>(8, 1));
        heights[2] = c.to;
        EXPECT_EQ(canvas.show(heights, std::vector<int>(8, 1)), QRegion(c.changed));
    }

    // Two bars apart: each its own rows, not the rectangle around both.
    VuMeterCanvas mono;
    mono.setLook(Look(0, -1, 8), background, bars);
    mono.show({0, 30, 0, 0, 0, 0, 0, 0});
    const QRegion both = mono.show({0, 28, 0, 0, 0, 0, 2, 0});
    EXPECT_EQ(both, QRegion(QRect(8, 6, 7, 2)) + QRect(48, 34, 7, 2));

    // Stereo, lower half: the right channel's bar falls from row 18.
    VuMeterCanvas canvas;
    canvas.setLook(Look(1, -1, 8), background, bars);
    canvas.show(std::vector<int>(8, 0), {0, 0, 2});
    EXPECT_EQ(canvas.show(std::vector<int>(8, 0), {0, 0, 6}), QRegion(16, 20, 7, 4));
}

TEST(VuMeterCanvasTest, ANewLookStartsFromTheBackground)
{
    const QImage background = Pattern(5), bars = Pattern(6);
    VuMeterCanvas canvas;
    canvas.setLook(Look(0, -1, 8), background, bars);
    canvas.show(std::vector<int>(8, 30));
    ASSERT_NE(canvas.image(), background);
    canvas.setLook(Look(1, 0, 15), background, bars);
    EXPECT_EQ(canvas.image(), background);
    // A look without bands shows the background and takes any heights.
    canvas.setLook(Look(0, -1, 1), background, bars);
    VuSettings none = Look(0, -1, 1);
    none.bands = 0;
    canvas.setLook(none, background, bars);
    EXPECT_TRUE(canvas.show({5, 6, 7}).isEmpty());
    EXPECT_EQ(canvas.image(), background);
}

} // namespace
} // namespace sonolux
