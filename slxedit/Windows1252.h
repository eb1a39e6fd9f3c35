#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace sonolux::slxedit {

// Windows-1252, the code page of playlists written on Windows. Decoding maps
// every byte to one character; the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// value, so that decoding and encoding again give back the very same bytes.
QString decodeWindows1252(const QByteArray& bytes);

// The bytes of the text, or nothing when a character has no byte in the code
// page.
std::optional<QByteArray> encodeWindows1252(const QString& text);

} // namespace sonolux::slxedit
