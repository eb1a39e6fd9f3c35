/*
 * Reads the first entry of a ZIP archive from its local file header, taking sizes and CRC from the
 * central directory when the header defers them. The bytes are returned stored or raw-inflated
 * with zlib, and only when their CRC matches.
 */
#include "media/modplug/ModuleArchive.h"

#include <QtEndian>

#include <zlib.h>

namespace sonolux {

namespace {

quint16 U16(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 U32(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

bool LooksLikeZip(const QByteArray& bytes)
{
    // 30 bytes is the fixed local header size, so every fixed-offset read below stays inside the
    // data.
    return bytes.size() >= 30 && bytes.startsWith(QByteArray("PK\x03\x04", 4));
}

std::optional<QByteArray> UnpackFirstFile(const QByteArray& zip, qint64 limit)
{
    // The local header of the first entry; sizes may be deferred to a data
    // descriptor (flag 8), then the central directory has them.
    if (!LooksLikeZip(zip))
        return std::nullopt;
    const quint16 flags = U16(zip, 6);
    const quint16 method = U16(zip, 8);
    quint32 packed = U32(zip, 18);
    quint32 size = U32(zip, 22);
    const qint64 dataAt = 30 + qint64(U16(zip, 26)) + U16(zip, 28);
    if (flags & 1)
        return std::nullopt; // encrypted
    if (flags & 8) {
        const qint64 end = zip.lastIndexOf(QByteArray("PK\x01\x02", 4));
        if (end < 0 || end + 46 > zip.size())
            return std::nullopt;
        packed = U32(zip, end + 20);
        size = U32(zip, end + 24);
    }
    // packed is compared with the room left after dataAt, so no sum can overflow; the size limit
    // is checked before any output buffer is allocated.
    if (dataAt > zip.size() || qint64(packed) > zip.size() - dataAt || qint64(size) > limit)
        return std::nullopt;
    const quint32 crc =
        (flags & 8) ? U32(zip, zip.lastIndexOf(QByteArray("PK\x01\x02", 4)) + 16) : U32(zip, 14);
    auto checked = [crc](QByteArray bytes) -> std::optional<QByteArray> {
        const auto actual = quint32(
            crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
        if (actual != crc)
            return std::nullopt;
        return bytes;
    };
    const char* data = zip.constData() + dataAt;
    if (method == 0)
        return packed == size ? checked(QByteArray(data, qsizetype(size))) : std::nullopt;
    if (method != 8)
        return std::nullopt;

    QByteArray out(qsizetype(size), '\0');
    z_stream z{};
    // Negative window bits select raw deflate, the form ZIP stores, with no zlib header or
    // trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = packed;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = size;
    // The output buffer is exactly size bytes, so one Z_FINISH call must end the stream and fill
    // it.
    const int result = inflate(&z, Z_FINISH);
    const bool complete = result == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    if (!complete)
        return std::nullopt;
    return checked(out);
}

} // namespace sonolux
