#include "platform/XErrorLog.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

using namespace sonolux;

namespace {

int libraryHandler(Display*, XErrorEvent*)
{
    return 0;
}

// What ended Sonolux: a window goes with its widget while the video
// output's own X connection still sets a property on it; the output then
// hands "no handler" back and closes its connection, which delivers the error.
[[noreturn]] void propertyOnAWindowThatIsGone(bool libraryDropsItsHandler)
{
    InstallXErrorLog();
    Display* widgets = XOpenDisplay(nullptr);
    Display* video = XOpenDisplay(nullptr);
    if (!widgets || !video)
        std::exit(2);
    const Window window =
        XCreateSimpleWindow(widgets, DefaultRootWindow(widgets), 0, 0, 16, 16, 0, 0, 0);
    XSync(widgets, False);
    if (libraryDropsItsHandler)
        XSetErrorHandler(libraryHandler);
    XDestroyWindow(widgets, window);
    XSync(widgets, False);
    const long pid = 1;
    XChangeProperty(video, window, XInternAtom(video, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    if (libraryDropsItsHandler)
        XSetErrorHandler(nullptr);
    XCloseDisplay(video);
    XCloseDisplay(widgets);
    std::fprintf(stderr, "still running, %d logged\n", LoggedXErrorCount());
    std::exit(0);
}

TEST(XErrorLog, AnXErrorIsLoggedAndTheProcessCarriesOn)
{
    Display* probe = XOpenDisplay(nullptr);
    if (!probe)
        GTEST_SKIP() << "needs an X server";
    XCloseDisplay(probe);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool libraryDropsItsHandler : {false, true}) {
        SCOPED_TRACE(libraryDropsItsHandler ? "a library set a handler and dropped it"
                                            : "nobody touched the handler");
        EXPECT_EXIT(propertyOnAWindowThatIsGone(libraryDropsItsHandler), testing::ExitedWithCode(0),
                    "BadWindow(.|\n)*still running, 1 logged");
    }
}

} // namespace
