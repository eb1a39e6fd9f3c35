#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace sonolux {

// Text in a Windows code page named by its number (1250 to 1258, 874, the
// East Asian 932, 936, 949, 950, 65001 for UTF-8...). 1252 and unknown or
// unusable code pages decode as Windows-1252, so text is never lost.
QString DecodeCodePage(const QByteArray& bytes, int codePage);

// The same for a reader that decodes many short pieces: each code page's
// converter is opened once and kept, since opening one costs far more than
// decoding a few words with it.
class CodePageDecoder
{
public:
    CodePageDecoder() = default;
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    QString decode(const QByteArray& bytes, int codePage);

private:
    QHash<int, void*> converters_; // iconv_t, or -1 when the code page is unusable
};

// The code page of an RTF font character set (\fcharsetN); 0 when the
// character set says nothing about it (ANSI, default, symbol).
int CodePageOfCharset(int charset);

} // namespace sonolux
