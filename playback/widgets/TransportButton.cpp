/*
 * Draws a skin picture as a push button. It emits activated either on a left press or on a left
 * release inside it, as actOnPress chooses. picture(true) takes the picture numbered one after the
 * released one. pressed_ tracks the held state between press, release and release().
 */
#include "playback/widgets/TransportButton.h"

#include "resources/SkinArt.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace sonolux {

TransportButton::TransportButton(int releasedPicture, bool actOnPress, QWidget* parent)
    : QWidget(parent), picture_(releasedPicture), actOnPress_(actOnPress)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Sized from the released picture; picture_ is already set by the initialiser list.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Reachable with the tab key, pressed with space or enter.
    setFocusPolicy(Qt::TabFocus);
}

QSize TransportButton::sizeHint() const
{
    return SkinArt::pictureSize(picture_);
}

void TransportButton::release()
{
    // Clears the pressed look without emitting activated.
    if (!pressed_)
        return;
    pressed_ = false;
    update();
}

QImage TransportButton::picture(bool pressed) const
{
    return SkinArt::picture(pressed ? picture_ + 1 : picture_, devicePixelRatioF()).toImage();
}

void TransportButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, SkinArt::picture(pictureShown(), devicePixelRatioF()));
    // The focus ring appears only when focus last moved in this window by keyboard, not after a
    // click.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x70, 0xf0, 0xff), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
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
    // A release without a matching left press on this button is ignored.
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    update();
    // Releasing outside the button cancels the action.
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
    // Repaints to show or hide the focus ring.
    update();
}

void TransportButton::focusOutEvent(QFocusEvent*)
{
    update();
}

} // namespace sonolux
