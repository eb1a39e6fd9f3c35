#include "media/video/FlicHeader.h"

namespace sonolux {
namespace {

quint32 le16(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}

quint32 le32(const QByteArray& b, int at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

constexpr int kHeaderSize = 128;
// The original kind counts its delay in 1/70 s; the later ones in ms.
constexpr quint32 kFliMagic = 0xAF11;
constexpr quint32 kLaterMagics[] = {0xAF12, 0xAF44, 0xAF30, 0xAF31};
// What FFmpeg plays a header's delay of 0 at: 5/70 s.
constexpr qint64 kDefaultDelayJiffies = 5;

} // namespace

std::optional<qint64> FlicLengthMs(const QByteArray& header)
{
    if (header.size() < kHeaderSize)
        return std::nullopt;
    const quint32 magic = le16(header, 4);
    const bool fli = magic == kFliMagic;
    bool later = false;
    for (quint32 m : kLaterMagics)
        later = later || magic == m;
    if (!fli && !later)
        return std::nullopt;
    const qint64 frames = le16(header, 6);
    if (frames == 0)
        return std::nullopt;
    // The old kind's delay is a 16-bit word; what follows it is reserved.
    const qint64 delay = fli ? le16(header, 16) : le32(header, 16);
    const double frameMs = delay == 0 ? kDefaultDelayJiffies * 1000.0 / 70.0
                           : fli      ? delay * 1000.0 / 70.0
                                      : delay;
    return qint64(frames * frameMs + 0.5);
}

} // namespace sonolux
