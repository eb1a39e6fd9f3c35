#pragma once

#include <QString>

#include <cstdint>

struct AVFormatContext;

namespace sonolux {

// Whether the length a container claims for its audio stream is worth no
// trust: missing, estimated from a bit rate, taken from a WAVE header for a
// compressed codec (whose byte rate writers round), or impossible for the
// file's size (a WAVE data chunk longer than the file, an MP3 Xing or VBRI
// header counting the wrong number of frames).
bool ClaimedLengthIsDoubtful(const AVFormatContext* format, int stream, std::int64_t claimedFrames,
                             int rate, std::int64_t fileBytes);

// The audio stream's real length in frames at `rate`, from the packets
// themselves: the file is read once without decoding. -1 when it cannot
// be read.
std::int64_t MeasureLengthFrames(const QString& path, int rate);

} // namespace sonolux
