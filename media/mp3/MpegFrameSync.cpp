#include "media/mp3/MpegFrameSync.h"

namespace sonolux {
namespace {

// kbit/s by [MPEG 1?][layer - 1][index].
constexpr int kBitRates[2][3][16] = {
    {
        // MPEG 2 and 2.5
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    },
    {
        // MPEG 1
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    },
};

constexpr int kRates[3] = {44100, 48000, 32000};

bool sameStream(const MpegFrameHeader& a, const MpegFrameHeader& b)
{
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

quint32 littleEndian32(const QByteArray& bytes, qint64 at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// The size of the tag block that ends at `end`, as other programs leave them
// behind the audio: an ID3v1 tag, an APE tag (told by its footer), a Lyrics3
// block of either version. 0 when none ends there.
qint64 trailingTagSize(const QByteArray& whole, qint64 end)
{
    if (end >= 128 && whole.mid(end - 128, 3) == "TAG")
        return 128;
    if (end >= 32 && whole.mid(end - 32, 8) == "APETAGEX") {
        // The size counts the items and the footer; a header may stand before them.
        const qint64 size = littleEndian32(whole, end - 32 + 12);
        const bool header = littleEndian32(whole, end - 32 + 20) & 0x80000000u;
        const qint64 total = size + (header ? 32 : 0);
        if (size >= 32 && total <= end)
            return total;
    }
    if (end >= 15 && whole.mid(end - 9, 9) == "LYRICS200") {
        // Six digits give the size from "LYRICSBEGIN" up to themselves.
        bool ok = false;
        const qint64 size = whole.mid(end - 15, 6).toLongLong(&ok);
        if (ok && size >= 11 && size + 15 <= end && whole.mid(end - 15 - size, 11) == "LYRICSBEGIN")
            return size + 15;
    }
    if (end >= 20 && whole.mid(end - 9, 9) == "LYRICSEND") {
        // No size: "LYRICSBEGIN" lies within the 5,100 bytes of text before.
        const qint64 begin = whole.lastIndexOf("LYRICSBEGIN", end - 20);
        if (begin >= 0 && end - 9 - (begin + 11) <= 5100)
            return end - begin;
    }
    return 0;
}

// Where the audio of a whole file ends: before the tags behind it, stacked
// in whatever order their writers chose.
qint64 audioEnd(const QByteArray& whole)
{
    qint64 end = whole.size();
    for (qint64 tag; (tag = trailingTagSize(whole, end)) > 0;)
        end -= tag;
    return end;
}

} // namespace

std::optional<MpegFrameHeader> ParseMpegFrameHeader(const unsigned char* p)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitRateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 ||
        rateIndex == 3 || (p[3] & 3) == 2) // reserved version, layer, rates, emphasis
        return std::nullopt;
    MpegFrameHeader h;
    h.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
    h.layer = 4 - layerBits;
    const bool mpeg1 = h.version == 10;
    h.bitRateKbps = kBitRates[mpeg1][h.layer - 1][bitRateIndex];
    h.sampleRate = kRates[rateIndex] / (h.version == 10 ? 1 : h.version == 20 ? 2 : 4);
    h.channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
    const int padding = (p[2] >> 1) & 1;
    if (h.layer == 1)
        h.frameBytes = (12 * h.bitRateKbps * 1000 / h.sampleRate + padding) * 4;
    else if (h.layer == 3 && !mpeg1)
        h.frameBytes = 72 * h.bitRateKbps * 1000 / h.sampleRate + padding;
    else
        h.frameBytes = 144 * h.bitRateKbps * 1000 / h.sampleRate + padding;
    if (h.frameBytes < 4)
        return std::nullopt;
    return h;
}

qint64 Id3v2TagsSize(const QByteArray& head)
{
    qint64 at = 0;
    // Some writers stack several tags; each says its own size.
    while (head.size() - at >= 10 && head.mid(at, 3) == "ID3") {
        const auto* p = reinterpret_cast<const unsigned char*>(head.constData() + at);
        if ((p[6] | p[7] | p[8] | p[9]) & 0x80)
            break; // not a sync-safe size: not a tag
        const qint64 size = (qint64(p[6]) << 21) | (p[7] << 14) | (p[8] << 7) | p[9];
        const bool footer = p[3] >= 4 && (p[5] & 0x10);
        at += 10 + size + (footer ? 10 : 0);
    }
    return at;
}

qint64 FindMpegAudioStart(const QByteArray& head, bool wholeFile, int framesNeeded)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.constData());
    const qint64 size = head.size();
    const qint64 end = wholeFile ? audioEnd(head) : size;
    for (qint64 start = Id3v2TagsSize(head); start + 4 <= end; ++start) {
        const auto first = ParseMpegFrameHeader(bytes + start);
        if (!first)
            continue;
        qint64 at = start + first->frameBytes;
        int found = 1;
        while (found < framesNeeded && at + 4 <= end) {
            const auto next = ParseMpegFrameHeader(bytes + at);
            if (!next || !sameStream(*first, *next))
                break;
            at += next->frameBytes;
            ++found;
        }
        if (found >= framesNeeded)
            return start;
        if (!wholeFile || found < 2)
            continue;
        // A short file is a stream too when its frames end where its audio
        // does (before the tags behind it), also when one last frame of
        // another kind closes it. A last frame cut short counts after a run
        // of three, which stray bytes hardly make.
        const auto closes = [&](qint64 frameEnd) {
            return frameEnd == end || (frameEnd > end && found >= 3);
        };
        const auto odd = at + 4 <= end ? ParseMpegFrameHeader(bytes + at) : std::nullopt;
        if (closes(at) || (odd && closes(at + odd->frameBytes)))
            return start;
    }
    return -1;
}

} // namespace sonolux
