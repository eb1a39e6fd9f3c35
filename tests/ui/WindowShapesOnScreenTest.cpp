// The shapes as the X server applies them: a backdrop of one colour covers
// the screen, and the screen's own pixels tell where the main window shows
// and where the backdrop shows through it.
#include "core/AppState.h"
#include "ui/Sono.h"
#include "ui/widgets/WindowLife.h"
#include "ui/widgets/WindowShaper.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>

namespace sonolux {
namespace {

using test::WaitUntil;

const QColor kBackdrop(0xff, 0x00, 0xff);
const QColor kDisplay(0x00, 0xc0, 0x00);
const QColor kPlaylist(0x00, 0x00, 0xc0);

class Solid : public QWidget
{
public:
    explicit Solid(QColor colour) : colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

QColor onScreen(QPoint point)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, point.x(), point.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

struct Scene
{
    Scene() : backdrop(kBackdrop)
    {
        appState() = AppState{};
        runState() = RunState{};
        backdrop.setWindowFlag(Qt::FramelessWindowHint);
        backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
        backdrop.show();
        display = new Solid(kDisplay);
        display->setFixedSize(293, 60);
        playlist = new Solid(kPlaylist);
        sono.setDisplayPanel(display);
        sono.setPlaylistPane(playlist);
        life = &InstallWindowLife(sono);
        life->setParts(display, sono.vuMeterBox(), playlist, nullptr);
        sono.setGeometry(60, 60, 800, 600);
        sono.show();
    }
    QPoint playlistCentre() const { return playlist->mapToGlobal(playlist->rect().center()); }
    // Inside the display's rectangle, between its title strip and its
    // transport row: outside the panel's outline.
    QPoint displayNotch() const { return display->mapToGlobal(QPoint(120, 37)); }
    QPoint displayInside() const { return display->mapToGlobal(QPoint(20, 20)); }

    Solid backdrop;
    Sono sono;
    Solid* display;
    Solid* playlist;
    WindowLife* life;
};

TEST(WindowShapesOnScreen, TheMiniViewShowsThePanelAloneOverTheDesktop)
{
    Scene scene;
    ASSERT_TRUE(WaitUntil([&] { return onScreen(scene.playlistCentre()) == kPlaylist; }))
        << "the window is not on the screen";
    // The panel's own outline lets the band behind it show in the notch;
    // the desktop does not.
    EXPECT_NE(onScreen(scene.displayNotch()), kBackdrop);
    EXPECT_NE(onScreen(scene.displayNotch()), kDisplay);

    scene.life->shaper().toggleMiniView();
    EXPECT_TRUE(WaitUntil([&] {
        return onScreen(scene.playlistCentre()) == kBackdrop &&
               onScreen(scene.displayNotch()) == kBackdrop &&
               onScreen(scene.displayInside()) == kDisplay;
    })) << "playlist "
        << onScreen(scene.playlistCentre()).name().toStdString() << ", notch "
        << onScreen(scene.displayNotch()).name().toStdString() << ", display "
        << onScreen(scene.displayInside()).name().toStdString();

    scene.life->shaper().toggleMiniView();
    EXPECT_TRUE(WaitUntil([&] {
        return onScreen(scene.playlistCentre()) == kPlaylist &&
               onScreen(scene.displayNotch()) != kBackdrop;
    }));
}

TEST(WindowShapesOnScreen, TheTransparentViewLetsTheDesktopShowAroundThePanel)
{
    Scene scene;
    ASSERT_TRUE(WaitUntil([&] { return onScreen(scene.playlistCentre()) == kPlaylist; }));
    appState().ShowTrans = true;
    scene.life->shaper().applyShape();
    // The band behind the panel, left of the display.
    const QPoint besidePanel = scene.display->mapToGlobal(QPoint(-10, 30));
    const QPoint status = scene.sono.statusBar()->mapToGlobal(QPoint(5, 10));
    EXPECT_TRUE(WaitUntil([&] {
        return onScreen(besidePanel) == kBackdrop &&
               onScreen(scene.playlistCentre()) == kPlaylist &&
               onScreen(scene.displayInside()) == kDisplay && onScreen(status) != kBackdrop;
    })) << "beside the panel "
        << onScreen(besidePanel).name().toStdString();
}

} // namespace
} // namespace sonolux
