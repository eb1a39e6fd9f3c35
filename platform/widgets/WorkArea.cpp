/*
 * Centres a window's frame on the available area of its screen, falling back to the primary
 * screen.
 */
#include "platform/widgets/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace sonolux {

void CentreOnWorkArea(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    // Example: an area at x=0 that is 1920 wide and an 800-wide frame give x = (1920 - 800) / 2 =
    // 560.
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

} // namespace sonolux
