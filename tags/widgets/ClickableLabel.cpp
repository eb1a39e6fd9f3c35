/*
 * Turns mouse events on a QLabel into clicked, doubleClicked and entered signals, still passing
 * each event on to QLabel.
 */
#include "tags/widgets/ClickableLabel.h"

#include <QMouseEvent>

namespace sonolux {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A left release outside the label does not count, so dragging off cancels a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

void ClickableLabel::enterEvent(QEnterEvent* event)
{
    emit entered();
    QLabel::enterEvent(event);
}

} // namespace sonolux
