/*
 * Drawing helpers for the interface. One wallpaper pixmap, kept in a function-local static, is
 * shared by every Wallpaper member and by TileWallpaper, so a successful load, setPicture or reset
 * shows at the next paint. DrawPanelEdge draws bevels in the application palette's colours.
 * HoverFrame lays four one-pixel QFrame siblings around a control. GradientFill paints 256 grey or
 * colour bands, and ScreenColours and SetTopmost read and change the screen and the window.
 */
#include "ui/Decoration.h"

#include "core/AppState.h"
#include "resources/SkinArt.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace sonolux {
namespace {

// Built on first call from defaultPicture() and replaced in place afterwards, so the reference
// that picture() hands out always refers to the one current pixmap.
QPixmap& currentWallpaper()
{
    static QPixmap picture = Wallpaper::defaultPicture();
    return picture;
}

} // namespace

// The scale is read only when this runs, at first use or in resetToDefault. Without a primary
// screen it uses 1.0.
QPixmap Wallpaper::defaultPicture()
{
    // The picture set's tile, for the primary screen's scale; it follows
    // the palette, so a light or a dark desktop keeps its contrast.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return SkinArt::picture(SkinArt::Wallpaper, screen ? screen->devicePixelRatio() : 1.0);
}

const QPixmap& Wallpaper::picture()
{
    return currentWallpaper();
}

// An empty path, an unreadable file or a null result returns false and keeps the current picture.
// Only a good load replaces it.
bool Wallpaper::load(const QString& path)
{
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path) || picture.isNull())
        return false;
    currentWallpaper() = picture;
    return true;
}

// A null pixmap is ignored without notice, so the wallpaper can never become empty through this
// call.
void Wallpaper::setPicture(const QPixmap& picture)
{
    if (!picture.isNull())
        currentWallpaper() = picture;
}

void Wallpaper::resetToDefault()
{
    currentWallpaper() = defaultPicture();
}

// False tells the caller that nothing was painted: ShowTrans is set, there is no picture, or the
// area is empty. The caller must then fill the area itself.
bool TileWallpaper(QPainter& painter, const QRect& area)
{
    if (appState().ShowTrans)
        return false;
    const QPixmap& picture = Wallpaper::picture();
    if (picture.isNull() || area.isEmpty())
        return false;
    // Tiles of the picture's own size from the area's top-left corner, so
    // the pattern stays put while the surface grows.
    painter.save();
    // Source mode copies the tile's pixels, alpha included, instead of blending them over what was
    // drawn before. save/restore give the caller its own mode back.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawTiledPixmap(area, picture, QPoint(0, 0));
    painter.restore();
    return true;
}

// With antialiasing off, each one-pixel line lands on whole pixels. The top and left lines stop
// one pixel short, so the bottom-right colour owns the top-right and bottom-left corners. Two-tone
// styles draw a second outline one pixel inside, which makes a two-pixel bevel.
void DrawPanelEdge(QPainter& painter, const QRect& area, PanelEdge style)
{
    const QPalette palette = QApplication::palette();
    const QColor light = palette.color(QPalette::Light);
    const QColor midlight = palette.color(QPalette::Midlight);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor shadow = palette.color(QPalette::Shadow);
    // One rectangle's outline: top and left in one colour, bottom and right
    // in the other.
    const auto outline = [&painter](const QRect& r, const QColor& topLeft,
                                    const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        painter.setPen(bottomRight);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect inner = area.adjusted(1, 1, -1, -1);
    switch (style) {
    case PanelEdge::Raised:
        outline(area, midlight, shadow);
        outline(inner, light, dark);
        break;
    case PanelEdge::Sunken:
        outline(area, dark, light);
        outline(inner, shadow, midlight);
        break;
    case PanelEdge::Etched:
        outline(area, dark, light);
        outline(inner, light, dark);
        break;
    case PanelEdge::ThinSunken:
        outline(area, dark, light);
        break;
    case PanelEdge::EtchedTop:
        painter.setPen(dark);
        painter.drawLine(area.left(), area.top(), area.right(), area.top());
        painter.setPen(light);
        painter.drawLine(area.left(), area.top() + 1, area.right(), area.top() + 1);
        break;
    }
    painter.restore();
}

// QPointer turns null if the parent already deleted a line. Deleting that null is a no-op, so
// nothing is freed twice.
HoverFrame::~HoverFrame()
{
    for (QPointer<QFrame>& line : lines_)
        delete line.data();
}

// The margin uses integer division: control width 40 and width 100 give m = 60/2 = 30 when wide,
// or 60/30 = 2 otherwise. The rectangles are the left, top, bottom and right lines. The bottom
// line is one pixel longer, so it reaches the right line's corner.
std::array<QRect, 4> HoverFrame::lineRects(const QRect& control, int width, bool wide)
{
    const int l = control.left();
    const int t = control.top();
    const int w = control.width();
    const int h = control.height();
    const int m = (width - w) / (wide ? 2 : 30);
    return {QRect(l - m, t - m, 1, h + 2 * m), QRect(l - m, t - m, w + 2 * m, 1),
            QRect(l - m, t + h + m, w + 2 * m + 1, 1), QRect(l + w + m, t - m, 1, h + 2 * m)};
}

// The lines are children of the control's parent, because control->geometry() is in that parent's
// coordinates. A line is reparented if the control has moved to another container.
void HoverFrame::show(QWidget* control, int width, bool pressed, bool wide)
{
    if (!control || !control->parentWidget())
        return;
    QWidget* container = control->parentWidget();
    const std::array<QRect, 4> rects = lineRects(control->geometry(), width, wide);
    const QPalette palette = QApplication::palette();
    const QColor highlight = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Shadow);
    for (int i = 0; i < 4; ++i) {
        QPointer<QFrame>& line = lines_[static_cast<std::size_t>(i)];
        if (!line)
            line = new QFrame(container);
        else if (line->parentWidget() != container)
            line->setParent(container);
        line->setObjectName(QStringLiteral("Line1(%1)").arg(i));
        // Mouse events pass through, so the frame never takes hover or clicks from the control
        // under it.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        const bool first = i < 2;
        // Left and top use Light and bottom and right use Shadow, which looks raised. pressed
        // swaps the two and gives a sunken look.
        const QColor colour = (first != pressed) ? highlight : shadow;
        line->setAutoFillBackground(true);
        QPalette own = line->palette();
        own.setColor(QPalette::Window, colour);
        line->setPalette(own);
        line->setGeometry(rects[static_cast<std::size_t>(i)]);
        // Raised above the sibling widgets so the lines are not hidden behind them.
        line->raise();
        line->show();
    }
}

// The lines are only hidden, so the next show() reuses them instead of creating new frames.
void HoverFrame::hide()
{
    for (QPointer<QFrame>& line : lines_) {
        if (line)
            line->hide();
    }
}

// Turning on all three channels makes the bands run from black to white through greys.
GradientOptions GradientOptions::white(bool horizontal, bool vertical, bool descending)
{
    GradientOptions o;
    o.red = o.green = o.blue = true;
    o.horizontal = horizontal;
    o.vertical = vertical;
    o.descending = descending;
    return o;
}

void GradientFill(QPainter& painter, const QRect& area, GradientOptions options)
{
    if (!painter.isActive() || area.isEmpty())
        return;
    // A gradient with no channel or no direction still paints: it falls back to blue, and to
    // vertical bands.
    if (!options.red && !options.green)
        options.blue = true;
    if (!options.horizontal && !options.vertical)
        options.vertical = true;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // 256 bands on a 512-unit scale, two units each.
    painter.translate(area.topLeft());
    // The area is mapped onto a 512 by 512 space. On an area 256 pixels wide, each two-unit
    // vertical band is one pixel wide.
    painter.scale(area.width() / 512.0, area.height() / 512.0);
    for (int i = 0; i < 256; ++i) {
        // descending starts at 255, so the brightest band is at the top or left.
        const int level = options.descending ? 255 - i : i;
        const QColor colour(options.red ? level : 0, options.green ? level : 0,
                            options.blue ? level : 0);
        if (options.horizontal)
            painter.fillRect(QRectF(0, 2 * i, 512, 2), colour);
        if (options.vertical)
            painter.fillRect(QRectF(2 * i, 0, 2, 512), colour);
    }
    painter.restore();
}

// One bit per pixel gives 16 with four planes, otherwise 0. Any depth other than 1, 8 or 16, such
// as 24 or 32, counts as 16000000.
int ScreenColours(int bitsPerPixel, int planes)
{
    if (bitsPerPixel == 1)
        return planes == 4 ? 16 : 0;
    if (bitsPerPixel == 8)
        return 256;
    if (bitsPerPixel == 16)
        return 65000;
    return 16000000;
}

int ScreenColours()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen this assumes depth 24. planes is 1, so a one-bit screen reports 0.
    return ScreenColours(screen ? screen->depth() : 24, 1);
}

bool SetTopmost(QWidget* window, bool on)
{
    if (!window)
        return false;
    // The flag belongs to the top-level window, so a child widget passed in is raised to its
    // window.
    window = window->window();
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return true;
    // Changing window flags hides a visible widget in Qt, so the geometry is saved before the
    // change. Afterwards it is set again and the window is shown.
    const bool visible = window->isVisible();
    const QRect place = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        window->setGeometry(place);
        window->show();
    }
    // Reports whether the flag now matches on, rather than assuming the change worked.
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on;
}

} // namespace sonolux
