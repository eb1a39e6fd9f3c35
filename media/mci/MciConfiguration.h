#pragma once

#include <QString>

namespace sonolux {

// MCI's configuration lives in two INI files of the Windows folder:
// [mci extensions] of win.ini maps a file extension to a device type and
// [mci] of system.ini maps a device type to its driver file. Our drivers are
// known by the classic driver file names:
//   mciwave.drv  → waveaudio (FFmpeg)       mciseq.drv → sequencer (FluidSynth)
//   mciqtz.drv, mciavi.drv, mciaap.drv → video through libmpv
//   mcicda.drv   → cdaudio (libcdio)
// so a change in either file changes the device that plays a file.

QString MciWinIniPath();
QString MciSystemIniPath();

// Writes the default [mci] section into system.ini and the default
// [mci extensions] into win.ini, each only when that section does not exist
// yet (first start): a user's later changes, deletions included, stay.
void SeedMciConfiguration();

// The device type for a file extension (without the dot, any case); empty
// when [mci extensions] has none.
QString MciDeviceTypeForExtension(const QString& extension);

// The device type the first start wrote for an extension; empty for one it
// did not write.
QString MciSeededDeviceTypeForExtension(const QString& extension);

// The key of [mci] that equals `deviceType` without regard to case (the key
// as written), or empty when the device type is not installed.
QString FindInstalledMciDeviceType(const QString& deviceType);

// The driver file of an installed device type, lower-cased, without folder.
QString MciDriverFileForDeviceType(const QString& deviceType);

} // namespace sonolux
