// The picture set: every key and number draws, at the sizes and ratios the
// program asks for, and the drawings follow the palette where they should.
#include "resources/SkinArt.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

namespace sonolux {
namespace {

// The device-pixel ratios every scale test covers. The ratio 1.5 checks rounding of sizes that are
// not whole, for example 16 × 1.5 = 24.
const qreal kRatios[] = {1.0, 1.5, 2.0};

// Alpha of the device pixel (x, y).
int alphaAt(const QImage& image, int x, int y)
{
    // Takes device-pixel coordinates, which must lie inside the image.
    return qAlpha(image.pixel(x, y));
}

// Returns true at the first pixel with any alpha; an all-transparent or empty image gives false.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

// The mean colour of the opaque pixels.
QColor meanInk(const QImage& image)
{
    double r = 0, g = 0, b = 0, n = 0;
    // Converted to straight ARGB32 so the colour channels are not scaled down by alpha before they
    // are averaged.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb p = straight.pixel(x, y);
            // Pixels with alpha below 250 are skipped, so antialiased edges do not pull the mean
            // toward the background.
            if (qAlpha(p) < 250)
                continue;
            r += qRed(p), g += qGreen(p), b += qBlue(p), n += 1;
        }
    }
    // Returns an invalid QColor when no pixel is opaque enough.
    return n > 0 ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// Swaps the application palette in for the object's lifetime and restores the saved one on
// destruction, so later tests see the original palette.
class PaletteScope
{
public:
    explicit PaletteScope(const QPalette& palette) : saved_(QGuiApplication::palette())
    {
        QGuiApplication::setPalette(palette);
    }
    ~PaletteScope() { QGuiApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

// The palette is built from the window colour. WindowText and ButtonText get the text colour in
// the active and inactive groups, and disabledText in the disabled group.
QPalette paletteWith(QColor window, QColor text, QColor disabledText)
{
    QPalette palette(window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

TEST(SkinArt, EveryToolbarKeyDrawsAtEachScale)
{
    const QStringList keys = SkinArt::toolbarKeys();
    // Exactly 33 keys. Each must draw a square of qRound(16 × ratio) device pixels, for example 24
    // at 1.5, with the ratio recorded and at least one inked pixel.
    EXPECT_EQ(keys.size(), 33);
    for (const QString& key : keys) {
        const QIcon icon = SkinArt::toolbarIcon(key);
        ASSERT_FALSE(icon.isNull()) << key.toStdString();
        for (const qreal ratio : kRatios) {
            const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio);
            const int device = qRound(16 * ratio);
            EXPECT_EQ(pixmap.size(), QSize(device, device)) << key.toStdString() << " @" << ratio;
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio) << key.toStdString();
            EXPECT_TRUE(hasInk(pixmap.toImage())) << key.toStdString() << " @" << ratio;
        }
    }
    // Any kind of string names a key.
    EXPECT_FALSE(SkinArt::toolbarIcon(QLatin1String("open")).isNull());
    EXPECT_FALSE(SkinArt::toolbarIcon("open").isNull());
    // Unknown and empty keys both give a null icon.
    EXPECT_TRUE(SkinArt::toolbarIcon(u"no-such-key").isNull());
    EXPECT_TRUE(SkinArt::toolbarIcon(u"").isNull());
}

TEST(SkinArt, FileMenuPicturesAreTheToolbarsByPosition)
{
    // Menu positions run from 1 to 9. Positions 0 and 10 fall outside and give null icons.
    for (int image = 1; image <= 9; ++image) {
        const QIcon icon = SkinArt::menuIcon(image);
        // The fourth position is the separator's and has no picture.
        EXPECT_EQ(icon.isNull(), image == 4) << image;
        if (!icon.isNull()) {
            EXPECT_TRUE(hasInk(icon.pixmap(QSize(16, 16), 2.0).toImage())) << image;
        }
    }
    EXPECT_TRUE(SkinArt::menuIcon(0).isNull());
    EXPECT_TRUE(SkinArt::menuIcon(10).isNull());
    // Position 7 draws the same image as the "play" toolbar key.
    EXPECT_EQ(SkinArt::menuIcon(7).pixmap(16).toImage(),
              SkinArt::toolbarIcon(u"play").pixmap(16).toImage());
}

TEST(SkinArt, EveryNumberedPictureDrawsAtItsSizeAndEachScale)
{
    const QList<int> numbers = SkinArt::pictureNumbers();
    for (int number = 101; number <= 130; ++number)
        EXPECT_TRUE(numbers.contains(number)) << number;
    // The Display and VuBox logical sizes are fixed.
    EXPECT_EQ(SkinArt::pictureSize(SkinArt::Display), QSize(293, 60));
    EXPECT_EQ(SkinArt::pictureSize(SkinArt::VuBox), QSize(74, 60));
    for (const int number : numbers) {
        const QSize size = SkinArt::pictureSize(number);
        ASSERT_TRUE(size.isValid()) << number;
        for (const qreal ratio : kRatios) {
            const QPixmap pixmap = SkinArt::picture(number, ratio);
            // Each picture is drawn at qRound(width × ratio) by qRound(height × ratio) device
            // pixels, so the display at 1.5 is 440 × 90, with 439.5 rounding up.
            EXPECT_EQ(pixmap.size(),
                      QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)))
                << number << " @" << ratio;
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio) << number;
            EXPECT_TRUE(hasInk(pixmap.toImage())) << number << " @" << ratio;
        }
    }
    EXPECT_TRUE(SkinArt::picture(100).isNull());
    EXPECT_TRUE(SkinArt::picture(131).isNull());
    // A requested size with zero width gives a null pixmap.
    EXPECT_TRUE(SkinArt::picture(SkinArt::Display, QSize(0, 60), 1.0).isNull());
    // Stretched on request.
    EXPECT_EQ(SkinArt::picture(SkinArt::Wallpaper, QSize(10, 20), 2.0).size(), QSize(20, 40));
}

TEST(SkinArt, PressedPicturesDifferFromReleasedOnesAndShareTheirSize)
{
    // Released pictures sit at FileMenu, FileMenu + 2 and onward, each followed by its pressed
    // picture at +1. The loop stops before ClosePressed.
    for (int released = SkinArt::FileMenu; released < SkinArt::ClosePressed; released += 2) {
        EXPECT_EQ(SkinArt::pictureSize(released), SkinArt::pictureSize(released + 1)) << released;
        EXPECT_NE(SkinArt::picture(released).toImage(), SkinArt::picture(released + 1).toImage())
            << released;
        EXPECT_FALSE(SkinArt::pictureIcon(released).isNull()) << released;
    }
}

// The display is drawn exactly over the panel outline the window is cut to:
// opaque on it, see-through around it, so the shaped panel shows no stray
// edge whatever the ratio.
TEST(SkinArt, DisplayFillsThePanelOutlineOnly)
{
    struct Point
    {
        int x, y;
        bool inside;
    };
    // The points are in logical pixels of the 293 × 60 display, each marked as on or off the panel
    // outline.
    const Point points[] = {
        {1, 1, true},     {291, 58, true}, {20, 58, true},   {150, 20, true},  {60, 47, true},
        {180, 47, true},  {190, 58, true}, {44, 58, true},   {100, 37, false}, {46, 58, false},
        {188, 58, false}, {48, 57, false}, {100, 58, false}, {49, 40, false},  {186, 40, false},
    };
    for (const qreal ratio : kRatios) {
        const QImage display = SkinArt::picture(SkinArt::Display, ratio).toImage();
        for (const Point& p : points) {
            // The device pixel under the logical pixel's centre.
            const int alpha = alphaAt(display, int((p.x + 0.5) * ratio), int((p.y + 0.5) * ratio));
            // Only full opacity or full transparency passes, so no partly transparent pixel may
            // fall on these points.
            EXPECT_EQ(alpha, p.inside ? 255 : 0) << p.x << "," << p.y << " @" << ratio;
        }
    }
}

TEST(SkinArt, IconsTakeTheirInkFromThePalette)
{
    // One icon object, as a tool button keeps it: it follows a palette
    // change made after it was taken.
    const QIcon stop = SkinArt::toolbarIcon(u"stop");
    QColor lightInk, darkInk, disabledInk;
    {
        const PaletteScope light(
            paletteWith(QColor(0xf0, 0xf0, 0xf0), Qt::black, QColor(0xa0, 0xa0, 0xa0)));
        lightInk = meanInk(stop.pixmap(QSize(16, 16), 2.0).toImage());
        disabledInk = meanInk(stop.pixmap(QSize(16, 16), 2.0, QIcon::Disabled).toImage());
    }
    {
        const PaletteScope dark(
            paletteWith(QColor(0x20, 0x20, 0x20), Qt::white, QColor(0x60, 0x60, 0x60)));
        darkInk = meanInk(stop.pixmap(QSize(16, 16), 2.0).toImage());
    }
    // Black text on the light palette gives dark ink and white text on the dark palette gives
    // light ink. The disabled state takes the disabled text colour 0xa0, within 12.
    EXPECT_LT(lightInk.lightness(), 40);
    EXPECT_GT(darkInk.lightness(), 215);
    EXPECT_NEAR(disabledInk.lightness(), 0xa0, 12);
}

TEST(SkinArt, WallpaperFollowsTheWindowColour)
{
    QColor lightGround, darkGround;
    {
        const PaletteScope light(paletteWith(QColor(0xee, 0xee, 0xee), Qt::black, Qt::gray));
        lightGround = SkinArt::picture(SkinArt::Wallpaper).toImage().pixelColor(0, 0);
    }
    {
        const PaletteScope dark(paletteWith(QColor(0x22, 0x22, 0x22), Qt::white, Qt::gray));
        darkGround = SkinArt::picture(SkinArt::Wallpaper).toImage().pixelColor(0, 0);
    }
    // The wallpaper's corner pixel must equal the window colour exactly under each palette.
    EXPECT_EQ(lightGround, QColor(0xee, 0xee, 0xee));
    EXPECT_EQ(darkGround, QColor(0x22, 0x22, 0x22));
}

TEST(SkinArt, AppIconAndCursorDraw)
{
    const QIcon icon = SkinArt::appIcon();
    for (const int size : {16, 22, 32, 48, 128})
        EXPECT_TRUE(hasInk(icon.pixmap(size).toImage())) << size;
    const QCursor cursor = SkinArt::dragCursor();
    EXPECT_FALSE(cursor.pixmap().isNull());
    // The drag cursor's hot spot is at (2, 2).
    EXPECT_EQ(cursor.hotSpot(), QPoint(2, 2));
}

} // namespace
} // namespace sonolux
