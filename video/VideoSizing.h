#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace sonolux {

// The eight sizes of the video window's "Taille" menu, in menu order.
enum class VideoSize
{
    Half = 0,          // "Moitié", F5
    Normal = 1,        // F6
    Double = 2,        // F7
    QuarterScreen = 3, // "1/4 écran", F8
    HalfScreen = 4,    // "1/2 écran", F9
    Maximized = 5,     // "Agrandi", F11
    FullScreen = 6,    // "Plein écran", F12
    Custom = 7         // "Personnalisé": whatever the user dragged
};

inline constexpr int kVideoSizeCount = 8;

// The picture's size from the device's answer to "where source" ("x y x2 y2",
// or the rectangle as left, top, width, height: both read the same for a
// rectangle at 0 0). Nothing when the answer is empty; a device that gives a
// zero size gets a small placeholder so the window still opens.
std::optional<QSize> SourceSizeFromWhere(const QString& answer);

// What the window needs to know to size itself. All lengths are
// device-independent pixels, so a size means the same on a high-density
// screen and the picture is scaled by the device, not by us.
struct VideoWindowMetrics
{
    QSize source;  // the picture's own size
    QRect screen;  // the screen the window is on
    QSize frame;   // outer minus inner size of the window
    int bar = 0;   // the command bar's height when shown, else 0
    QRect current; // the window's outer rectangle now
    bool centre = true;
};

// The window's outer rectangle for a size of the menu, already fitted to
// the screen. Nothing for full screen and "Personnalisé", which keep the
// window as it is.
std::optional<QRect> OuterRectForSize(VideoSize size, const VideoWindowMetrics& m);

// A window taller or wider than the screen shrinks until it fits, keeping
// the picture's proportions; centred afterwards when `centre` is set.
QRect FitOuterRectToScreen(const QRect& outer, const VideoWindowMetrics& m);

// The rectangle `inner` moved to the middle of `area`.
QRect CentredIn(const QRect& rect, const QRect& area);

// Full screen is offered for AVI files and for the device whose product name
// is ActiveMovie. All three video devices here draw through the same player,
// which shows any picture it plays full screen, so our own devices qualify
// too (their product names end in "(libmpv)").
bool FullScreenPossible(const QString& extension, const QString& productName);

} // namespace sonolux
