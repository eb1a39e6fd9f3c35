#pragma once

#include <QString>

namespace sonolux::slxedit {

// The text proposed for deletion when a playlist is opened: the playlist's
// folder with its trailing separator, so that deleting it from the lines
// below that folder leaves paths relative to the playlist. The separator is
// "/" for a path that holds one, otherwise "\" (a path written on Windows,
// such as "D:\list.slx", gives "D:\"). Empty when the path holds neither.
QString defaultSearchText(const QString& playlistPath);

// True for text in the Windows form of a path: a drive letter and colon at
// its start, or a backslash anywhere. Such paths name files on a system that
// ignores letter case.
bool isWindowsFormPath(const QString& text);

} // namespace sonolux::slxedit
