// The main window's life outside its frame, on the offscreen platform: the
// tray icon without a notification area, the tray's gestures and menu,
// minimising and restoring, the mini view and the transparent view with the
// on-top switch, the VU box's small pictures, dragging by the display, and
// the animated transitions. The masks are stored here; that the X server
// applies them is checked under Xvfb (WindowShapesOnScreenTest).
#include "ui/widgets/WindowLife.h"
#include "core/AppState.h"
#include "core/PlaybackControl.h"
#include "core/Preferences.h"
#include "core/Seam.h"
#include "ui/Sono.h"
#include "ui/WindowShapes.h"
#include "ui/widgets/AnimatedTransition.h"
#include "ui/widgets/TrayIcon.h"
#include "ui/widgets/VuBoxButton.h"
#include "ui/widgets/WindowShaper.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

namespace sonolux {
namespace {

using test::WaitUntil;

// Tray gestures in the double-click test must reach this object, since the test reads the recorded
// commands from here; only command() records anything.
class FakePlayback : public PlaybackControl
{
public:
    void openCurrentAndPlay() override {}
    void closeAll() override {}
    bool isPlaying() const override { return false; }
    void command(TransportCommand c) override { commands.push_back(c); }
    std::vector<TransportCommand> commands;
    // The fake must outlive every action that sends it a command, so the test declares it before
    // the Window.
    SeamProvision<PlaybackControl> provision{this};
};

// Collects what Qt would print, to prove the program says nothing.
struct QuietCheck
{
    // The previous handler is kept so that the destructor puts it back and later tests print
    // normally again.
    QuietCheck() { previous = qInstallMessageHandler(&QuietCheck::collect); }
    ~QuietCheck() { qInstallMessageHandler(previous); }
    // Debug messages are dropped; warnings and above are collected unless they are the offscreen
    // platform's notices.
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // The offscreen platform's own notices about masks and raising are
        // about the test's screen, not the program.
        if (type != QtDebugMsg && !text.startsWith(QLatin1String("This plugin does not support")))
            said() << text;
    }
    // A function-local static keeps the list across instances, so each test must clear it before
    // collecting.
    static QStringList& said()
    {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
};

// A main window with the parts the shapes are made of: a control panel
// holding a display of the skin's size and the VU box beside it, a playlist.
struct Window
{
    Window()
    {
        // The state is global and tests change it (ShowTaskBar, ShowTrans), so each window starts
        // from the defaults.
        appState() = AppState{};
        runState() = RunState{};
        display = new QWidget;
        display->setObjectName(QStringLiteral("picLCD"));
        // The VU box is expected at x 298, five pixels right of this 293-wide display, in the
        // panel outline test.
        display->setFixedSize(293, 60);
        playlist = new QWidget;
        playlist->setObjectName(QStringLiteral("JList"));
        sono.setDisplayPanel(display);
        sono.setPlaylistPane(playlist);
        panel = sono.controlPanel();
        vuBox = sono.vuMeterBox();
        life = &InstallWindowLife(sono);
        // The parts are given after both panes are placed in the window, so the shaper measures
        // them where they are laid out.
        life->setParts(display, vuBox, playlist, nullptr);
        sono.setGeometry(100, 100, 800, 600);
        sono.show();
        settle();
    }
    // Lets the layout and the shape that follows it happen.
    void settle()
    {
        // One pass can queue the shape's update behind the layout; the second delivers it.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    QRect inWindow(QWidget* part) const
    {
        // Masks on the main window are in its own coordinates, so a part's origin is mapped from
        // its parent chain up to the window.
        return QRect(part->mapTo(&sono, QPoint(0, 0)), part->size());
    }

    Sono sono;
    QWidget* panel;
    QWidget* display;
    QWidget* vuBox;
    QWidget* playlist;
    WindowLife* life;
};

TEST(WindowLife, WithoutANotificationAreaTheProgramRunsAndSaysNothing)
{
    // The check is made outside the inner block, so messages printed while the window is destroyed
    // are collected as well.
    QuietCheck quiet;
    QuietCheck::said().clear();
    {
        Window window;
        window.life->setTrayTip(QStringLiteral("A song"));
        window.sono.showMinimized();
        window.settle();
        // Offscreen there is no notification area: the icon is neither shown nor given an area,
        // even while minimised.
        EXPECT_FALSE(window.life->tray().isShown());
        EXPECT_FALSE(window.life->tray().area().has_value());
    }
    EXPECT_TRUE(QuietCheck::said().isEmpty()) << QuietCheck::said().join('\n').toStdString();
}

TEST(WindowLife, TheTipFollowsTheTrackCutToSixtyThreeCharacters)
{
    Window window;
    EXPECT_EQ(window.life->tray().tip().shown(), QStringLiteral("Orvane Sonolux"));
    // 90 characters go in and the first 63 come out.
    window.life->setTrayTip(QString(90, QChar(u'x')));
    EXPECT_EQ(window.life->tray().tip().shown(), QString(63, QChar(u'x')));
}

TEST(WindowLife, ALeftDoubleClickPlaysTheNextTrackEvenWhileTheWindowIsHidden)
{
    FakePlayback playback;
    Window window;
    // The window is hidden first to prove the gesture does not depend on it being shown.
    window.sono.hide();
    EXPECT_EQ(window.life->tray().handle(TrayGesture::LeftDoubleClick, true),
              TrayResponse::NextTrack);
    ASSERT_EQ(playback.commands.size(), 1u);
    EXPECT_EQ(playback.commands.front(), TransportCommand::Next);
    // A busy main window (a folder scan) leaves the icon deaf.
    window.life->tray().handle(TrayGesture::LeftDoubleClick, false);
    EXPECT_EQ(playback.commands.size(), 1u);
}

TEST(WindowLife, TheFileMenuEndsWithRestoreAboutAndQuit)
{
    Window window;
    QMenu* file = window.sono.menu(MainMenu::File);
    const QList<QAction*> items = file->actions();
    // Three or more items are needed before the last three can be checked by index.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[items.size() - 3], window.sono.action(MainAction::Restore));
    EXPECT_EQ(items[items.size() - 2], window.sono.action(MainAction::About));
    EXPECT_EQ(items.back(), window.sono.action(MainAction::Quit));
    for (QAction* item : items) {
        if (!item->isSeparator()) {
            // The object name is printed on failure, since an item without text has nothing else
            // to tell it by.
            EXPECT_FALSE(item->text().isEmpty()) << item->objectName().toStdString();
        }
    }
}

TEST(WindowLife, RestoreShowsOnlyWhileMinimisedAndIsThenTheMenusDefault)
{
    Window window;
    QAction* restore = window.sono.action(MainAction::Restore);
    QMenu* file = window.sono.menu(MainMenu::File);
    // Restore is hidden while the window is in its normal state.
    EXPECT_FALSE(restore->isVisible());

    window.sono.showMinimized();
    window.settle();
    EXPECT_TRUE(restore->isVisible());
    // The right press opens the File menu as the tray's menu; it shows asynchronously, hence the
    // wait.
    window.life->tray().handle(TrayGesture::RightDown, true);
    EXPECT_TRUE(WaitUntil([&] { return file->isVisible(); }));
    EXPECT_EQ(file->defaultAction(), restore);
    // The menu is hidden so that the next right press can show it again and the wait means
    // something.
    file->hide();

    restore->trigger();
    window.settle();
    EXPECT_FALSE(window.sono.isMinimized());
    EXPECT_TRUE(window.sono.isVisible());
    EXPECT_FALSE(restore->isVisible());
    window.life->tray().handle(TrayGesture::RightDown, true);
    EXPECT_TRUE(WaitUntil([&] { return file->isVisible(); }));
    // With the window restored the menu has no default item any more.
    EXPECT_EQ(file->defaultAction(), nullptr);
    file->hide();
}

TEST(WindowLife, WithoutATrayIconMinimisingKeepsTheWindowFindable)
{
    Window window;
    // With ShowTaskBar off, the only way back is the window itself.
    appState().ShowTaskBar = false;
    window.sono.showMinimized();
    window.settle();
    // A third pass gives any delayed hide the chance to happen before the checks.
    QApplication::processEvents();
    // No icon to come back through: hiding the window would lose it.
    EXPECT_TRUE(window.sono.isVisible());
    EXPECT_TRUE(window.sono.isMinimized());
}

TEST(WindowShaper, ThePanelTakesItsOutline)
{
    Window window;
    EXPECT_EQ(window.display->geometry(), QRect(0, 0, 293, 60));
    EXPECT_EQ(window.vuBox->geometry(), QRect(298, 0, 74, 60));
    // The display and the VU box sit at the panel's own origin, so their geometries are already in
    // panel coordinates.
    EXPECT_EQ(window.panel->mask(), PanelOutline(QRect(0, 0, 293, 60), QRect(298, 0, 74, 60)));
}

TEST(WindowShaper, TheMiniViewShowsThePanelAloneAndAllowsOnTop)
{
    Window window;
    QAction* onTop = window.sono.action(MainAction::OnTop);
    // The streamed text is shown on failure.
    EXPECT_FALSE(onTop->isEnabled()) << "only the mini view offers it";

    window.life->shaper().toggleMiniView();
    window.settle();
    EXPECT_TRUE(runState().MiniView);
    // The preference is stored as the string True or False.
    EXPECT_EQ(ReadPref(QStringLiteral("MiniView"), QString()), QStringLiteral("True"));
    EXPECT_TRUE(window.sono.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.sono.mask(),
              PanelOutline(window.inWindow(window.display), window.inWindow(window.vuBox)));
    EXPECT_TRUE(onTop->isEnabled());
    EXPECT_FALSE(window.sono.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    onTop->trigger();
    EXPECT_TRUE(onTop->isChecked());
    // The switch acts at once on the window flags, with no settle in between.
    EXPECT_TRUE(window.sono.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Leaving always takes the window out of the topmost layer...
    window.life->shaper().toggleMiniView();
    window.settle();
    EXPECT_FALSE(runState().MiniView);
    EXPECT_EQ(ReadPref(QStringLiteral("MiniView"), QString()), QStringLiteral("False"));
    EXPECT_FALSE(onTop->isEnabled());
    EXPECT_FALSE(window.sono.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.sono.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Out of the mini view the window has no mask at all, and it is still shown after its flags
    // changed.
    EXPECT_TRUE(window.sono.mask().isEmpty());
    EXPECT_TRUE(window.sono.isVisible());

    // ...and entering again applies the remembered check mark.
    window.life->shaper().toggleMiniView();
    window.settle();
    // The check mark survived leaving, and entering again turns the top-most flag back on from it.
    EXPECT_TRUE(onTop->isChecked());
    EXPECT_TRUE(window.sono.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(WindowShaper, EveryLayoutKeepsTheMiniViewShape)
{
    Window window;
    window.life->shaper().toggleMiniView();
    window.settle();
    window.sono.resize(900, 650);
    // A resize relayouts asynchronously, so the test waits until the mask matches the parts' new
    // places.
    EXPECT_TRUE(WaitUntil([&] {
        return window.sono.mask() ==
               PanelOutline(window.inWindow(window.display), window.inWindow(window.vuBox));
    }));
}

TEST(WindowShaper, AWindowOffTheScreenComesBackWhenTheMiniViewEnds)
{
    Window window;
    window.life->shaper().toggleMiniView();
    window.settle();
    // Both coordinates are negative, so the top-left corner of the frameless window lies off the
    // screen.
    window.sono.move(-40, -25);
    window.settle();
    window.life->shaper().toggleMiniView();
    window.settle();
    // Once the frame is back, its top-left corner is on the screen again.
    EXPECT_GE(window.sono.frameGeometry().left(), 0);
    EXPECT_GE(window.sono.frameGeometry().top(), 0);
}

TEST(WindowShaper, TheTransparentViewKeepsThePlaylistAndThePanel)
{
    Window window;
    appState().ShowTrans = true;
    // applyShape is called directly, so the mask can be read at once with no settle.
    window.life->shaper().applyShape();
    const QRegion mask = window.sono.mask();
    const QRect playlist = window.inWindow(window.playlist);
    const QRect display = window.inWindow(window.display);
    EXPECT_TRUE(mask.contains(playlist.center()));
    // x 2 in the playlist's row lies inside the band, which therefore reaches the window's left
    // edge.
    EXPECT_TRUE(mask.contains(QPoint(2, playlist.center().y())))
        << "the band starts at the left edge";
    EXPECT_TRUE(mask.contains(display.topLeft()));
    // The display's top-left is inside the mask but the pixel to its left is not, so in that row
    // the outline follows the display's edge.
    EXPECT_FALSE(mask.contains(display.topLeft() + QPoint(-1, 0)));
    EXPECT_FALSE(runState().MiniView);
    EXPECT_EQ(ReadPref(QStringLiteral("MiniView"), QString()), QStringLiteral("False"));

    const QRect status = window.inWindow(window.sono.statusBar());
    EXPECT_TRUE(mask.contains(QPoint(2, status.center().y())));
    appState().ShowStatus = false;
    window.sono.statusBar()->hide();
    window.life->shaper().applyShape();
    // With the status bar hidden its row leaves the mask.
    EXPECT_FALSE(window.sono.mask().contains(QPoint(2, status.center().y())));

    appState().ShowTrans = false;
    window.life->shaper().applyShape();
    // Turning the transparent view off removes the mask entirely.
    EXPECT_TRUE(window.sono.mask().isEmpty());
}

TEST(VuBoxPictures, PressedWhileDownAndActOnRelease)
{
    Window window;
    // Index 3 is the mini view picture and 2 the minimise one; indices 2 to 4 are the ones
    // checked.
    VuBoxButton* miniView = window.life->smallPicture(3);
    ASSERT_NE(miniView, nullptr);
    EXPECT_TRUE(window.vuBox->isAncestorOf(miniView));
    for (int i = 2; i <= 4; ++i) {
        VuBoxButton* picture = window.life->smallPicture(i);
        EXPECT_FALSE(picture->accessibleName().isEmpty()) << i;
        EXPECT_EQ(picture->accessibleName(), picture->toolTip()) << i;
        const QRect inBox(picture->mapTo(window.vuBox, QPoint(0, 0)), picture->size());
        // Each picture lies wholly inside the VU box, measured in the box's coordinates.
        EXPECT_TRUE(window.vuBox->rect().contains(inBox)) << i;
    }

    QTest::mousePress(miniView, Qt::LeftButton);
    // 128 is shown while pressed and 127 after release; the view changes only on release.
    EXPECT_EQ(miniView->pictureShown(), 128);
    EXPECT_FALSE(runState().MiniView) << "nothing happens before the release";
    QTest::mouseRelease(miniView, Qt::LeftButton);
    EXPECT_EQ(miniView->pictureShown(), 127);
    window.settle();
    EXPECT_TRUE(runState().MiniView);

    VuBoxButton* minimise = window.life->smallPicture(2);
    QTest::mouseClick(minimise, Qt::LeftButton);
    window.settle();
    // A full click on picture 2 minimises the window.
    EXPECT_TRUE(window.sono.isMinimized());
}

TEST(WindowDrag, PressingOnTheDisplayAndMovingMovesTheWindow)
{
    Window window;
    window.sono.move(200, 150);
    window.settle();
    const QPoint start = window.sono.frameGeometry().topLeft();
    // The press lands inside the display at (150, 20), away from the VU box.
    const QPoint local(150, 20);
    const QPoint global = window.display->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.display, &press);
    const QPoint moved = global + QPoint(37, -21);
    QMouseEvent move(QEvent::MouseMove, QPointF(window.display->mapFromGlobal(moved)),
                     QPointF(moved), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.display, &move);
    // sendEvent delivers the events synchronously, so the frame has already moved by the same (37,
    // -21) as the pointer.
    EXPECT_EQ(window.sono.frameGeometry().topLeft(), start + QPoint(37, -21));
}

TEST(AnimatedTransition, HidingAWindowThatIsNotVisibleLeavesItLoaded)
{
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window was never shown, so the hide has nothing to close and nothing to unload.
    AnimatedHide(window, 12);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    // The widget was not deleted, so the test frees it itself.
    delete window.data();
}

TEST(AnimatedTransition, ShowsAtOnceAndHidesAtOnceThenUnloads)
{
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(300, 200);
    AnimatedShow(window, 8);
    // The window is visible immediately, before the outline animation runs.
    EXPECT_TRUE(window->isVisible()) << "the window never waits for its outline";
    const auto ghosts = [] {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += w->objectName() == QLatin1String("TransitionGhost") && w->isVisible();
        return count;
    };
    EXPECT_GE(ghosts(), 1);
    EXPECT_TRUE(WaitUntil([&] { return ghosts() == 0; })) << "the outline goes when it arrived";

    AnimatedHide(window, 12);
    ASSERT_FALSE(window.isNull());
    // The hide takes effect at once, but the widget still exists until its deletion is delivered.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(WaitUntil([&] {
        // Deferred deletions are flushed on each poll, so the close's deletion under
        // WA_DeleteOnClose takes effect inside the wait.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));
}

TEST(AnimatedTransition, TheFirstRunMessageGoesWithAHiddenWindow)
{
    QWidget message;
    message.setObjectName(QStringLiteral("MsgForm"));
    message.show();
    QWidget window;
    window.show();
    // The third argument makes the hide take the MsgForm message with it.
    AnimatedHide(&window, 12, true);
    EXPECT_FALSE(message.isVisible());

    // Toward the notification area the message stays.
    message.show();
    window.show();
    // The same call with 10 instead of 12 leaves the message shown.
    AnimatedHide(&window, 10, true);
    EXPECT_TRUE(message.isVisible());
}

} // namespace
} // namespace sonolux
