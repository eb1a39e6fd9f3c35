#pragma once

#include <cstdint>

namespace sonolux {

// What a decoder gives the output stage: stereo float frames at its own rate.
//
// How a new decoder plugs in: implement this interface (open the file in the
// constructor or a factory, before handing it over), wrap it in a
// DecoderStream (DecoderStream.h), and drive the stream: play, pause, seek,
// position, finished. The stream owns the source from then on and calls it
// from its own decoder thread only, one call at a time, so a source needs no
// locking of its own and may block on file I/O. The stream converts the rate
// to the output rate when they differ; positions stay in the source's frames.
class AudioSource
{
public:
    virtual ~AudioSource() = default;

    // Frames per second of what render() produces; constant for the source's
    // life. Any rate from 1000 to 384000 Hz.
    virtual int sampleRate() const = 0;

    // Writes up to maxFrames frames of interleaved stereo (left, right,
    // left, ...) float samples in -1..1 into `interleavedStereo`. Returns the
    // number of frames written: more than 0 while there is audio, 0 at the
    // end of the stream, less than 0 on a decoding error (the stream then
    // ends as at the end; errorText() may say why). Short counts are allowed.
    virtual long render(float* interleavedStereo, long maxFrames) = 0;

    // Moves the next render() to source frame `frame` (0 = start). Returns
    // false when the source cannot seek there; the stream then goes on from
    // wherever the source is.
    virtual bool seek(std::int64_t frame) = 0;

    // Total frames when known, -1 otherwise.
    virtual std::int64_t lengthFrames() const { return -1; }

    // True while every sample render() gives lies in -1..1 by the way it is
    // made (whole numbers scaled to floats), so that clipping cannot change
    // it and the stream need not look. Once false it stays false.
    virtual bool withinUnitRange() const { return false; }

    // Text of the last failure, empty when none.
    virtual const char* errorText() const { return ""; }
};

} // namespace sonolux
