#pragma once

#include <QRect>
#include <QSize>

namespace sonolux {

// What the main window's layout needs to know about its controls, in pixels.
// The inner area is the window below its menu bar, status bar included.
struct BandSizes
{
    QSize inner;
    int toolBarHeight = 0; // tbrLeft's height; the band is 2 pixels taller
    int rightBarWidth = 0; // tbrRight's width
    int leftBarWidth = 0;  // tbrLeft's width
    int statusHeight = 0;  // the status bar's height while it shows
    bool showStatus = true;
    QSize panel;           // FCommand1: the display and the VU box
    int panelTop = 4;      // FCommand1's top inside FCommand
    int leftPaneWidth = 0; // the left pane's width before this layout
    int listMinimum = 6;   // the narrowest the playlist may become
};

// Where every band and pane goes; rectangles in inner-area coordinates,
// the panes' in the split area's.
struct BandGeometry
{
    QRect topBand;     // BarParent1
    QRect leftBar;     // tbrLeft, in the top band
    QRect rightBar;    // tbrRight, in the top band
    QRect splitArea;   // picSplitter; empty when the window is folded to the panel
    QRect commandBand; // FCommand
    QRect panel;       // FCommand1, in FCommand
    QRect leftPane;    // picFrameLeft, in the split area
    QRect list;        // JList, in the split area
    QRect statusBar;   // empty while the status bar is off
};

// The arithmetic of the main window's bands: a tool-bar band at the top,
// the split area (left pane, gap, playlist), the control panel at the bottom
// and the status bar. Kept apart from the widgets so that the rules can be
// checked without a display.
class MainWindowLayout
{
public:
    // The gap between the left pane and the playlist, which is the handle.
    static constexpr int kSplitGap = 5;
    // The narrowest left pane, and how far from the right edge it stops.
    static constexpr int kPaneMinimum = 6;
    static constexpr int kPaneRightStop = 11;
    static constexpr int kTwipsPerPixel = 15;

    static BandGeometry bands(const BandSizes& sizes);

    // The left pane and the list in a split area of the given width: the
    // list takes what the pane leaves, down to its minimum; past that the
    // pane gives way. The pane never grows back by itself.
    static void splitPanes(int splitWidth, int splitHeight, int paneWidth, int listMinimum,
                           QRect& pane, QRect& list);

    // The left pane's width for a pointer at x in a split area of the
    // given width, while the handle is dragged.
    static int paneWidthAtPointer(int x, int splitWidth);

    // FCommand's height for a panel of the given height and top.
    static int commandBandHeight(int panelHeight, int panelTop);

    // The window height, in twips, a double click on the panel or on the top
    // band asks for. `frameTwips` is what the window has above and around
    // its inner area; `lyricsBarHeight` is one bar band's height (the lyrics
    // bar's, which is its tool bar's height plus 5). A window exactly at one
    // of the two folded heights counts as folded and unfolds.
    static int toggledHeightTwips(int heightTwips, int frameTwips, int commandHeight,
                                  int statusHeight, int lyricsBarHeight, bool showStatus);
    // Twips to pixels, to the nearest pixel.
    static int pixelsFromTwips(int twips);
};

} // namespace sonolux
