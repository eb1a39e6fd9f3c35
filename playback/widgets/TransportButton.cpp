#include "playback/widgets/TransportButton.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace sonolux {

TransportButton::TransportButton(Glyph glyph, bool actOnPress, QWidget* parent)
    : QWidget(parent), glyph_(glyph), actOnPress_(actOnPress)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    // Reachable with the tab key, pressed with space or enter.
    setFocusPolicy(Qt::TabFocus);
}

QSize TransportButton::sizeHint() const
{
    if (glyph_ == VolumeDownGlyph || glyph_ == VolumeUpGlyph)
        return {22, 22};
    return {34, 26};
}

QImage TransportButton::picture(bool pressed) const
{
    QImage image(size().isEmpty() ? sizeHint() : size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintGlyph(painter, QRectF(QPointF(0, 0), image.size()), pressed);
    return image;
}

void TransportButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGlyph(painter, QRectF(rect()), pressed_);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0x70, 0xf0, 0xff), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
}

void TransportButton::paintGlyph(QPainter& painter, const QRectF& area, bool pressed) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = area.adjusted(1, 1, -1, -1);
    // A rounded key of brushed metal; pressed, it sinks and darkens.
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    if (pressed) {
        face.setColorAt(0, QColor(0x1b, 0x22, 0x2c));
        face.setColorAt(1, QColor(0x2f, 0x3a, 0x48));
    } else {
        face.setColorAt(0, QColor(0x5a, 0x66, 0x76));
        face.setColorAt(0.5, QColor(0x39, 0x43, 0x51));
        face.setColorAt(1, QColor(0x23, 0x2a, 0x34));
    }
    painter.setPen(QPen(pressed ? QColor(0x0c, 0x10, 0x16) : QColor(0x80, 0x8c, 0x9c), 1));
    painter.setBrush(face);
    painter.drawRoundedRect(box, 5, 5);

    QColor ink = glyph_ == RecordGlyph ? QColor(0xff, 0x55, 0x4a) : QColor(0xd8, 0xf6, 0xff);
    if (pressed)
        ink = ink.darker(115);
    const QPointF c = box.center() + (pressed ? QPointF(0.5, 1) : QPointF(0, 0));
    const double s = std::min(box.width(), box.height()) * 0.26;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const auto triangle = [&](double x, double dir) {
        QPainterPath p;
        p.moveTo(x - dir * s * 0.55, c.y() - s);
        p.lineTo(x + dir * s * 0.85, c.y());
        p.lineTo(x - dir * s * 0.55, c.y() + s);
        p.closeSubpath();
        painter.drawPath(p);
    };
    switch (glyph_) {
    case StopGlyph:
        painter.drawRoundedRect(QRectF(c.x() - s * 0.85, c.y() - s * 0.85, s * 1.7, s * 1.7), 1.5,
                                1.5);
        break;
    case PauseGlyph:
        painter.drawRect(QRectF(c.x() - s * 0.85, c.y() - s, s * 0.6, 2 * s));
        painter.drawRect(QRectF(c.x() + s * 0.25, c.y() - s, s * 0.6, 2 * s));
        break;
    case PlayGlyph:
        triangle(c.x(), 1);
        break;
    case RecordGlyph:
        painter.drawEllipse(c, s * 0.85, s * 0.85);
        break;
    case PreviousGlyph:
        painter.drawRect(QRectF(c.x() - s * 1.25, c.y() - s, s * 0.35, 2 * s));
        triangle(c.x() - s * 0.2, -1);
        triangle(c.x() + s * 0.9, -1);
        break;
    case NextGlyph:
        triangle(c.x() - s * 0.9, 1);
        triangle(c.x() + s * 0.2, 1);
        painter.drawRect(QRectF(c.x() + s * 0.9, c.y() - s, s * 0.35, 2 * s));
        break;
    case VolumeDownGlyph:
    case VolumeUpGlyph: {
        // A small speaker and a minus or plus.
        QPainterPath speaker;
        speaker.moveTo(c.x() - s * 1.2, c.y() - s * 0.4);
        speaker.lineTo(c.x() - s * 0.7, c.y() - s * 0.4);
        speaker.lineTo(c.x() - s * 0.1, c.y() - s);
        speaker.lineTo(c.x() - s * 0.1, c.y() + s);
        speaker.lineTo(c.x() - s * 0.7, c.y() + s * 0.4);
        speaker.lineTo(c.x() - s * 1.2, c.y() + s * 0.4);
        speaker.closeSubpath();
        painter.drawPath(speaker);
        painter.setPen(QPen(ink, std::max(1.5, s * 0.3), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(c.x() + s * 0.35, c.y()), QPointF(c.x() + s * 1.25, c.y()));
        if (glyph_ == VolumeUpGlyph)
            painter.drawLine(QPointF(c.x() + s * 0.8, c.y() - s * 0.45),
                             QPointF(c.x() + s * 0.8, c.y() + s * 0.45));
        break;
    }
    }
}

void TransportButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    update();
    if (actOnPress_)
        emit activated();
}

void TransportButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    update();
    if (!actOnPress_ && rect().contains(event->position().toPoint()))
        emit activated();
}

void TransportButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TransportButton::focusInEvent(QFocusEvent*)
{
    update();
}

void TransportButton::focusOutEvent(QFocusEvent*)
{
    update();
}

} // namespace sonolux
