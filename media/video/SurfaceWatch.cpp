/*
 * Filters a window's events and calls the callback once when its native surface is about to be
 * destroyed; stop() ends the filtering.
 */
#include "media/video/SurfaceWatch.h"

#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <utility>

namespace sonolux {

SurfaceWatch::SurfaceWatch(QWindow* window, std::function<void()> going)
    : window_(window), going_(std::move(going))
{
    window->installEventFilter(this);
}

SurfaceWatch::~SurfaceWatch()
{
    stop();
}

void SurfaceWatch::stop()
{
    going_ = nullptr;
    if (window_)
        window_->removeEventFilter(this);
}

bool SurfaceWatch::eventFilter(QObject*, QEvent* event)
{
    // going_ is emptied before the call, so it never runs twice; returning false lets the window
    // handle the event as usual.
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed &&
        going_)
        std::exchange(going_, nullptr)();
    return false;
}

} // namespace sonolux
