// The meter's pictures: the bar gradient by colour and display, the
// background, and the fill's band order.
#include "playback/widgets/VuGradients.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace sonolux {
namespace {

QImage Filled(QSize size, const GradientOptions& options)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    GradientFill(painter, image.rect(), options);
    return image;
}

TEST(GradientFill, BarPictureFadesFromTheColourAtTheTopToBlack)
{
    const struct
    {
        int colour;
        bool red, green, blue;
    } cases[] = {{0, true, true, true},
                 {1, true, false, false},
                 {2, false, true, false},
                 {3, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        const QImage bar = Filled(QSize(62, 36), VuBarGradient(c.colour, true));
        const QColor top = bar.pixelColor(30, 0), bottom = bar.pixelColor(30, 35);
        EXPECT_EQ(top.red() > 240, c.red);
        EXPECT_EQ(top.green() > 240, c.green);
        EXPECT_EQ(top.blue() > 240, c.blue);
        EXPECT_LT(std::max({bottom.red(), bottom.green(), bottom.blue()}), 16);
        // Horizontal bands: every column the same, rows growing darker.
        for (int y = 0; y < 36; ++y) {
            EXPECT_EQ(bar.pixel(0, y), bar.pixel(61, y)) << y;
            if (y > 0) {
                EXPECT_LE(qGray(bar.pixel(0, y)), qGray(bar.pixel(0, y - 1))) << y;
            }
        }
    }
}

TEST(GradientFill, FewColoursGiveAWhiteGradientFromLeftToRightWhateverTheColour)
{
    for (int colour = 0; colour < 4; ++colour) {
        const QImage bar = Filled(QSize(62, 36), VuBarGradient(colour, false));
        const QColor left = bar.pixelColor(0, 10), right = bar.pixelColor(61, 10);
        EXPECT_LT(left.red(), 16) << colour;
        EXPECT_GT(right.red(), 240) << colour;
        EXPECT_EQ(right.red(), right.green());
        EXPECT_EQ(right.green(), right.blue());
        EXPECT_EQ(bar.pixel(31, 0), bar.pixel(31, 35)) << colour;
    }
}

TEST(GradientFill, BackgroundRunsFromBlackAtTheTopToWhiteAtTheBottom)
{
    const QImage background = Filled(QSize(62, 36), VuBackgroundGradient());
    EXPECT_LT(qGray(background.pixel(5, 0)), 16);
    EXPECT_GT(qGray(background.pixel(5, 35)), 240);
    EXPECT_EQ(background.pixelColor(5, 35).red(), background.pixelColor(5, 35).blue());
}

TEST(GradientFill, WithBothDirectionsTheVerticalBandOfEachStepWins)
{
    // On a 512 x 512 picture step i owns row pair 2i and column pair 2i, so
    // a pixel shows the later of its row's and its column's steps; at the
    // same step the vertical band is drawn last.
    GradientOptions o;
    o.red = true;
    o.horizontal = true;
    o.vertical = true;
    o.descending = true;
    const QImage image = Filled(QSize(512, 512), o);
    const struct
    {
        int x, y;
        int level;
    } cases[] = {
        {0, 0, 255}, {511, 0, 0}, {0, 511, 0}, {256, 100, 255 - 128}, {40, 300, 255 - 150}};
    for (const auto& c : cases) {
        const QColor colour = image.pixelColor(c.x, c.y);
        EXPECT_EQ(colour.red(), c.level) << c.x << "," << c.y;
        EXPECT_EQ(colour.green(), 0);
        EXPECT_EQ(colour.blue(), 0);
    }
}

} // namespace
} // namespace sonolux
