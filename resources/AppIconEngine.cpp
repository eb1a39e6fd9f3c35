/*
 * Renders one of two SVG documents for each request and keeps the pixmaps, keyed by device size
 * and ratio. paint and pixmap both go through scaledPixmap, so all three share the same store.
 */
#include "resources/AppIconEngine.h"

#include "resources/SvgRendering.h"

#include <QPainter>
#include <QPixmap>

namespace sonolux {

AppIconEngine::AppIconEngine(QByteArray smallSvg, QByteArray largeSvg)
    : small_(std::move(smallSvg)), large_(std::move(largeSvg))
{}

QPixmap AppIconEngine::scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale)
{
    // QIcon asks in device pixels and names the ratio they are meant for.
    const QPair<QSize, qreal> key(size, scale);
    if (const auto known = rendered_.constFind(key); known != rendered_.constEnd())
        return *known;
    // The longer side decides: 24 x 24 uses the small drawing, 24 x 32 the large one.
    const bool small = qMax(size.width(), size.height()) <= 24;
    // Rendered at ratio 1 so that size counts as device pixels; the asked ratio is attached
    // afterwards.
    QImage image = RenderSvg(small ? small_ : large_, size, 1.0);
    image.setDevicePixelRatio(scale);
    // A few sizes in practice; a caller walking through many does not grow it without end.
    if (rendered_.size() >= 32)
        rendered_.clear();
    return rendered_[key] = QPixmap::fromImage(std::move(image));
}

QPixmap AppIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

void AppIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                          QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A 16 x 16 rect on a ratio-1.5 device asks for 24 x 24, which selects the small drawing.
    const QSize device(qRound(rect.width() * ratio), qRound(rect.height() * ratio));
    painter->drawPixmap(rect, scaledPixmap(device, mode, state, ratio));
}

QSize AppIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    return size;
}

QString AppIconEngine::key() const
{
    return QStringLiteral("SonoluxAppIcon");
}

QIconEngine* AppIconEngine::clone() const
{
    return new AppIconEngine(small_, large_);
}

bool AppIconEngine::isNull()
{
    return small_.isEmpty() && large_.isEmpty();
}

} // namespace sonolux
