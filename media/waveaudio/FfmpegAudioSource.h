#pragma once

#include "media/output/AudioSource.h"

#include <QString>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <memory>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct SwrContext;
struct AVPacket;
struct AVFrame;

namespace sonolux {

// Any audio FFmpeg reads, as stereo float at the stream's own rate.
//
// Seeking is exact: the demuxer lands on a packet before the target (up to
// about a second early for some formats), and the frames before the target
// are decoded and dropped. Frames count from the start of the audio stream.
class FfmpegAudioSource : public AudioSource
{
public:
    // Opens the file and decodes its first block, so a file that opens here
    // is known to play. Returns null with an MCI error code in *mciError.
    static std::unique_ptr<FfmpegAudioSource> open(const QString& path, long* mciError);
    ~FfmpegAudioSource() override;

    int sampleRate() const override { return rate_; }
    long render(float* interleavedStereo, long maxFrames) override;
    bool seek(std::int64_t frame) override;
    std::int64_t lengthFrames() const override { return length_; }
    const char* errorText() const override { return error_.c_str(); }
    bool withinUnitRange() const override { return exactScale_; }

private:
    FfmpegAudioSource() = default;
    // Decodes until some frames are pending or the stream ends.
    bool decodeMore();
    bool convert(AVFrame* frame);
    // (Re)builds the converter from the given input shape to stereo float at
    // the stream's rate.
    bool setUpConverter(const AVChannelLayout& layout, int format, int rate);

    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* dec_ = nullptr;
    SwrContext* swr_ = nullptr;
    // The input shape swr_ was built for.
    AVChannelLayout swrLayout_{};
    int swrFormat_ = -1;
    int swrRate_ = 0;
    int swrChannels_ = 0;
    int swrOrder_ = 0;
    // Every converter so far took whole-number samples of one or two
    // channels at the stream's rate: scaled only, never mixed or filtered
    // beyond -1..1.
    bool exactScale_ = true;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    int rate_ = 0;
    std::int64_t length_ = -1;
    std::int64_t streamStart_ = 0; // stream time base

    std::vector<float> pending_;
    std::size_t pendingPos_ = 0; // in floats
    std::int64_t nextFrame_ = 0; // frame index of pending_[pendingPos_]
    std::int64_t dropUntil_ = -1;
    // While render() decodes: its block's free part, which a frame that fits
    // whole is converted into directly (directDone_ frames).
    float* direct_ = nullptr;
    long directRoom_ = 0;
    long directDone_ = 0;
    bool needTimestamp_ = false;
    bool drained_ = false;
    bool eof_ = false;
    int badPackets_ = 0;
    std::string error_;
};

} // namespace sonolux
