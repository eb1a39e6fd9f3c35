// Sonolux: start-up, the one argument, and the orderly end.
#include "app/StartupDispatch.h"
#include "app/widgets/StartupSequence.h"
#include "core/AppHooks.h"
#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "ui/Sono.h"

#include "browser/widgets/BrowserInstaller.h"
#include "formats/widgets/FormatsInstaller.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "playlist/widgets/PlaylistInstaller.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QSessionManager>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#ifdef SONOLUX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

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

void showDamagedSettingsNotice()
{
    const QString notice = sonolux::RegistryStore::instance().takeDamageNotice();
    if (notice.isEmpty())
        return;
    const QStringList files = notice.split(QLatin1Char('\n'));
    const QString text =
        sonolux::LanguageOffset() == 1000
            ? QStringLiteral("The settings file %1 was damaged. It has been kept as %2 and Sonolux "
                             "starts with its default settings.")
            : QStringLiteral(
                  "Le fichier de réglages %1 était endommagé. Il a été conservé sous le nom "
                  "%2 et Sonolux démarre avec ses réglages par défaut.");
    QMessageBox::information(nullptr, QStringLiteral("Orvane Sonolux"),
                             text.arg(files.value(0), files.value(1)));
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

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sonolux"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvane Sonolux"));
    QApplication::setDesktopFileName(QStringLiteral("sonolux"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/sonolux/icons/sonolux.svg")));
    QApplication::setQuitOnLastWindowClosed(false);
    // Stored numbers and libmpv both want '.' as the decimal point.
    std::setlocale(LC_NUMERIC, "C");

    // Installed first, so that a signal arriving during start-up waits for the
    // main window's closing instead of killing the process.
    TerminationSignals terminationSignals;

    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The language is needed for the very first message.
    SetLanguageOffset(1000 * ReadPrefInt(QStringLiteral("SonoLang"), 0));

    SingleInstance instance;
    if (!instance.acquire()) {
        QApplication::restoreOverrideCursor();
        QMessageBox::information(nullptr, QStringLiteral("Orvane Sonolux"), LoadText(343));
        return 1;
    }
    showDamagedSettingsNotice();

    CreateProgramSubfolders();
    AppState& app = appState();
    RunState& run = runState();
    LoadStartupFlags(app, run);
    const QString argument = ArgumentFromArguments(QApplication::arguments().mid(1));
    run.NbRun = ReadPrefInt(QStringLiteral("NbRun"), 0);

    Sono sono;
    InstallPlaylist(sono);
    InstallPlayback(sono);
    // The filter before the browser: the first folder listed shows the used types.
    InstallFormats(sono);
    InstallBrowser(sono);

    // SIGTERM, SIGINT, the terminal hanging up and the session ending all run
    // the main window's closing, so nothing that must survive the run is lost.
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &sono,
                     [&sono] { sono.close(); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &sono,
                     [&sono](QSessionManager&) { sono.close(); });

    StartupSequence startup(sono);
    startup.prepareMainWindow();
    startup.run(ChooseStartup(argument, run.NbRun,
                              ReadPref(QStringLiteral("Start"), QStringLiteral("False"))));
    std::srand(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
    QApplication::restoreOverrideCursor();

    return application.exec();
}
