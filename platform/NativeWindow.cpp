#include "platform/NativeWindow.h"

#include <QGuiApplication>
#include <QWindow>

namespace sonolux {

namespace {

QWindow* ownWindow(quint64 handle)
{
    if (handle == 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        // handle() first: winId() would create a native window for one that
        // has none yet.
        if (w->handle() && quint64(w->winId()) == handle)
            return w;
    return nullptr;
}

} // namespace

bool ShowFramedOnTop(quint64 handle)
{
    QWindow* w = ownWindow(handle);
    if (!w)
        return false;
    // A window manager reads the frame and the layer of a window when it is
    // mapped (without one, the layer is written only then): a window not
    // shown yet takes them at once, a shown one has them passed on.
    w->setFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                Qt::WindowStaysOnTopHint);
    w->showNormal();
    w->requestActivate();
    return true;
}

} // namespace sonolux
