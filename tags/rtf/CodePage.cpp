/*
 * Decodes bytes in a Windows code page, given by number, into a QString. UTF-8, 1252 and numbers
 * outside 1 to 65535 are decoded without iconv. Any other number opens an iconv converter named
 * "CP" plus the number, which writes UTF-16LE straight into the string's buffer. DecodeCodePage
 * opens and closes a converter on each call, while CodePageDecoder keeps one per code page, failed
 * opens included. Both fall back to Windows-1252 when no converter can be had.
 */
#include "tags/rtf/CodePage.h"

#include "platform/TextCodec.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace sonolux {

namespace {

// The value iconv_open returns when it cannot make a converter.
const iconv_t kUnusable = reinterpret_cast<iconv_t>(-1);

QString convert(iconv_t cd, const QByteArray& bytes)
{
    // A converter kept from an earlier piece starts afresh.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Straight into the string: at most two UTF-16 units a byte.
    QString out(bytes.size() * 2 + 4, Qt::Uninitialized);
    // iconv() never writes through its input pointer.
    char* inPtr = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* outPtr = reinterpret_cast<char*>(out.data());
    // Counted in bytes: two for each UTF-16 unit reserved above.
    size_t outLeft = static_cast<size_t>(out.size()) * 2;
    while (inLeft > 0) {
        // Success means all the input was converted.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        // Output full: stop and keep what was converted.
        if (errno == E2BIG)
            break;
        // A byte the code page does not define: shown as a replacement
        // character, and the rest still decoded.
        if (outLeft < 2)
            break;
        *outPtr++ = static_cast<char>(0xFD);
        *outPtr++ = static_cast<char>(0xFF);
        outLeft -= 2;
        ++inPtr;
        --inLeft;
    }
    // The unused output bytes, halved, are the UTF-16 units to cut off the end.
    out.truncate(out.size() - static_cast<qsizetype>(outLeft / 2));
    return out;
}

bool plainCodePage(int codePage)
{
    // Zero, negative and above-65535 numbers are not code pages iconv could be asked for, so they
    // go to the Windows-1252 path.
    return codePage == 65001 || codePage <= 0 || codePage == 1252 || codePage > 65535;
}

QString decodePlain(const QByteArray& bytes, int codePage)
{
    return codePage == 65001 ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
}

iconv_t openConverter(int codePage)
{
    // Example: 1251 asks iconv for "CP1251".
    const QByteArray name = "CP" + QByteArray::number(codePage);
    return iconv_open("UTF-16LE", name.constData());
}

} // namespace

QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    if (plainCodePage(codePage))
        return decodePlain(bytes, codePage);
    iconv_t cd = openConverter(codePage);
    if (cd == kUnusable)
        return DecodeWindows1252(bytes);
    const QString text = convert(cd, bytes);
    iconv_close(cd);
    return text;
}

CodePageDecoder::~CodePageDecoder()
{
    for (void* cd : std::as_const(converters_)) {
        // Cached failures hold -1 and were never opened, so they are not closed.
        if (static_cast<iconv_t>(cd) != kUnusable)
            iconv_close(static_cast<iconv_t>(cd));
    }
}

QString CodePageDecoder::decode(const QByteArray& bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    if (plainCodePage(codePage))
        return decodePlain(bytes, codePage);
    auto it = converters_.find(codePage);
    if (it == converters_.end())
        it = converters_.insert(codePage, openConverter(codePage));
    const iconv_t cd = static_cast<iconv_t>(it.value());
    return cd == kUnusable ? DecodeWindows1252(bytes) : convert(cd, bytes);
}

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        // Zero tells the RTF reader to fall back to the document's code page.
        return 0;
    }
}

} // namespace sonolux
