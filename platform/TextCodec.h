#pragma once

#include <QByteArray>
#include <QString>

namespace sonolux {

// Windows-1252, the code page of the text inside the binary and INI formats
// the program shares with other players. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D
// are undefined there and decode to the C1 control of the same value.
QString DecodeWindows1252(const QByteArray& bytes);

// A character outside the code page becomes "?".
QByteArray EncodeWindows1252(const QString& text);

bool IsValidUtf8(const QByteArray& bytes);

// File-system names and playlist lines: UTF-8 when the bytes are valid UTF-8,
// else Windows-1252 (lines written by players on Windows).
QString DecodeUtf8OrWindows1252(const QByteArray& bytes);

} // namespace sonolux
