#pragma once

#include <QAnyStringView>
#include <QCursor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QStringList>

// The program's own pictures: the tool-bar icons by key, the File menu's
// small pictures, the numbered pictures of the display panel, the wallpaper,
// the drag cursor and the program's icon. Drawn as SVG in the resources and
// rendered at the device pixel ratio asked for, so they stay sharp at any
// scale. Tool-bar and menu icons take their ink from the application's
// palette whenever they are drawn, so they follow a light or dark desktop.
namespace sonolux::SkinArt {

// Numbered pictures. A pressed picture is its released picture + 1.
enum Picture : int
{
    DragCursor = 101, // also as a cursor: dragCursor()
    Wallpaper = 102,  // a tile, tinted from the palette
    Display = 103,    // picLCD, 293 x 60, drawn to the panel outline
    VuBox = 104,      // picVuMetre, 74 x 60
    FileMenu = 105,
    FileMenuPressed = 106,
    OptionsMenu = 107,
    OptionsMenuPressed = 108,
    Next = 109,
    NextPressed = 110,
    Pause = 111,
    PausePressed = 112,
    Play = 113,
    PlayPressed = 114,
    Previous = 115,
    PreviousPressed = 116,
    Record = 117,
    RecordPressed = 118,
    Stop = 119,
    StopPressed = 120,
    VolumeDown = 121,
    VolumeDownPressed = 122,
    VolumeUp = 123,
    VolumeUpPressed = 124,
    Minimise = 125,
    MinimisePressed = 126,
    MiniView = 127,
    MiniViewPressed = 128,
    Close = 129,
    ClosePressed = 130,
};

// Every key of the tool-bar image list.
QStringList toolbarKeys();

// The tool-bar picture of a key ("open", "play"...); a null icon for a key
// the set does not have. Drawn for 16 x 16 and sharp at its multiples.
QIcon toolbarIcon(QAnyStringView key);

// The File menu's picture numbered 1 to 9 (new, open, save, none, stop,
// pause, play, previous, next); a null icon for 4 and for other numbers.
QIcon menuIcon(int image);

// Every numbered picture the set has.
QList<int> pictureNumbers();

// The logical size a numbered picture is drawn for; invalid when unknown.
QSize pictureSize(int number);

// A numbered picture at its own size (or at logicalSize), rendered for the
// device pixel ratio: the pixmap has logicalSize × ratio device pixels and
// carries the ratio. A null pixmap for an unknown number or an empty size.
QPixmap picture(int number, qreal devicePixelRatio = 1.0);
QPixmap picture(int number, QSize logicalSize, qreal devicePixelRatio);

// Where a key picture (released or pressed) is drawn to sit: its top-left
// corner on the display (103), or on the VU box (104) for 125 to 130. The
// display's groove and legs are drawn around these places. (0, 0) for the
// backgrounds, the wallpaper and the cursor.
QPoint designedPosition(int number);

// The released picture as the icon's Off state and the pressed one as On.
QIcon pictureIcon(int releasedNumber);

// The program's icon, with a simpler drawing for the smallest sizes.
QIcon appIcon();

// The cursor shown while dragging entries, for the primary screen's ratio.
QCursor dragCursor();

} // namespace sonolux::SkinArt
