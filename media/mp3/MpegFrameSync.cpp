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
    for (qint64 start = Id3v2TagsSize(head); start + 4 <= size; ++start) {
        const auto first = ParseMpegFrameHeader(bytes + start);
        if (!first)
            continue;
        qint64 at = start + first->frameBytes;
        int found = 1;
        while (found < framesNeeded && at + 4 <= size) {
            const auto next = ParseMpegFrameHeader(bytes + at);
            if (!next || !sameStream(*first, *next))
                break;
            at += next->frameBytes;
            ++found;
        }
        // A short file whose frames end exactly at its end, or at the
        // ID3v1 tag behind them, is a stream too.
        const bool endsThere = wholeFile && (at == size || head.mid(at, 3) == "TAG");
        if (found >= framesNeeded || (found >= 2 && endsThere))
            return start;
    }
    return -1;
}

} // namespace sonolux
