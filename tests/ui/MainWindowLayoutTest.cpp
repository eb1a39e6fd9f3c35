// The main window's band arithmetic: splitter bounds, narrowing, folding.
#include "ui/MainWindowLayout.h"

#include <gtest/gtest.h>

namespace sonolux {
namespace {

using L = MainWindowLayout;

BandSizes typical()
{
    BandSizes s;
    s.inner = QSize(1000, 600);
    s.toolBarHeight = 26;
    s.leftBarWidth = 400;
    s.rightBarWidth = 180;
    s.statusHeight = 22;
    s.showStatus = true;
    s.panel = QSize(640, 90);
    s.panelTop = 4;
    s.leftPaneWidth = 316;
    return s;
}

TEST(MainWindowLayout, PointerOnTheHandleIsBoundedAtBothEnds)
{
    const struct
    {
        int x;
        int splitWidth;
        int expected;
    } cases[] = {
        {-40, 800, 6},   {0, 800, 6},     {5, 800, 6},     {6, 800, 6},      {7, 800, 7},
        {300, 800, 300}, {789, 800, 789}, {790, 800, 789}, {5000, 800, 789},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L::paneWidthAtPointer(c.x, c.splitWidth), c.expected) << "x=" << c.x;
}

TEST(MainWindowLayout, BandsStackFromTopToBottom)
{
    const BandGeometry g = L::bands(typical());
    EXPECT_EQ(g.topBand, QRect(0, 0, 1000, 28));
    EXPECT_EQ(g.leftBar.topLeft(), QPoint(5, 1));
    EXPECT_EQ(g.rightBar.right(), 1000 - 5 - 1); // right-aligned, 5 pixels in
    EXPECT_EQ(g.commandBand, QRect(0, 600 - 22 - 102, 1000, 102));
    EXPECT_EQ(g.panel, QRect(180, 4, 640, 90)); // centred
    EXPECT_EQ(g.splitArea, QRect(0, 28, 1000, 600 - 28 - 22 - 102));
    EXPECT_EQ(g.statusBar, QRect(0, 578, 1000, 22));
    EXPECT_EQ(g.leftPane, QRect(0, 0, 316, g.splitArea.height()));
    EXPECT_EQ(g.list, QRect(321, 0, 1000 - 321, g.splitArea.height()));
}

TEST(MainWindowLayout, WithoutStatusBarTheOtherBandsTakeItsHeight)
{
    BandSizes s = typical();
    s.showStatus = false;
    const BandGeometry g = L::bands(s);
    EXPECT_TRUE(g.statusBar.isEmpty());
    EXPECT_EQ(g.commandBand.bottom(), 599);
    EXPECT_EQ(g.splitArea.height(), 600 - 28 - 102);
}

TEST(MainWindowLayout, NarrowingShrinksThePaneOnlyOnceTheListIsAtItsMinimum)
{
    QRect pane;
    QRect list;
    // Room for both: the pane keeps its width.
    L::splitPanes(800, 300, 316, 6, pane, list);
    EXPECT_EQ(pane.width(), 316);
    EXPECT_EQ(list, QRect(321, 0, 479, 300));
    // Narrower than the pane: the list stays at its minimum after the gap.
    L::splitPanes(200, 300, 316, 6, pane, list);
    EXPECT_EQ(pane.width(), 200 - 6 - 5);
    EXPECT_EQ(list, QRect(189 + 5, 0, 6, 300));
    // Widening again gives the room to the list, not back to the pane.
    const int narrowed = pane.width();
    L::splitPanes(800, 300, narrowed, 6, pane, list);
    EXPECT_EQ(pane.width(), narrowed);
    EXPECT_EQ(list.width(), 800 - narrowed - 5);
    // Too narrow even for the list: the pane is gone, never negative.
    L::splitPanes(8, 300, 316, 6, pane, list);
    EXPECT_EQ(pane.width(), 0);
    EXPECT_EQ(list.left(), 5);
}

TEST(MainWindowLayout, FoldedWindowHasNoSplitArea)
{
    BandSizes s = typical();
    s.inner.setHeight(102 + 22);
    const BandGeometry g = L::bands(s);
    EXPECT_EQ(g.splitArea.height(), 0);
    EXPECT_EQ(g.commandBand.top(), 0);
}

TEST(MainWindowLayout, DoubleClickFoldsAndUnfolds)
{
    const int fh = 20 * 15; // a menu bar of 20 pixels
    const int fc = 102;
    const int sb = 22;
    const int b2 = 31;
    const struct
    {
        const char* what;
        int height;
        bool showStatus;
        int expected;
    } cases[] = {
        {"unfolded, status on", 7440, true, (fc + sb) * 15 + fh},
        {"unfolded, status off", 7440, false, fc * 15 + fh},
        {"folded, status on", (fc + sb) * 15 + fh, true, (fc + sb) * 15 + b2 * 15 + fh - 40},
        {"folded, status off", fc * 15 + fh, false, fc * 15 + b2 * 15 + fh - 40},
        // A height set by hand to the other folded height counts as folded.
        {"panel only while status on", fc * 15 + fh, true, (fc + sb) * 15 + b2 * 15 + fh - 40},
        {"panel and status while off", (fc + sb) * 15 + fh, false, fc * 15 + b2 * 15 + fh - 40},
        {"one twip off", (fc + sb) * 15 + fh + 1, true, (fc + sb) * 15 + fh},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L::toggledHeightTwips(c.height, fh, fc, sb, b2, c.showStatus), c.expected)
            << c.what;
    // Unfolded with a lyrics band of tool bar + 5, the top band (tool bar + 2)
    // shows whole above the panel.
    const int unfolded = L::toggledHeightTwips((fc + sb) * 15 + fh, fh, fc, sb, 26 + 5, true);
    EXPECT_EQ(L::pixelsFromTwips(unfolded - fh), fc + sb + 26 + 2);
}

} // namespace
} // namespace sonolux
