/*
 * Turns an SVG document into a transparent, premultiplied image sized for the given device pixel
 * ratio; the icon engines and the skin pictures render through it.
 */
#include "resources/SvgRendering.h"

#include <QPainter>
#include <QSvgRenderer>

namespace sonolux {

QImage RenderSvg(const QByteArray& svg, QSize logicalSize, qreal devicePixelRatio)
{
    // An empty size, or a ratio that is zero, negative or NaN, gives a null image; the negated
    // comparison is what also catches NaN.
    if (logicalSize.isEmpty() || !(devicePixelRatio > 0))
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    const QSize device(qRound(logicalSize.width() * devicePixelRatio),
                       qRound(logicalSize.height() * devicePixelRatio));
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace sonolux
