#pragma once

#include <QByteArray>
#include <QString>

namespace sonolux {

// The text of a plain text file of unknown origin: UTF-8 (with or without
// its byte-order mark) when the bytes are valid UTF-8, UTF-16 when they start
// with its byte-order mark, else Windows-1252, the code page lyrics written on
// Windows use.
QString DecodePlainText(const QByteArray& bytes);

} // namespace sonolux
