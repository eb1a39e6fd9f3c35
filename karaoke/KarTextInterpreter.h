#pragma once

#include <QByteArray>
#include <QString>

namespace sonolux::karaoke {

// Appends one karaoke text event to the lyrics being collected, following the
// Soft Karaoke conventions: "%" comments and "@L" add nothing, "@T" "@W" "@K"
// "@V" "@I" lines go on a line of their own, other "@" lines add nothing, "\"
// and "//" open a paragraph, "/" a line, a trailing carriage return ends the
// line. Syllables are appended as they are; line feeds are single LF
// characters. The bytes are Windows-1252.
void InterpretKarText(const QByteArray& text, QString& box);

} // namespace sonolux::karaoke
