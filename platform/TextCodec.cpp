/*
 * Converts between Windows-1252 bytes and QString one character at a time, using a 32-entry table
 * for 0x80–0x9F and the same code point for every other byte. Mixed input is decoded by trying
 * strict UTF-8 first.
 */
#include "platform/TextCodec.h"

#include <QStringDecoder>

#include <array>

namespace sonolux {
namespace {

// 0x80..0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Every byte yields one character, so decoding never fails.
        if (b >= 0x80 && b <= 0x9F)
            text += QChar(kHighControls[b - 0x80]);
        else
            text += QChar(static_cast<char16_t>(b));
    }
    return text;
}

QByteArray EncodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += static_cast<char>(u);
            continue;
        }
        char out = '?';
        // Reverse search of the table: a character at index i encodes as byte 0x80 + i, so the
        // five undefined bytes round-trip.
        for (std::size_t i = 0; i < kHighControls.size(); ++i) {
            if (kHighControls[i] == u) {
                out = static_cast<char>(0x80 + i);
                break;
            }
        }
        bytes += out;
    }
    return bytes;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    Q_UNUSED(ignored);
    return !decoder.hasError();
}

QString DecodeUtf8OrWindows1252(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    // Any invalid UTF-8 sends the whole input through Windows-1252, never a mix of the two.
    return DecodeWindows1252(bytes);
}

} // namespace sonolux
