/*
 * Builds the byte images of MP3 file pieces that tests join in file order: an ID3v2.3 tag with one
 * title frame, an audio-like body, an APEv2 tag, a Lyrics3 block and a 128-byte ID3v1 block. The
 * helpers in the unnamed namespace supply the size encodings these need: syncsafe big-endian for
 * ID3v2, little-endian 32-bit for APE, and fixed-width padded fields for ID3v1.
 */
#include "tests/tags/TaggedFileParts.h"

#include <QtEndian>

namespace sonolux::test {
namespace {

// Each byte gets seven bits, most significant first, so no byte has its top bit set; 200 gives 00
// 00 01 48. Bits above 28 are lost.
QByteArray syncSafe(quint32 n)
{
    QByteArray b(4, '\0');
    for (int i = 3; i >= 0; --i) {
        b[i] = static_cast<char>(n & 0x7F);
        n >>= 7;
    }
    return b;
}

QByteArray le32(quint32 n)
{
    QByteArray b(4, '\0');
    qToLittleEndian(n, b.data());
    return b;
}

QByteArray field(const QByteArray& bytes, int width, char pad)
{
    // The result is always exactly width bytes: longer input is cut, and shorter input is padded,
    // so "T" at width 30 becomes T plus 29 pad bytes.
    return bytes.left(width).leftJustified(width, pad);
}

} // namespace

QByteArray Id3v2Header(const QByteArray& title)
{
    QByteArray frame("TIT2");
    // The leading zero is the frame's text encoding byte, placed before the title.
    const QByteArray payload = QByteArray(1, '\0') + title;
    QByteArray size(4, '\0');
    // The frame size is a plain big-endian number and counts only the payload, not the 10-byte
    // frame header.
    qToBigEndian(static_cast<quint32>(payload.size()), size.data());
    frame += size + QByteArray(2, '\0') + payload;
    frame += QByteArray(64, '\0'); // padding, as taggers leave
    // The tag size is syncsafe and excludes the 10-byte tag header but includes the padding; title
    // "A" gives 10 + 2 + 64 = 76.
    return QByteArray("ID3\x03\x00\x00", 6) + syncSafe(frame.size()) + frame;
}

QByteArray AudioBody(int size)
{
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i)
        body[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    // Every 417 bytes an FF FB pair is written, and the loop bound keeps both bytes inside the
    // body.
    for (int i = 0; i + 1 < size; i += 417) {
        body[i] = '\xFF';
        body[i + 1] = '\xFB';
    }
    return body;
}

QByteArray ApeTag(const QByteArray& key, const QByteArray& value)
{
    const QByteArray item = le32(value.size()) + le32(0) + key + '\0' + value;
    auto headerOrFooter = [&](bool header) {
        // Bit 31 says the tag has a header; the extra 0x20000000 marks the block that is the
        // header.
        quint32 flags = header ? 0xA0000000u : 0x80000000u;
        // Each block is 32 bytes. The size counts the item plus one 32-byte block, not both
        // blocks, and the item count is 1.
        return QByteArray("APETAGEX") + le32(2000) + le32(item.size() + 32) + le32(1) +
               le32(flags) + QByteArray(8, '\0');
    };
    return headerOrFooter(true) + item + headerOrFooter(false);
}

QByteArray Lyrics3Block(const QByteArray& lyrics)
{
    return QByteArray("LYRICSBEGIN") + lyrics + QByteArray("LYRICSEND");
}

QByteArray RawTag(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                  const QByteArray& year, const QByteArray& comment, unsigned char genre,
                  bool nulPadding)
{
    const char pad = nulPadding ? '\0' : ' ';
    return QByteArray("TAG") + field(title, 30, pad) + field(artist, 30, pad) +
           field(album, 30, pad) + field(year, 4, pad) + field(comment, 30, pad) +
           static_cast<char>(genre);
}

} // namespace sonolux::test
