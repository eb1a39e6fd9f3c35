#include "platform/XErrorLog.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <dlfcn.h>

namespace {

std::atomic<int> g_logged{0};
std::atomic<bool> g_installed{false};

int logXError(Display* display, XErrorEvent* event)
{
    char text[160] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr,
                 "Sonolux: X error ignored: %s (request %u.%u, resource 0x%lx, serial %lu)\n", text,
                 unsigned(event->request_code), unsigned(event->minor_code), event->resourceid,
                 event->serial);
    ++g_logged;
    return 0;
}

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);

SetErrorHandler xlibSetErrorHandler()
{
    static const auto real =
        reinterpret_cast<SetErrorHandler>(dlsym(RTLD_NEXT, "XSetErrorHandler"));
    return real;
}

} // namespace

// Takes the place of Xlib's function for the whole process (the program
// exports it, so libraries loaded later call this one). libmpv's video
// output hands "no handler" back just before it closes its display, and the
// closing delivers the errors of its last requests: Xlib's own handler
// would end the process there.
extern "C" __attribute__((visibility("default"))) XErrorHandler
XSetErrorHandler(XErrorHandler handler)
{
    if (!handler && g_installed.load())
        handler = logXError;
    const SetErrorHandler real = xlibSetErrorHandler();
    return real ? real(handler) : nullptr;
}

namespace sonolux {

void InstallXErrorLog()
{
    g_installed = true;
    XSetErrorHandler(logXError);
}

int LoggedXErrorCount()
{
    return g_logged.load();
}

} // namespace sonolux
