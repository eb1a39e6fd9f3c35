#pragma once

#include <QString>

#include <functional>

namespace sonolux {

// The words of a MIDI karaoke file, taken out of its text events, for the
// lyrics tab of a track without lyrics of its own. Provided by the karaoke
// subsystem.
class KaraokeLyricsSource
{
public:
    virtual ~KaraokeLyricsSource() = default;
    // `notice` receives what the extraction has to say while it works (an
    // unrecognised format, for one); the caller shows it where the lyrics go.
    virtual QString extractKaraokeLyrics(const QString& path,
                                         const std::function<void(const QString&)>& notice) = 0;
};

} // namespace sonolux
