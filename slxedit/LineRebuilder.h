#pragma once

#include <QString>
#include <QStringList>

namespace sonolux::slxedit {

// The lines of a playlist text: cut at every line end (CR LF, LF or a lone
// CR, the ends the playlist reader accepts), with the blanks (spaces and tabs)
// at both ends of each line removed. Lines left empty are dropped and the walk
// goes on, so no line after a blank one is ever lost.
QStringList playlistLines(const QString& text);

// Removes the search text from the start of every line that begins with it
// and joins the lines with single LFs (no LF after the last one). Text found
// elsewhere in a line is left alone. A search text in the Windows form (see
// isWindowsFormPath) is compared without regard to letter case, as Windows
// compares paths; any other search text must match exactly, because here a
// path in other letter case names another file.
QString deleteSearchText(const QString& text, const QString& searchText);

// The playlist file's line form: every line followed by CR LF, the last one
// included. An empty text (or one of blank lines only) stays empty, the form of
// an empty playlist.
QString normaliseLines(const QString& text);

} // namespace sonolux::slxedit
