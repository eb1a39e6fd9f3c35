#pragma once

#include <QString>

namespace sonolux::slxedit {

// The playlist path given as the program's argument. The shell verb passes it
// in double quotes; a leading quote and a trailing quote are removed when
// present, and any other text is taken as it is.
QString playlistPathFromArgument(const QString& argument);

// True when the text after the last dot of the path, in lower case, is "slx".
bool isSlxPath(const QString& path);

} // namespace sonolux::slxedit
