// Not a test: starts Sonolux as a second start would (welcome window off),
// puts the main window in a given state and saves it to a PNG, for looking
// at it as a user does. Run it with a throw-away XDG_CONFIG_HOME and
// XDG_DATA_HOME.
//   main_window_screenshot <output.png> [--english] [--folded] [--scroll]
//                          [--playlist FILE.slx] [--wait MS]
#include "app/widgets/ProgramSession.h"
#include "core/Preferences.h"
#include "ui/Sono.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

using namespace sonolux;

namespace {

void pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString output = args.takeFirst();
    bool english = false;
    bool folded = false;
    bool scroll = false;
    QString playlist;
    int wait = 600;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--english"))
            english = true;
        else if (arg == QLatin1String("--folded"))
            folded = true;
        else if (arg == QLatin1String("--scroll"))
            scroll = true;
        else if (arg == QLatin1String("--playlist") && !args.isEmpty())
            playlist = args.takeFirst();
        else if (arg == QLatin1String("--wait") && !args.isEmpty())
            wait = args.takeFirst().toInt();
    }
    WritePrefInt(QStringLiteral("NbRun"), 3);
    WritePref(QStringLiteral("Start"), QStringLiteral("False"));
    WritePrefInt(QStringLiteral("SonoLang"), english ? 1 : 0);

    ProgramSession session(playlist.isEmpty() ? QStringList() : QStringList{playlist});
    if (!session.begin())
        return 1;
    session.run();
    Sono& sono = *session.mainWindow();
    pump(300);
    if (scroll) {
        // A right click on the title box sets a long title scrolling.
        if (QWidget* box = sono.findChild<QWidget*>(QStringLiteral("Picture4"))) {
            const QPointF at(box->width() / 2.0, box->height() / 2.0);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, at, box->mapToGlobal(at), Qt::RightButton,
                                  type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(box, &click);
            }
        }
    }
    if (folded)
        sono.toggleFold();
    pump(wait);
    // On an X server the picture is what the server shows (masks and all);
    // offscreen, what the window draws.
    const QPixmap shot = QGuiApplication::platformName() == QLatin1String("xcb")
                             ? sono.screen()->grabWindow(sono.winId())
                             : sono.grab();
    const bool saved = shot.save(output);
    sono.close();
    return saved ? 0 : 1;
}
