// Sonolux: start-up, the one argument, and the orderly end.
#include "app/MissingSeams.h"
#include "app/widgets/FirstPaintReport.h"
#include "app/widgets/ProgramSession.h"
#include "platform/TerminationSignals.h"
#include "platform/widgets/WindowAccessibility.h"
#include "resources/SkinArt.h"
#include "ui/Sono.h"

#include <QApplication>
#include <QDateTime>
#include <QSessionManager>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#ifdef SONOLUX_HAVE_XCB
#include <xcb/xcb.h>
#endif
#ifdef SONOLUX_HAVE_X11
#include "platform/XErrorLog.h"
#endif

namespace {

// A seam nobody provides would make its feature do nothing without a word:
// a debug build refuses to start, a release build says it once.
void reportMissingSeams()
{
    const QStringList missing = sonolux::MissingSeams();
    if (missing.isEmpty())
        return;
    const QByteArray text =
        "Sonolux: no subsystem provides " + missing.join(QStringLiteral(", ")).toLocal8Bit();
#ifdef NDEBUG
    qWarning("%s", text.constData());
#else
    qFatal("%s", text.constData());
#endif
}

// Qt aborts when its platform cannot reach a display; say it in one line instead.
bool displayAvailable(QString* why)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true; // offscreen, wayland, ... : Qt's own business
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && platform.isEmpty())
            return true;
        *why = QStringLiteral("no display is available (DISPLAY is not set)");
        return false;
    }
#ifdef SONOLUX_HAVE_XCB
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    if (!ok) {
        *why =
            QStringLiteral("cannot connect to the display %1").arg(qEnvironmentVariable("DISPLAY"));
        return false;
    }
#endif
    return true;
}

void ignoreSignal(int) {}

// A write past the file-size limit fails with EFBIG and is reported where it
// is made; by default the signal would end the process. A handler rather
// than SIG_IGN, so that programs started from Sonolux get the default back.
void surviveFileSizeLimit()
{
    struct sigaction action = {};
    action.sa_handler = ignoreSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace sonolux;

    QString why;
    if (!displayAvailable(&why)) {
        std::fprintf(stderr, "sonolux: %s; start it from a desktop session.\n", qPrintable(why));
        return 1;
    }

    surviveFileSizeLimit();

    QApplication application(argc, argv);
#ifdef SONOLUX_HAVE_X11
    // After Qt's own (which says nothing), so that an X error is logged.
    InstallXErrorLog();
#endif
    InstallWindowAccessibility();
    QApplication::setApplicationName(QStringLiteral("sonolux"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvane Sonolux"));
    QApplication::setDesktopFileName(QStringLiteral("sonolux"));
    QApplication::setWindowIcon(SkinArt::appIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    // Stored numbers and libmpv both want '.' as the decimal point.
    std::setlocale(LC_NUMERIC, "C");

    // Installed first, so that a signal arriving during start-up waits for the
    // main window's closing instead of killing the process.
    TerminationSignals terminationSignals;

    QApplication::setOverrideCursor(Qt::WaitCursor);

    // SIGTERM, SIGINT, the terminal hanging up and the session ending all run
    // the main window's closing, so nothing that must survive the run is lost;
    // there is nobody to ask, so unsaved work goes to a recovery file.
    ProgramSession session(QApplication::arguments().mid(1));
    bool looping = false;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &application,
                     [&session, &looping] {
                         session.endUnattended();
                         // Start-up's message boxes wait in event loops of their
                         // own, which quitting does not reach before the
                         // program's loop runs.
                         if (!looping)
                             QCoreApplication::exit(0);
                     });
    if (!session.begin())
        return session.exitCode();
    reportMissingSeams();
    Sono& sono = *session.mainWindow();
    FirstPaintReport::watchIfAsked(sono);

    QObject::connect(&application, &QGuiApplication::commitDataRequest, &sono,
                     [&session](QSessionManager&) { session.endUnattended(); });

    session.run();
    if (session.ended())
        return 0;
    std::srand(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
    QApplication::restoreOverrideCursor();

    looping = true;
    return application.exec();
}
