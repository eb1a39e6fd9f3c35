/*
 * Recolours its single SVG document from the application palette on each request. tinted swaps the
 * three marker colours for inks chosen by icon mode and by whether the window colour is dark.
 * scaledPixmap renders the result and stores it in the global pixmap cache, keyed by the
 * recoloured text, the size and the ratio. pixmap and paint both go through scaledPixmap.
 */
#include "resources/TintedSvgIconEngine.h"

#include "resources/SvgRendering.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>

namespace sonolux {
namespace {

bool isDark(const QPalette& palette)
{
    // Lightness runs from 0 to 255; a window colour below the middle counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

struct Inks
{
    QColor ink, accent, warning;
};

Inks inksFor(QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    const bool dark = isDark(palette);
    // The plain ink follows the active button text; accent and warning each pick one of two fixed
    // variants by darkness.
    Inks inks{palette.color(QPalette::Active, QPalette::ButtonText),
              dark ? QColor(0x5e, 0xb0, 0xff) : QColor(0x1f, 0x6f, 0xc5),
              dark ? QColor(0xff, 0x6b, 0x63) : QColor(0xd9, 0x3a, 0x3a)};
    if (mode == QIcon::Disabled) {
        // One flat colour: a disabled button must not keep a lively accent.
        const QColor off = palette.color(QPalette::Disabled, QPalette::ButtonText);
        inks = {off, off, off};
    } else if (mode == QIcon::Selected) {
        // Selected mode changes only the plain ink; accent and warning stay as they are.
        inks.ink = palette.color(QPalette::Active, QPalette::HighlightedText);
    }
    return inks;
}

} // namespace

TintedSvgIconEngine::TintedSvgIconEngine(QByteArray svg) : svg_(std::move(svg)) {}

QByteArray TintedSvgIconEngine::tinted(const QByteArray& svg, QIcon::Mode mode)
{
    const Inks inks = inksFor(mode);
    QByteArray out = svg;
    // Replacements are exact, case-sensitive byte matches; a drawing that spells a marker
    // differently keeps it.
    out.replace(kInk, inks.ink.name(QColor::HexRgb).toLatin1());
    out.replace(kAccent, inks.accent.name(QColor::HexRgb).toLatin1());
    out.replace(kWarning, inks.warning.name(QColor::HexRgb).toLatin1());
    return out;
}

QPixmap TintedSvgIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State,
                                          qreal scale)
{
    // QIcon asks in device pixels and names the ratio they are meant for.
    if (size.isEmpty() || svg_.isEmpty())
        return {};
    const QByteArray document = tinted(svg_, mode);
    // The document's text is part of the key: a palette change gives new
    // colours and so a new entry.
    const QString cacheKey = QStringLiteral("sonolux-icon:%1:%2x%3@%4")
                                 .arg(qHash(document))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(scale);
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap))
        return pixmap;
    // The size is already in device pixels, so it is rendered at ratio 1 and then labelled with
    // the asked ratio: a 32 x 32 request at ratio 2 shows as 16 x 16 logical pixels.
    QImage image = RenderSvg(document, size, 1.0);
    image.setDevicePixelRatio(scale);
    pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

QPixmap TintedSvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

void TintedSvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                                QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize device(qRound(rect.width() * ratio), qRound(rect.height() * ratio));
    painter->drawPixmap(rect, scaledPixmap(device, mode, state, ratio));
}

QSize TintedSvgIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    return size;
}

QString TintedSvgIconEngine::key() const
{
    return QStringLiteral("SonoluxTintedSvg");
}

QIconEngine* TintedSvgIconEngine::clone() const
{
    return new TintedSvgIconEngine(svg_);
}

bool TintedSvgIconEngine::isNull()
{
    return svg_.isEmpty();
}

} // namespace sonolux
