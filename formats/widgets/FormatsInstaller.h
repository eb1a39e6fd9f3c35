#pragma once

namespace sonolux {

class FrmFiltre;
class MCIsetup;
class Sono;

// Runs the MCI registrations, builds the type filter, hands the playback
// engine its MOD table and MP3 switch from the filter, and attaches the
// file formats dialog and the MCI wizard to their menu items. Must run
// before the browser lists its first folder.
void InstallFormats(Sono& sono);

// The windows of the running program; nullptr before InstallFormats.
FrmFiltre* formatsDialog();
MCIsetup* mciWizard();

} // namespace sonolux
