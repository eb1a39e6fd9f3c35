/*
 * Computes the main window's band and pane rectangles from plain sizes, without touching any
 * widget. bands() stacks the top band from the inner area's top, the status bar and command band
 * from its bottom, and gives the split area what lies between, which splitPanes() divides. The
 * other functions serve the splitter drag and the fold toggle, in twips at 15 per pixel.
 */
#include "ui/MainWindowLayout.h"

#include <algorithm>
#include <cmath>

namespace sonolux {

BandGeometry MainWindowLayout::bands(const BandSizes& sizes)
{
    BandGeometry g;
    const int width = sizes.inner.width();
    const int height = sizes.inner.height();
    // A hidden status bar takes no height, so the command band then sits on the inner area's
    // bottom edge.
    const int status = sizes.showStatus ? sizes.statusHeight : 0;

    // The top band is the tool bar's height plus 2: one pixel above the bars and one below.
    const int topHeight = sizes.toolBarHeight + 2;
    g.topBand = QRect(0, 0, width, topHeight);
    // The bars sit one pixel below the band's top, 5 pixels in from its ends.
    g.leftBar = QRect(5, 1, sizes.leftBarWidth, sizes.toolBarHeight);
    g.rightBar =
        QRect(width - sizes.rightBarWidth - 5, 1, sizes.rightBarWidth, sizes.toolBarHeight);

    // The command band sits directly above the status bar, with the panel centred horizontally in
    // it at panelTop.
    const int command = commandBandHeight(sizes.panel.height(), sizes.panelTop);
    g.commandBand = QRect(0, height - status - command, width, command);
    g.panel = QRect((width - sizes.panel.width()) / 2, sizes.panelTop, sizes.panel.width(),
                    sizes.panel.height());

    // Folded to the panel, the split area has no room left; the panel then
    // covers the top band as well.
    const int splitHeight = std::max(0, height - topHeight - status - command);
    // The split area fills what lies between the top band and the command band.
    g.splitArea = QRect(0, topHeight, width, splitHeight);
    splitPanes(width, splitHeight, sizes.leftPaneWidth, sizes.listMinimum, g.leftPane, g.list);

    if (sizes.showStatus)
        g.statusBar = QRect(0, height - status, width, status);
    return g;
}

void MainWindowLayout::splitPanes(int splitWidth, int splitHeight, int paneWidth, int listMinimum,
                                  QRect& pane, QRect& list)
{
    // Example with the 5-pixel gap and minimum 6: a 300-pixel split and a 200-pixel pane give a
    // 95-pixel list and keep the pane at 200; a 150-pixel split gives the list its minimum 6 and
    // the pane 139. The pane is computed back from the list, so it never exceeds paneWidth.
    const int listWidth = std::max(splitWidth - paneWidth - kSplitGap, listMinimum);
    const int newPane = std::max(0, splitWidth - listWidth - kSplitGap);
    pane = QRect(0, 0, newPane, splitHeight);
    list = QRect(newPane + kSplitGap, 0, listWidth, splitHeight);
}

int MainWindowLayout::paneWidthAtPointer(int x, int splitWidth)
{
    int width = x;
    // The pointer is clamped to 6 through splitWidth - 11: in a 300-pixel split, x = 400 gives 289
    // and x = 2 gives 6. The lower bound is tested first, and the result is never negative.
    if (x < kPaneMinimum)
        width = kPaneMinimum;
    else if (x > splitWidth - kPaneRightStop)
        width = splitWidth - kPaneRightStop;
    return std::max(0, width);
}

int MainWindowLayout::commandBandHeight(int panelHeight, int panelTop)
{
    // For example, a 100-pixel panel at top 4 gives 100 + 3 × 4 = 112.
    return panelHeight + 3 * panelTop;
}

int MainWindowLayout::toggledHeightTwips(int heightTwips, int frameTwips, int commandHeight,
                                         int statusHeight, int lyricsBarHeight, bool showStatus)
{
    const int withStatus = (commandHeight + statusHeight) * kTwipsPerPixel + frameTwips;
    const int panelOnly = commandHeight * kTwipsPerPixel + frameTwips;
    // Any height other than the two folded ones folds to the one matching showStatus; a folded
    // height unfolds to that height plus one lyrics bar, less 40 twips.
    if (heightTwips != withStatus && heightTwips != panelOnly)
        return showStatus ? withStatus : panelOnly;
    return (showStatus ? withStatus : panelOnly) + lyricsBarHeight * kTwipsPerPixel - 40;
}

int MainWindowLayout::pixelsFromTwips(int twips)
{
    // For example, 2990 twips is 199.33 pixels, so 199.
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

} // namespace sonolux
