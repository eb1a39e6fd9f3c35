// The widget-free rules of the window's life outside its frame: the tray
// tip, the tray's mouse gestures, the transition origins and the regions of
// the panel outline, the mini view and the transparent view.
#include "ui/TransitionOrigin.h"
#include "ui/TrayGesture.h"
#include "ui/TrayTip.h"
#include "ui/WindowShapes.h"

#include <gtest/gtest.h>

namespace sonolux {
namespace {

// Builds "abc…z" repeating. letters(n) is a prefix of letters(m) for any m above n, so a truncated
// result can be compared with a shorter call.
QString letters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'a' + i % 26);
    return text;
}

// The limit is 63 UTF-16 units: 62 and 63 pass unchanged, 64 and 200 are cut to 63. A null
// character ends the text early. 'é' is a single unit, so 70 of them become 63.
TEST(TrayTipText, KeepsAtMostSixtyThreeCharacters)
{
    const struct
    {
        QString text;
        QString shown;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("Orvane Sonolux"), QStringLiteral("Orvane Sonolux")},
        {letters(62), letters(62)},
        {letters(63), letters(63)},
        {letters(64), letters(63)},
        {letters(200), letters(63)},
        // A terminator inside the text ends it, as in the icon's record.
        {QStringLiteral("Song") + QChar(u'\0') + QStringLiteral("rest"), QStringLiteral("Song")},
        // Accented letters count as one character each.
        {QString(70, QChar(u'é')), QString(63, QChar(u'é'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrayTipText(c.text), c.shown) << c.text.size();
}

TEST(TrayTipText, NeverSplitsACharacterOfTwoUnits)
{
    // A musical note (U+1D11E) straddling the 63rd unit goes whole.
    const QString note = QString::fromUcs4(U"\U0001D11E");
    const QString text = letters(62) + note + QStringLiteral("tail");
    const QString shown = TrayTipText(text);
    EXPECT_EQ(shown, letters(62));
    const QString fits = letters(61) + note + QStringLiteral("tail");
    EXPECT_EQ(TrayTipText(fits), letters(61) + note);
}

// set() only stores the truncated text; shown() keeps the previous text, at first "Orvane
// Sonolux", until refresh() copies the stored text over and returns it. Two sets before a refresh
// leave only the last.
TEST(TrayTip, ShowsAStoredTextOnlyAfterARefresh)
{
    TrayTip tip;
    EXPECT_EQ(tip.shown(), QStringLiteral("Orvane Sonolux"));
    tip.set(letters(80));
    EXPECT_EQ(tip.shown(), QStringLiteral("Orvane Sonolux"));
    EXPECT_EQ(tip.stored(), letters(63));
    EXPECT_EQ(tip.refresh(), letters(63));
    EXPECT_EQ(tip.shown(), letters(63));
    tip.set(QStringLiteral("Next song [Erreur]"));
    tip.set(QStringLiteral("Third song"));
    EXPECT_EQ(tip.refresh(), QStringLiteral("Third song"));
}

// With the receiver enabled, only a left double click (next track) and a right press (file menu)
// answer; every gesture gives None when disabled.
TEST(TrayGesture, RightPressPopsTheMenuAndLeftDoubleClickPlaysTheNext)
{
    using G = TrayGesture;
    using R = TrayResponse;
    const struct
    {
        G gesture;
        R enabled;
    } cases[] = {
        {G::LeftDown, R::None},           {G::LeftUp, R::None},  {G::LeftDoubleClick, R::NextTrack},
        {G::RightDown, R::PopUpFileMenu}, {G::RightUp, R::None}, {G::RightDoubleClick, R::None},
        {G::MiddleClick, R::None}};
    for (const auto& c : cases) {
        EXPECT_EQ(ResponseToTrayGesture(c.gesture, true), c.enabled) << static_cast<int>(c.gesture);
        EXPECT_EQ(ResponseToTrayGesture(c.gesture, false), R::None)
            << "a disabled receiver ignores " << static_cast<int>(c.gesture);
    }
}

// n/2 with ties going to the even neighbour: 1 gives 0 (0.5), 3 gives 2 (1.5), 5 gives 2 (2.5),
// 1023 gives 512 (511.5), 1025 gives 512 (512.5), -3 gives -2 (-1.5).
TEST(TransitionOrigin, HalvesRoundToTheEvenNeighbour)
{
    const int cases[][2] = {{0, 0},      {1, 0},      {2, 1},     {3, 2},   {5, 2},   {7, 4},
                            {1023, 512}, {1025, 512}, {767, 384}, {-3, -2}, {-5, -2}, {-7, -4}};
    for (const auto& c : cases)
        EXPECT_EQ(HalfRoundedToEven(c[0]), c[1]) << c[0];
}

// Origins 0 to 8 form a three-by-three grid: left 0, centre 512 (half of 1023), right 1022 (the
// desktop's right()); top 0, middle 384, bottom 766. 9, 14 and -1 give the centre, 12 the pointer
// and 13 the active window's corner. 10 and 11 give a one-pixel-wide column of the tray's height
// at 900 + HalfRoundedToEven(25) = 912.
TEST(TransitionOrigin, EveryOriginOfTheTable)
{
    TransitionScene scene;
    scene.desktop = QRect(0, 0, 1023, 767);
    scene.pointer = QPoint(400, 300);
    scene.activeWindow = QRect(120, 80, 640, 480);
    scene.trayArea = QRect(900, 740, 25, 24);
    const struct
    {
        int origin;
        QRect rect;
    } cases[] = {
        {0, QRect(0, 0, 1, 1)},      {1, QRect(512, 0, 1, 1)},     {2, QRect(1022, 0, 1, 1)},
        {3, QRect(0, 384, 1, 1)},    {4, QRect(512, 384, 1, 1)},   {5, QRect(1022, 384, 1, 1)},
        {6, QRect(0, 766, 1, 1)},    {7, QRect(512, 766, 1, 1)},   {8, QRect(1022, 766, 1, 1)},
        {9, QRect(512, 384, 1, 1)},  {10, QRect(912, 740, 1, 24)}, {11, QRect(912, 740, 1, 24)},
        {12, QRect(400, 300, 1, 1)}, {13, QRect(120, 80, 1, 1)},   {14, QRect(512, 384, 1, 1)},
        {-1, QRect(512, 384, 1, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransitionOriginRect(c.origin, scene), c.rect) << c.origin;
}

TEST(TransitionOrigin, FallsBackWithoutATrayOrAnActiveWindow)
{
    TransitionScene scene;
    scene.desktop = QRect(1920, 0, 1280, 800); // a second screen to the right
    // With an empty trayArea, origins 10 and 11 collapse to an empty rectangle at the desktop's
    // top-left corner.
    for (int origin : {10, 11}) {
        const QRect rect = TransitionOriginRect(origin, scene);
        EXPECT_TRUE(rect.isEmpty()) << origin;
        EXPECT_EQ(rect.topLeft(), QPoint(1920, 0)) << origin;
    }
    // With no active window, 13 gives the desktop's centre: 1920 + 640 = 2560, 0 + 400 = 400.
    EXPECT_EQ(TransitionOriginRect(13, scene), QRect(2560, 400, 1, 1));
    // Bottom-right is the last pixel: 1920 + 1280 - 1 = 3199 and 800 - 1 = 799.
    EXPECT_EQ(TransitionOriginRect(8, scene), QRect(3199, 799, 1, 1));
}

TEST(PanelOutline, FollowsTheDisplaySilhouetteAndTheVuBox)
{
    // The cases map the display's silhouette: a full-height part up to x 44, rows 35 to 38 cut out
    // at x 100, a transport row of 39 to 54, a right block from 189 to 292, then the gap 293 to
    // 297 and the VU box's full rectangle from 298 to 371.
    const QRegion outline = PanelOutline(QRect(0, 0, 293, 60), QRect(298, 0, 74, 60));
    const struct
    {
        QPoint point;
        bool inside;
    } cases[] = {
        {{0, 0}, true},     {{44, 59}, true},   {{45, 59}, false},  // time part
        {{100, 34}, true},  {{100, 35}, false}, {{100, 38}, false}, // title strip
        {{100, 39}, true},  {{100, 54}, true},  {{100, 55}, false}, // transport row
        {{50, 47}, true},   {{48, 39}, false},  {{63, 55}, false},  // its left end
        {{185, 47}, true},  {{186, 40}, false},                     // its right end
        {{188, 59}, false}, {{189, 59}, true},  {{292, 59}, true},  // right block
        {{293, 10}, false}, {{297, 10}, false},                     // the gap
        {{298, 0}, true},   {{371, 59}, true},  {{372, 59}, false}, // VU box
        {{0, 60}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outline.contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
}

TEST(PanelOutline, MovesWithTheDisplayAndFallsBackToItsRectangle)
{
    // The mini view: the pieces follow the display, the VU box its own place.
    const QRegion moved = PanelOutline(QRect(210, 500, 293, 60), QRect(508, 500, 74, 60));
    EXPECT_EQ(moved,
              PanelOutline(QRect(0, 0, 293, 60), QRect(298, 0, 74, 60)).translated(210, 500));
    // A display of another size than the skin's shows whole.
    const QRegion plain = PanelOutline(QRect(10, 10, 400, 80), QRect());
    EXPECT_EQ(plain, QRegion(10, 10, 400, 80));
    EXPECT_TRUE(PanelOutline(QRect(), QRect()).isEmpty());
}

TransparentLayout typicalWindow()
{
    TransparentLayout layout;
    layout.window = QSize(800, 600);
    layout.innerTop = 22;
    layout.toolBand = QRect(0, 22, 800, 30);
    layout.playlist = QRect(320, 56, 400, 400);
    layout.display = QRect(250, 480, 293, 60);
    layout.vuBox = QRect(548, 480, 74, 60);
    layout.statusBar = QRect(0, 578, 800, 22);
    return layout;
}

TEST(TransparentRegion, KeepsTheBandsAndLetsTheRestThrough)
{
    // The region keeps rows 0 to 23 across the whole width, which is innerTop 22 plus 2. The tool
    // and status bands stop after x 720, one past the playlist's last column 719. The playlist
    // band runs from row 52 to 458, and the status band starts at 576, two rows above the status
    // bar's 578. Outside the display and the VU box, the panel's rows are open.
    const QRegion region = TransparentRegion(typicalWindow());
    const struct
    {
        QPoint point;
        bool inside;
    } cases[] = {
        {{799, 0}, true},    {{799, 23}, true}, // the top strip, 2 pixels under the menu
        {{799, 24}, false},                     // right of the bands' end
        {{5, 40}, true},     {{720, 40}, true},  {{721, 40}, false}, // tool band
        {{5, 52}, true},     {{5, 458}, true},   {{5, 459}, false},  // playlist band
        {{100, 500}, false}, {{250, 480}, true}, {{560, 500}, true}, // panel and VU box
        {{700, 500}, false}, {{5, 575}, false},  {{5, 576}, true},   // status band
        {{5, 599}, true},    {{720, 590}, true}, {{721, 590}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(region.contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
}

TEST(TransparentRegion, DropsTheStatusBandWhenHiddenAndThePlaylistBandWhenFolded)
{
    TransparentLayout noStatus = typicalWindow();
    noStatus.statusBar = QRect();
    // An empty status rectangle removes the whole status band, including row 577, two above where
    // the bar was.
    EXPECT_FALSE(TransparentRegion(noStatus).contains(QPoint(5, 590)));
    EXPECT_FALSE(TransparentRegion(noStatus).contains(QPoint(5, 577)));

    // Folded to the panel: the split area has no height left.
    TransparentLayout folded = typicalWindow();
    folded.window = QSize(800, 120);
    // Folded, the playlist band goes even though playlist still holds its rectangle; only the
    // display and the VU box remain in the panel's rows.
    folded.folded = true;
    folded.display = QRect(250, 60, 293, 60);
    folded.vuBox = QRect(548, 60, 74, 60);
    folded.statusBar = QRect();
    const QRegion region = TransparentRegion(folded);
    EXPECT_FALSE(region.contains(QPoint(5, 55)));
    EXPECT_FALSE(region.contains(QPoint(5, 70)));
    EXPECT_TRUE(region.contains(QPoint(260, 70)));

    // A playlist without height has no band either.
    TransparentLayout squeezed = typicalWindow();
    // A zero-height playlist drops only the playlist band; the tool band at row 40 stays.
    squeezed.playlist.setHeight(0);
    EXPECT_FALSE(TransparentRegion(squeezed).contains(QPoint(5, 100)));
    EXPECT_TRUE(TransparentRegion(squeezed).contains(QPoint(5, 40)));
}

} // namespace
} // namespace sonolux
