#pragma once

#include <QString>
#include <QStringList>

namespace sonolux {

// Where General MIDI SoundFonts usually live on Debian and its kin, in the
// order they are tried. The environment variable SONOLUX_SOUNDFONT, when set
// to an existing file, comes first.
QStringList SoundFontCandidates();

// The first candidate that exists (symbolic links followed), or empty.
QString FindSoundFont();

} // namespace sonolux
