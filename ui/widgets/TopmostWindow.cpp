#include "ui/widgets/TopmostWindow.h"

#include <QWidget>
#include <QWindow>

namespace sonolux {

bool SetTopmost(QWidget* window, bool on)
{
    if (!window)
        return false;
    QWidget* top = window->window();
    Qt::WindowFlags flags = top->windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == on)
        return true;
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (QWindow* handle = top->windowHandle(); handle && top->isVisible()) {
        // Told to the window system directly, a shown window keeps its place
        // and does not blink as it would when its flags were set anew.
        top->overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        const bool visible = top->isVisible();
        const QRect geometry = top->geometry();
        top->setWindowFlags(flags);
        if (visible) {
            top->setGeometry(geometry);
            top->show();
        }
    }
    return top->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on;
}

} // namespace sonolux
