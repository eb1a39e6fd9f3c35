/*
 * Paints the VU box pictures in code instead of loading them. The resource number chooses released
 * or pressed and one of three glyphs, drawn on a rounded key of kVuBoxPictureSize at the given
 * pixel ratio.
 */
#include "ui/widgets/VuBoxPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace sonolux {

QPixmap VuBoxPicture(int resource, qreal pixelRatio)
{
    // Even numbers are pressed: 126 gives kind 125 pressed, and 129 gives kind 129 released. Any
    // kind other than minimise or mini view draws the cross.
    const bool pressed = resource % 2 == 0;
    const int kind = pressed ? resource - 1 : resource;
    // The pixmap holds size times ratio device pixels; setting the ratio back makes it paint at 16
    // by 14 logical pixels.
    QPixmap picture(kVuBoxPictureSize * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, which keeps the antialiased
    // edge sharp.
    const QRectF box(0.5, 0.5, kVuBoxPictureSize.width() - 1, kVuBoxPictureSize.height() - 1);
    // A small key of the panel: lit from above when released, sunk when pressed.
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0, pressed ? QColor(0x0b, 0x12, 0x18) : QColor(0x3a, 0x46, 0x55));
    face.setColorAt(1, pressed ? QColor(0x1c, 0x26, 0x31) : QColor(0x17, 0x1e, 0x27));
    painter.setPen(QPen(QColor(0x05, 0x09, 0x0d), 1));
    painter.setBrush(face);
    painter.drawRoundedRect(box, 3, 3);

    const QColor ink = kind == kClosePicture ? QColor(0xff, 0x8a, 0x70) : QColor(0x70, 0xf0, 0xff);
    painter.setPen(QPen(pressed ? ink.darker(130) : ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // A pressed glyph moves half a pixel down and right, so it looks pushed in.
    const QPointF shift = pressed ? QPointF(0.5, 0.5) : QPointF();
    const QRectF glyph = box.adjusted(4.5, 3.5, -4.5, -3.5).translated(shift);
    if (kind == kMinimisePicture) {
        painter.drawLine(QPointF(glyph.left(), glyph.bottom()),
                         QPointF(glyph.right(), glyph.bottom()));
    } else if (kind == kMiniViewPicture) {
        // The window shrinking to its panel.
        painter.setPen(QPen(painter.pen().color(), 1.2));
        painter.drawRect(glyph);
        painter.fillRect(QRectF(glyph.left(), glyph.bottom() - 2.5, glyph.width(), 2.5),
                         painter.pen().color());
    } else {
        painter.drawLine(glyph.topLeft(), glyph.bottomRight());
        painter.drawLine(glyph.bottomLeft(), glyph.topRight());
    }
    return picture;
}

} // namespace sonolux
