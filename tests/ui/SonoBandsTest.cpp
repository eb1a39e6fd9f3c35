// The main window's bands on a real window, offscreen: the status bar
// follows ShowStatus, the handle's drag stays in bounds, a double click
// folds and unfolds, the hint line and the tool bars' buttons.
#include "core/AppState.h"
#include "core/TextTable.h"
#include "ui/Sono.h"
#include "ui/widgets/CommandBand.h"
#include "ui/widgets/MainToolBars.h"
#include "ui/widgets/SplitArea.h"
#include "ui/widgets/ToolBand.h"

#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace sonolux {
namespace {

class SonoBands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Sono member is constructed before SetUp runs, so this reset reaches the later
        // layouts, not the window's construction.
        appState() = AppState{};
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("picLCD"));
        panel->setMinimumSize(293, 60);
        sono.setDisplayPanel(panel);
        sono.resize(900, 600);
        sono.show();
        // Showing the window may finish only once events are processed, so the test waits for
        // visibility before touching any band.
        ASSERT_TRUE(test::WaitUntil([this] { return sono.isVisible(); }));
        QApplication::processEvents();
    }
    void TearDown() override { appState() = AppState{}; }

    // Delivers a synthetic mouse event straight to the target with sendEvent, synchronously. A
    // release reports no buttons held; any other type reports the given button as held. Passing
    // Qt::NoButton for a move gives a plain hover with nothing held.
    void press(QWidget* target, QEvent::Type type, const QPoint& at,
               Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    Sono sono;
};

TEST_F(SonoBands, StatusBarFollowsShowStatusAtEveryLayout)
{
    EXPECT_TRUE(sono.statusBar()->isVisible());
    appState().ShowStatus = false;
    // ShowStatus is read at layout time, so the flag alone has no effect until the window is laid
    // out again.
    sono.layoutMainWindow();
    ASSERT_TRUE(test::WaitUntil([this] { return !sono.statusBar()->isVisible(); }));
    QApplication::processEvents();
    // The panel takes the status bar's place at the bottom.
    CommandBand* band = sono.commandBand();
    // QRect::bottom() is top plus height minus one, so a band reaching the last pixel row of the
    // central widget ends at height minus one.
    EXPECT_EQ(band->geometry().bottom(), sono.centralWidget()->height() - 1);
    // A resize lays the window out again; the status bar staying hidden shows that every layout
    // follows ShowStatus, not only the explicit call.
    sono.resize(950, 640);
    QApplication::processEvents();
    EXPECT_FALSE(sono.statusBar()->isVisible());
}

TEST_F(SonoBands, DraggingTheHandleStaysWithinTheSplitArea)
{
    SplitArea* split = sono.splitArea();
    // The list starts five pixels after the pane (250 gives 255 below), so paneWidth + 2 presses
    // inside the gap that serves as the handle.
    const int gapX = split->paneWidth() + 2;
    press(split, QEvent::MouseButtonPress, QPoint(gapX, 10));
    press(split, QEvent::MouseMove, QPoint(-50, 10));
    // Dragging far left is held at the lower bound of 6, the same bound paneWidthAtPointer keeps.
    EXPECT_EQ(split->paneWidth(), 6);
    press(split, QEvent::MouseMove, QPoint(split->width() + 50, 10));
    // The upper bound is width minus 11; for a split width of 800 that is 789, as in the layout
    // arithmetic test.
    EXPECT_EQ(split->paneWidth(), split->width() - 11);
    press(split, QEvent::MouseMove, QPoint(250, 10));
    press(split, QEvent::MouseButtonRelease, QPoint(250, 10));
    EXPECT_EQ(split->paneWidth(), 250);
    EXPECT_EQ(split->list()->geometry().left(), 255);
    // Moving without the button held changes nothing.
    press(split, QEvent::MouseMove, QPoint(100, 10), Qt::NoButton);
    EXPECT_EQ(split->paneWidth(), 250);
}

TEST_F(SonoBands, DoubleClickFoldsToThePanelAndUnfoldsToTheTopBand)
{
    // What sits above the central widget: the window's height less the central widget and the
    // status bar.
    const int menu = sono.height() - sono.centralWidget()->height() - sono.statusBar()->height();
    const int panel = sono.commandBand()->height();
    const int status = sono.statusBar()->height();
    // Folding leaves only the panel and the status bar, so the height falls to menu + panel +
    // status and the split area is hidden.
    press(sono.commandBand(), QEvent::MouseButtonDblClick, QPoint(3, 3));
    ASSERT_TRUE(test::WaitUntil([&] { return sono.height() == menu + panel + status; }));
    QApplication::processEvents();
    EXPECT_FALSE(sono.splitArea()->isVisible());
    EXPECT_EQ(sono.commandBand()->y(), 0);

    press(sono.topBand(), QEvent::MouseButtonDblClick, QPoint(3, 3));
    QApplication::processEvents();
    // Unfolded: the top band shows whole above the panel.
    const int top = sono.topBand()->height();
    // On failure the message prints both heights, to tell a partial unfold from none.
    ASSERT_TRUE(test::WaitUntil([&] { return sono.height() == menu + panel + status + top; }))
        << sono.height() << " vs " << menu + panel + status + top;
    QApplication::processEvents();
    EXPECT_EQ(sono.commandBand()->y(), top);
}

TEST_F(SonoBands, HintLineStartsWithItsCaptionAndBandsClearIt)
{
    auto* info = sono.statusBar()->findChild<QLabel*>(QStringLiteral("info"));
    ASSERT_TRUE(info);
    // The caption shown before any hint is set, in French here.
    EXPECT_EQ(info->text(), QStringLiteral("Zone d'information"));
    sono.setHint(QStringLiteral("une aide"));
    EXPECT_EQ(info->text(), QStringLiteral("une aide"));
    // Moving over the panel's band or the top band clears the line.
    press(sono.commandBand(), QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
    // A hover with no button held is enough to clear the hint.
    EXPECT_EQ(sono.hint(), QString());
    sono.setHint(QStringLiteral("une aide"));
    press(sono.topBand(), QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
    EXPECT_EQ(sono.hint(), QString());
}

TEST_F(SonoBands, ButtonsOfMissingFeaturesStayVisibleButDisabled)
{
    MainToolBars* bars = sono.toolBars();
    const struct
    {
        const char* key;
        MainAction item; // Count: a pop-up menu
        MainMenu menu;
    } cases[] = {
        {"new", MainAction::NewList, MainMenu::Count},
        {"scan", MainAction::ScanFromFolder, MainMenu::Count},
        {"rename", MainAction::RenameCurrentFile, MainMenu::Count},
        {"remove", MainAction::RemoveCurrentEntry, MainMenu::Count},
        {"quit", MainAction::Quit, MainMenu::Count},
        {"view", MainAction::Count, MainMenu::ListView},
        {"prefs", MainAction::Count, MainMenu::Setup},
        {"progext", MainAction::Count, MainMenu::ExternalPrograms},
    };
    for (const auto& c : cases) {
        QAction* button = bars->button(QLatin1String(c.key));
        ASSERT_TRUE(button) << c.key;
        EXPECT_TRUE(button->isVisible()) << c.key;
        // A case whose item is MainAction::Count takes the first action of its menu as the
        // button's target.
        QAction* target = c.item != MainAction::Count ? sono.action(c.item)
                                                      : sono.menu(c.menu)->actions().first();
        const bool before = target->isEnabled();
        // The button mirrors its target's enabled state; both toggles below check that it follows
        // both ways.
        EXPECT_EQ(button->isEnabled(), before) << c.key;
        // Serving the item (or a menu's first item) turns the button on.
        target->setEnabled(true);
        EXPECT_TRUE(button->isEnabled()) << c.key;
        target->setEnabled(false);
        EXPECT_FALSE(button->isEnabled()) << c.key;
    }
    // A button runs its item.
    int runs = 0;
    QAction* remove = sono.action(MainAction::RemoveCurrentEntry);
    // QAction::trigger does nothing on a disabled action, so the item is enabled first or runs
    // would stay at 0.
    remove->setEnabled(true);
    QObject::connect(remove, &QAction::triggered, [&runs] { ++runs; });
    bars->button(QStringLiteral("remove"))->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(SonoBands, ToolTipsFollowTheLanguage)
{
    MainToolBars* bars = sono.toolBars();
    // The tool tips change only once relabel is called; offset 1000 gives the English tip, 0 the
    // French one.
    SetLanguageOffset(1000);
    sono.relabel();
    EXPECT_EQ(bars->button(QStringLiteral("open"))->toolTip(),
              QStringLiteral("Open Sonolux (Ctrl + O)"));
    SetLanguageOffset(0);
    sono.relabel();
    EXPECT_EQ(bars->button(QStringLiteral("open"))->toolTip(),
              QStringLiteral("Ouvrir un Sonolux (Ctrl + O)"));
}

TEST_F(SonoBands, VuMeterPaneSitsInTheBoxBesideTheDisplay)
{
    auto* meter = new QWidget;
    sono.setVuMeterPane(meter);
    QApplication::processEvents();
    QWidget* box = sono.vuMeterBox();
    EXPECT_EQ(meter->parentWidget(), box);
    EXPECT_TRUE(meter->isVisible());
    EXPECT_EQ(box->width(), CommandBand::kVuWidth);
    const QWidget* display = sono.commandBand()->display();
    // The VU box sits one kVuGap to the right of the display.
    EXPECT_EQ(box->x(), display->width() + CommandBand::kVuGap);
    // The panel is centred in its band.
    const QWidget* panel = sono.controlPanel();
    // Allows a one-pixel lean for an odd leftover. In a 900-pixel band a 293-pixel panel may sit
    // at 303 (606 + 293 - 900 = -1) or 304 (+1).
    EXPECT_LE(std::abs(panel->x() * 2 + panel->width() - sono.commandBand()->width()), 1);
}

} // namespace
} // namespace sonolux
