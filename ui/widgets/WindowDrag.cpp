/*
 * Serves as an event filter that watch installs on each part. It never consumes events, so the
 * parts still get their presses and moves, and all watched parts share the one offset_.
 */
#include "ui/widgets/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>

namespace sonolux {

void WindowDrag::watch(QWidget* part)
{
    if (part)
        part->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event)
{
    auto* part = qobject_cast<QWidget*>(watched);
    if (!part)
        return false;
    QWidget* window = part->window();
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        // The offset is taken from frameGeometry because move places the frame's corner, so the
        // window stays under the pointer while it is dragged.
        offset_ = e->globalPosition().toPoint() - window->frameGeometry().topLeft();
    } else if (event->type() == QEvent::MouseMove) {
        const auto* e = static_cast<QMouseEvent*>(event);
        // A minimised or maximised window stays where the system keeps it.
        if ((e->buttons() & Qt::LeftButton) && window->windowState() == Qt::WindowNoState)
            window->move(topLeftFor(e->globalPosition().toPoint(), offset_));
    }
    return false;
}

} // namespace sonolux
