#include "ui/WindowShapes.h"

namespace sonolux {
namespace {

// Right and bottom edges exclusive, as the outline's table reads.
QRect span(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

QRegion PanelOutline(const QRect& display, const QRect& vuBox)
{
    QRegion outline;
    if (display.size() == kSkinDisplaySize) {
        const QPoint at = display.topLeft();
        // The time part, the title strip and the right block of the display.
        outline += span(0, 0, 45, 60).translated(at);
        outline += span(0, 0, 293, 35).translated(at);
        outline += span(189, 0, 293, 60).translated(at);
        // The transport row between its two round ends.
        outline += span(56, 39, 179, 55).translated(at);
        outline += QRegion(span(48, 39, 64, 56).translated(at), QRegion::Ellipse);
        outline += QRegion(span(171, 39, 187, 56).translated(at), QRegion::Ellipse);
    } else if (!display.isEmpty()) {
        outline += display;
    }
    if (!vuBox.isEmpty())
        outline += vuBox;
    return outline;
}

QRegion TransparentRegion(const TransparentLayout& layout)
{
    const int width = layout.window.width();
    const int height = layout.window.height();
    // The bands end one pixel past the playlist's right edge.
    const int bandRight =
        layout.playlist.isEmpty() ? width : layout.playlist.x() + layout.playlist.width() + 1;

    QRegion region(0, 0, width, layout.innerTop + 2);
    // Folded to the panel, the playlist is gone and so is its band.
    if (!layout.playlist.isEmpty() && !layout.folded) {
        region += QRect(0, layout.playlist.y() - 4, bandRight, layout.playlist.height() + 7);
    }
    region += PanelOutline(layout.display, layout.vuBox);
    if (!layout.toolBand.isEmpty())
        region += QRect(0, layout.toolBand.y(), bandRight, layout.toolBand.height());
    if (!layout.statusBar.isEmpty()) {
        const int top = layout.statusBar.y() - 2;
        region += QRect(0, top, bandRight, height - top);
    }
    return region & QRegion(0, 0, width, height);
}

} // namespace sonolux
