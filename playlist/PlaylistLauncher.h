#pragma once

#include <QString>

namespace sonolux {

// Launchers (freedesktop .desktop files) that open a playlist with the
// program: one on the desktop per playlist, one at session start-up.

// "Sonolux - " followed by the playlist's file name without its extension.
QString DesktopLauncherTitle(const QString& playlistPath);
// "Sonolux - Start Up": one start-up launcher, replaced by the next one placed.
QString StartupLauncherTitle();

// One argument of an Exec line, quoted and escaped so that it reaches the
// program unchanged: the quoting rules of the Desktop Entry format, then the
// string escapes of its values, and "%%" for "%". No shell is involved.
QString DesktopExecArgument(const QString& argument);

// The launcher's text: Type=Application, Name=title,
// Exec="program" "playlist", Icon=sonolux.
QString DesktopEntryText(const QString& title, const QString& program, const QString& playlist);

// Writes folder/<title>.desktop atomically, executable by its owner (desktops
// only start launchers marked so). Returns the launcher's path, or an empty
// string when it could not be written.
QString WriteDesktopLauncher(const QString& folder, const QString& title, const QString& program,
                             const QString& playlist);

// The desktop folder (QStandardPaths) and ~/.config/autostart (created when missing).
QString DesktopFolder();
QString AutostartFolder();

} // namespace sonolux
