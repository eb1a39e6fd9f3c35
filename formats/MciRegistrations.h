#pragma once

#include <QString>

namespace sonolux {

// The registrations run at every start, before anything reads
// [mci extensions]: karaoke files play like MIDI files, MP3, RealAudio and
// FLI/FLC animations and CD tracks get a device when the device type exists.
// A value already present is never overwritten; each step stands alone.
void RegisterMciExtensions();

// The text shown after a driver file in the MCI wizard: which of our own
// devices (and which library) plays through it; empty for a driver we do
// not know. driverValue is a [mci] value, possibly with a folder.
QString MciDriverDescription(const QString& driverValue);

} // namespace sonolux
