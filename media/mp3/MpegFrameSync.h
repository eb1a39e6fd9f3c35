#pragma once

#include <QByteArray>

#include <optional>

namespace sonolux {

// One MPEG audio frame header (MPEG 1, 2 and 2.5, layers I to III).
struct MpegFrameHeader
{
    int version = 0; // 10 for MPEG 1, 20 for MPEG 2, 25 for MPEG 2.5
    int layer = 0;
    int bitRateKbps = 0;
    int sampleRate = 0;
    int channels = 0;
    int frameBytes = 0;
};

// The header at `p` (four bytes), or nothing when they cannot start a frame
// (no sync, reserved fields, free format, whose length cannot be known).
std::optional<MpegFrameHeader> ParseMpegFrameHeader(const unsigned char* p);

// Where the MPEG audio of a file begins: after any ID3v2 tags, the first
// offset from which `framesNeeded` frame headers follow one another, each
// where the one before it ends and all of the same version, layer and rate.
// When `head` is the whole file, a shorter stream counts if its frames end
// where the audio ends, before the ID3v1, APE and Lyrics3 tags behind it, or
// if one last frame of another kind or a last frame cut short closes it.
// Stray bytes between a tag and the audio are passed over; a few
// header-like patterns inside them are not taken for the stream. -1 when the
// bytes hold no such stream.
qint64 FindMpegAudioStart(const QByteArray& head, bool wholeFile, int framesNeeded = 4);

// The size of the ID3v2 tags at the start of the bytes (0 without one).
qint64 Id3v2TagsSize(const QByteArray& head);

} // namespace sonolux
