#pragma once

#include <QByteArray>
#include <QString>

namespace sonolux {

// Text in a Windows code page named by its number (1250 to 1258, 874, the
// East Asian 932, 936, 949, 950, 65001 for UTF-8...). 1252 and unknown or
// unusable code pages decode as Windows-1252, so text is never lost.
QString DecodeCodePage(const QByteArray& bytes, int codePage);

// The code page of an RTF font character set (\fcharsetN); 0 when the
// character set says nothing about it (ANSI, default, symbol).
int CodePageOfCharset(int charset);

} // namespace sonolux
