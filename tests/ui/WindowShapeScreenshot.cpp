// Not a test: starts Sonolux as a second start would, over a stand-in
// desktop, puts the main window in the mini view or the transparent view
// (or opens the About window) and saves that part of the screen to a PNG.
// Run it under Xvfb with a throw-away XDG_CONFIG_HOME and XDG_DATA_HOME.
//   window_shape_screenshot <output.png> (--mini | --transparent | --about)
//                           [--english] [--playlist FILE.slx]
#include "app/widgets/ProgramSession.h"
#include "core/AppState.h"
#include "core/Preferences.h"
#include "ui/Sono.h"
#include "ui/widgets/WindowLife.h"
#include "ui/widgets/WindowShaper.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>

using namespace sonolux;

namespace {

void pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A desktop to see through the window: a soft diagonal gradient with a grid.
class Desktop : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient sky(0, 0, width(), height());
        sky.setColorAt(0, QColor(0x2e, 0x6f, 0x8e));
        sky.setColorAt(1, QColor(0x7a, 0x4e, 0x9a));
        painter.fillRect(rect(), sky);
        painter.setPen(QColor(255, 255, 255, 40));
        for (int x = 0; x < width(); x += 48)
            painter.drawLine(x, 0, x, height());
        for (int y = 0; y < height(); y += 48)
            painter.drawLine(0, y, width(), y);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString output = args.takeFirst();
    bool english = false;
    QString view;
    QString playlist;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--english"))
            english = true;
        else if (arg == QLatin1String("--playlist") && !args.isEmpty())
            playlist = args.takeFirst();
        else
            view = arg;
    }
    WritePrefInt(QStringLiteral("NbRun"), 3);
    WritePref(QStringLiteral("Start"), QStringLiteral("False"));
    WritePrefInt(QStringLiteral("SonoLang"), english ? 1 : 0);
    WritePref(QStringLiteral("SonoLeft"), QStringLiteral("1200"));
    WritePref(QStringLiteral("SonoTop"), QStringLiteral("1200"));

    Desktop desktop;
    desktop.setWindowFlag(Qt::FramelessWindowHint);
    desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desktop.show();
    pump(100);

    ProgramSession session(playlist.isEmpty() ? QStringList() : QStringList{playlist});
    if (!session.begin())
        return 1;
    session.run();
    Sono& sono = *session.mainWindow();
    pump(400);
    auto* life = sono.findChild<WindowLife*>();
    if (!life)
        return 1;
    QRect area = sono.frameGeometry();
    if (view == QLatin1String("--mini")) {
        life->shaper().toggleMiniView();
    } else if (view == QLatin1String("--transparent")) {
        appState().ShowTrans = true;
        sono.layoutMainWindow();
    } else if (view == QLatin1String("--about")) {
        sono.action(MainAction::About)->trigger();
        pump(400);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("FrmAbout") && window->isVisible())
                area = window->frameGeometry();
        }
    }
    pump(800);
    if (view == QLatin1String("--mini"))
        area = sono.mask().boundingRect().translated(sono.geometry().topLeft());
    area.adjust(-24, -24, 24, 24);
    area &= QGuiApplication::primaryScreen()->geometry();
    const bool saved = QGuiApplication::primaryScreen()
                           ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                           .save(output);
    // Back to the full window, so the next start does not open in the mini view.
    if (runState().MiniView)
        life->shaper().toggleMiniView();
    sono.close();
    return saved ? 0 : 1;
}
