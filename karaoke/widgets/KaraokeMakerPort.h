#pragma once

#include <QString>

class QWidget;

namespace sonolux::karaoke {

// What the karaoke maker needs of the engine, the transport, the lyrics tab
// and the main window. The karaoke installer implements it over them; it
// outlives the maker windows that keep a reference to it, and a test hands
// them a fake.
class KaraokeMakerPort
{
public:
    virtual ~KaraokeMakerPort() = default;

    virtual QString currentPath() const = 0;
    // The track's name as the main window shows it.
    virtual QString displayName() const = 0;
    // A CD track's name for its files, "[artist] - title": asks (over
    // `dialogParent`) for the artist and the title the CD information lacks,
    // stores the answers and shows the new name as the track's display name.
    virtual QString nameCdTrack(QWidget* dialogParent) = 0;
    // The lyrics tab's plain text.
    virtual QString lyricsText() const = 0;
    virtual QString lyricsFolder() const = 0;
    virtual void closeMedia() = 0;
    virtual void play() = 0;
    // Opens the current track again (so its new synchronisation file is
    // found) and gives the path the display component should show.
    virtual QString reopen() = 0;
    // The position of the syllable being sung, in milliseconds.
    virtual qint64 position() const = 0;
    // The main window is hidden and disabled while the maker is open.
    virtual void setMainWindowAway(bool away) = 0;
};

} // namespace sonolux::karaoke
