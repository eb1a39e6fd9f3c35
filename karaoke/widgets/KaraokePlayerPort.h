#pragma once

#include <QImage>
#include <QString>

namespace sonolux::karaoke {

// What the karaoke player needs of the engine, the transport and the main
// window. The karaoke installer implements it over them; it outlives the
// player windows that keep a reference to it, and a test hands them a fake.
class KaraokePlayerPort
{
public:
    virtual ~KaraokePlayerPort() = default;

    // The engine's current file.
    virtual QString currentPath() const = 0;
    // Its synchronisation file, or the file itself when it has none.
    virtual QString karaokePath() const = 0;
    // 0 stop, 1 pause, 2 play, 3 previous, 4 next.
    virtual void transportCommand(int command) = 0;
    virtual void closeMedia() = 0;
    // The main window's "Options" menu, at the pointer.
    virtual void showOptionsMenu() = 0;

    struct PositionRange
    {
        qint64 minimum = 0;
        qint64 maximum = 0;
    };
    // The main position slider's range; the player's slider takes it.
    virtual PositionRange positionRange() const = 0;
    // The player's slider drives the main one.
    virtual void sliderPressed() = 0;
    virtual void sliderMoved(qint64 value) = 0;
    virtual void sliderReleased(qint64 value) = 0;

    // The main window's wallpaper for "Fond d'écran"; null when it shows none.
    virtual QImage wallpaper() const = 0;
};

} // namespace sonolux::karaoke
