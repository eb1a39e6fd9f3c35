#pragma once

namespace sonolux {

class FrmPrefs;
class Sono;

// Offers the preferences dialog on "Preferences..." (and so on the right
// tool bar's configuration button, which opens that menu). Applying it
// changes the main window's wallpaper, status bar and layout and the
// browser's shortcut drop-down; install it after the browser.
FrmPrefs* InstallPreferences(Sono& sono);

// The dialog of the running program (null before the installation).
FrmPrefs* preferencesWindow();

} // namespace sonolux
