#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

namespace sonolux {

// The display picture the panel outline is drawn for.
inline constexpr QSize kSkinDisplaySize{293, 60};

// The control panel's outline: the display's rounded silhouette (its time
// and title part, the transport row with round ends) and the VU box beside
// it. display and vuBox are in the same coordinates, which are also those
// of the result. A display of another size shows as its whole rectangle: the
// silhouette fits the skin's picture only.
QRegion PanelOutline(const QRect& display, const QRect& vuBox);

// Where the main window's parts lie, in pixels relative to the window's
// top-left corner, for the transparent view.
struct TransparentLayout
{
    QSize window;
    int innerTop = 0; // where the area under the caption and menu bar begins
    QRect playlist;
    bool folded = false; // folded down to the panel: the playlist is out of sight
    QRect display;
    QRect vuBox;
    QRect toolBand;  // the top tool-bar band; empty when there is none
    QRect statusBar; // empty when the status bar is hidden
};

// The transparent view: the top strip, the band of the playlist (unless the
// window is folded to the panel), the panel outline, the tool-bar band and
// the status bar's band; the desktop shows through everything else. The
// bands reach from the window's left edge to one pixel past the playlist.
QRegion TransparentRegion(const TransparentLayout& layout);

} // namespace sonolux
