#include "media/video/XErrorHandlerKeeper.h"

#if SONOLUX_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace sonolux {

void* CurrentXErrorHandler()
{
#if SONOLUX_HAVE_X11
    // Xlib only tells the handler when it is replaced.
    const XErrorHandler handler = XSetErrorHandler(nullptr);
    XSetErrorHandler(handler);
    return reinterpret_cast<void*>(handler);
#else
    return nullptr;
#endif
}

void RestoreXErrorHandler(void* handler)
{
#if SONOLUX_HAVE_X11
    if (handler)
        XSetErrorHandler(reinterpret_cast<XErrorHandler>(handler));
#else
    (void)handler;
#endif
}

} // namespace sonolux
