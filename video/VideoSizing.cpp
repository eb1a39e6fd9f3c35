/*
 * Computes the video window's geometry from a VideoWindowMetrics snapshot without touching any
 * window: the picture size comes from the device's "where" answer, OuterRectForSize turns a
 * "Taille" item into an outer rectangle, and FitOuterRectToScreen shrinks that rectangle to the
 * screen's available area keeping the picture's proportions. CentredIn does the centring for both
 * when `centre` is set.
 */
#include "video/VideoSizing.h"

#include <QStringList>

#include <cmath>

namespace sonolux {

namespace {

// The picture's proportions; 0 when the source has no size, which turns the
// proportional fitting off.
double widthPerHeight(const QSize& s)
{
    // A 640x480 source gives 1.333.
    return s.width() > 0 && s.height() > 0 ? double(s.width()) / s.height() : 0.0;
}

} // namespace

std::optional<QSize> SourceSizeFromWhere(const QString& answer)
{
    // simplified collapses runs of spaces, so "0  0 640 480" still splits into four fields.
    const QStringList n = answer.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (n.isEmpty())
        return std::nullopt;
    int w = 0;
    int h = 0;
    // With fewer than four fields w and h stay 0 and the placeholder is returned; fields that are
    // not numbers read as 0 through toInt.
    if (n.size() >= 4) {
        // For "0 0 640 480" this gives 640x480.
        w = n[2].toInt() - n[0].toInt();
        h = n[3].toInt() - n[1].toInt();
    }
    if (w <= 0 || h <= 0)
        return QSize(33, 33);
    return QSize(w, h);
}

QRect CentredIn(const QRect& rect, const QRect& area)
{
    // Only the size is kept; with area 0,0 1920x1080 and a 640x480 rectangle the top-left becomes
    // (640, 300), halves rounded towards zero.
    QRect r(QPoint(0, 0), rect.size());
    r.moveTopLeft(QPoint(area.left() + (area.width() - r.width()) / 2,
                         area.top() + (area.height() - r.height()) / 2));
    return r;
}

std::optional<QRect> OuterRectForSize(VideoSize size, const VideoWindowMetrics& m)
{
    const int fw = m.frame.width();
    const int fh = m.frame.height();
    QSize outer;
    switch (size) {
    case VideoSize::Half:
        // Source 640x480, frame 16x39 and bar 24 give an outer 336x303.
        outer = QSize(m.source.width() / 2 + fw, m.source.height() / 2 + fh + m.bar);
        break;
    case VideoSize::Normal:
        outer = QSize(m.source.width() + fw, m.source.height() + fh + m.bar);
        break;
    case VideoSize::Double:
        outer = QSize(2 * m.source.width() + fw, 2 * m.source.height() + fh + m.bar);
        break;
    // No frame is added here, unlike the other sizes.
    case VideoSize::QuarterScreen:
        // A quarter of the screen's area, frame included.
        outer = QSize(m.screen.width() / 2, m.screen.height() / 2 + m.bar);
        break;
    case VideoSize::HalfScreen:
        // On a 1920x1080 screen this is 1280x720 plus frame and bar.
        outer = QSize(int(m.screen.width() / 1.5) + fw, int(m.screen.height() / 1.5) + fh + m.bar);
        break;
    case VideoSize::Maximized:
        // The available area is returned as is, skipping the minimum size and the fitting below.
        return m.screen;
    case VideoSize::FullScreen:
    case VideoSize::Custom:
        return std::nullopt;
    }
    // Keeps the inner picture at least 1x1 pixel.
    outer = outer.expandedTo(QSize(1 + fw, 1 + fh + m.bar));
    // The window keeps its current top-left unless centring is on.
    QRect r(m.current.topLeft(), outer);
    if (m.centre)
        r = CentredIn(r, m.screen);
    return FitOuterRectToScreen(r, m);
}

QRect FitOuterRectToScreen(const QRect& outer, const VideoWindowMetrics& m)
{
    const double ratio = widthPerHeight(m.source);
    const int fw = m.frame.width();
    // fh folds the bar into the frame height, so w and h are the picture's own size.
    const int fh = m.frame.height() + m.bar;
    int w = outer.width() - fw;
    int h = outer.height() - fh;
    bool changed = false;
    // Height is cut first, then width; a width cut recomputes height from width, so the result
    // fits both ways. Double of 640x480 with frame 0x30 on a 1280x720 screen: h 960 is cut to 690,
    // w becomes 920, outer 920x720.
    if (h + fh > m.screen.height()) {
        h = std::max(1, m.screen.height() - fh);
        // With ratio 0 only the side that overflows shrinks.
        if (ratio > 0)
            w = std::max(1, int(std::lround(h * ratio)));
        changed = true;
    }
    if (w + fw > m.screen.width()) {
        w = std::max(1, m.screen.width() - fw);
        if (ratio > 0)
            h = std::max(1, int(std::lround(w / ratio)));
        changed = true;
    }
    // A rectangle that already fits is returned without centring.
    if (!changed)
        return outer;
    QRect r(outer.topLeft(), QSize(w + fw, h + fh));
    if (m.centre)
        r = CentredIn(r, m.screen);
    return r;
}

bool FullScreenPossible(const QString& extension, const QString& productName)
{
    // All three comparisons ignore case, so "AVI" matches.
    return extension.compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0 ||
           productName.compare(QLatin1String("activemovie"), Qt::CaseInsensitive) == 0 ||
           productName.endsWith(QLatin1String("(libmpv)"), Qt::CaseInsensitive);
}

} // namespace sonolux
