#pragma once

#include <QString>

namespace sonolux {

// The program's folders, each returned with a trailing '/'.
//
// ProgramFolder(): writable home of media, lyrics, temp, SLX, Images and
// shortcuts.ini: $XDG_DATA_HOME/sonolux/, or the executable's folder when a
// file named "portable" lies beside it.
QString ProgramFolder();

// Read-only assets (help, read-me files, welcome.slx and its media, icons):
// the build tree's resources/data when run from it, else <prefix>/share/sonolux/.
QString DataFolder();

// Looks an asset up in the program folder first, then in the data folder.
// Returns the full path of the first that exists, or an empty string.
QString FindAsset(const QString& relativeName);

// Home of win.ini, system.ini and cdplayer.ini, and of the settings store:
// $XDG_CONFIG_HOME/sonolux/ (created with mode 0700 when missing).
QString WindowsFolder();

// The program folder's temp/, created with mode 0700; never a shared path in /tmp.
QString TempFolder();

// The Windows folder's "Media": the desktop's system sounds.
QString WindowsMediaFolder();

// Creates media, lyrics, temp, SLX, Images below the program folder when missing.
void CreateProgramSubfolders();

// Tests and the portable mode may pin the program folder; empty restores the default.
void SetProgramFolderOverride(const QString& folder);

} // namespace sonolux
