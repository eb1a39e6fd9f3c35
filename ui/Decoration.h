#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include <array>

class QFrame;
class QPainter;
class QWidget;

namespace sonolux {

// The decoration every window of the program shares: the tiled wallpaper,
// drawn panel edges, the hover and pressed frames, gradient backgrounds,
// the colour depth test and the topmost switch.

// The wallpaper picture: our default tile until the `Picture` preference
// names a file that loads. A file that does not load keeps the previous one.
class Wallpaper
{
public:
    static const QPixmap& picture();
    // Loads a picture file; false (and the picture unchanged) when it cannot.
    static bool load(const QString& path);
    static void setPicture(const QPixmap& picture);
    static void resetToDefault();
    // The default tile: the picture set's wallpaper.
    static QPixmap defaultPicture();
};

// Tiles the wallpaper over `area` of a surface, row by row from its top-left
// corner, at the picture's own size. Nothing is drawn in the transparent
// view. False when nothing was drawn.
bool TileWallpaper(QPainter& painter, const QRect& area);

enum class PanelEdge
{
    Raised,     // outer and inner raised border
    Sunken,     // outer and inner sunken border
    Etched,     // sunken outer, raised inner
    ThinSunken, // sunken outer only
    EtchedTop   // an etched line one pixel high along the top only
};
// Draws a 3-D edge of the style around `area`.
void DrawPanelEdge(QPainter& painter, const QRect& area, PanelEdge style);

// The four lines of a hover (raised) or pressed frame around a control,
// shown in the control's container. One per window.
class HoverFrame
{
public:
    HoverFrame() = default;
    ~HoverFrame();
    HoverFrame(const HoverFrame&) = delete;
    HoverFrame& operator=(const HoverFrame&) = delete;
    // `width` is the width the frame is reckoned from: the margin is
    // (width - control width) / 30, or / 2 when `wide`.
    void show(QWidget* control, int width, bool pressed, bool wide = false);
    void hide();
    // The lines' rectangles in the container's coordinates (0: left,
    // 1: top, 2: bottom, 3: right), for a control rectangle and width.
    static std::array<QRect, 4> lineRects(const QRect& control, int width, bool wide);

private:
    std::array<QPointer<QFrame>, 4> lines_;
};

struct GradientOptions
{
    bool red = false;
    bool green = false;
    bool blue = false;
    bool horizontal = false; // horizontal bands: the level changes from top to bottom
    bool vertical = true;    // vertical bands: the level changes from left to right
    bool descending = true;  // from full level down to black
    // White: all three channels.
    static GradientOptions white(bool horizontal, bool vertical, bool descending);
};
// Fills `area` with 256 bands of a colour ramp; neither red nor green means
// blue, neither kind of band means vertical bands.
void GradientFill(QPainter& painter, const QRect& area, GradientOptions options);

// The number of colours of the screen: 16, 256, 65000 or 16000000.
int ScreenColours(int bitsPerPixel, int planes);
int ScreenColours();

// Puts a window in or out of the topmost layer without moving or sizing it.
// True when the window system took it.
bool SetTopmost(QWidget* window, bool on);

} // namespace sonolux
