/*
 * Decides whether a container's claimed audio length can be trusted, and measures the real length
 * when it cannot. The first function rejects a claim that is missing, estimated from a bit rate,
 * or taken from a WAVE-family header for a non-PCM codec, and tests it against the file size. For
 * PCM it uses the exact byte count; for compressed audio it uses bit-rate bounds. The second
 * function opens the file itself, reads every packet of the best audio stream once without
 * decoding, and converts the furthest packet end into frames at the caller's rate.
 */
#include "media/waveaudio/MeasuredLength.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>

namespace sonolux {
namespace {

bool isPcm(AVCodecID id)
{
    const AVCodecDescriptor* d = avcodec_descriptor_get(id);
    // A codec counts as PCM when its descriptor's short name begins with "pcm_"; an unknown id has
    // no descriptor and is not PCM.
    return d && std::strncmp(d->name, "pcm_", 4) == 0;
}

bool isMpegAudio(AVCodecID id)
{
    return id == AV_CODEC_ID_MP3 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP1;
}

} // namespace

bool ClaimedLengthIsDoubtful(const AVFormatContext* format, int stream, std::int64_t claimedFrames,
                             int rate, std::int64_t fileBytes)
{
    if (claimedFrames <= 0 || rate <= 0)
        return true;
    if (format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return true;
    const AVCodecParameters* p = format->streams[stream]->codecpar;
    const QByteArray container(format->iformat->name);
    const bool waveFamily = container == "wav" || container == "w64";
    if (waveFamily && !isPcm(p->codec_id))
        return true;
    const double seconds = double(claimedFrames) / rate;
    if (isPcm(p->codec_id)) {
        // Uncompressed: the bytes the claim needs are known exactly.
        const int bits = av_get_bits_per_sample(p->codec_id);
        const double needed = seconds * rate * p->ch_layout.nb_channels * bits / 8.0;
        // Example: a claim of 60 s of 16-bit stereo at 44100 Hz needs 60*44100*2*16/8 = 10,584,000
        // bytes, so a 5,000,000-byte file makes the claim doubtful. The 1% plus 1024 bytes allow
        // for headers, and a codec with unknown bit depth is never judged here.
        return bits > 0 && needed > double(fileBytes) * 1.01 + 1024;
    }
    // Compressed: no codec we play goes below 4 kbit/s, and MPEG audio
    // neither below 8 nor above 448.
    const double fewestBytesPerSecond = isMpegAudio(p->codec_id) ? 1000 : 500;
    // 1000 bytes/s is 8 kbit/s and 500 is 4 kbit/s. A 2,000,000-byte MP3 claiming 3600 s would
    // need 3,600,000 bytes, so the claim is doubtful.
    if (seconds * fewestBytesPerSecond > double(fileBytes))
        return true;
    // 56000 bytes/s is 448 kbit/s. A 10,000,000-byte MP3 claiming 100 s holds at most 5,600,000
    // bytes of audio, below 90% of the file, so the claim is too short.
    if (isMpegAudio(p->codec_id) && seconds * 56000 < double(fileBytes) * 0.9)
        return true;
    return false;
}

std::int64_t MeasureLengthFrames(const QString& path, int rate)
{
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return -1;
    // Closes the context on every return below, including the early failure returns.
    struct Closer
    {
        AVFormatContext** f;
        ~Closer() { avformat_close_input(f); }
    } closer{&fmt};
    if (avformat_find_stream_info(fmt, nullptr) < 0)
        return -1;
    const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0)
        return -1;
    const AVStream* st = fmt->streams[stream];
    // Subtracting the stream's start time makes a stream whose time stamps begin late count only
    // its own span.
    const std::int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return -1;
    // The end is the furthest packet end seen; packets without a time
    // stamp are counted by their durations from the last one that had it.
    std::int64_t end = 0;
    std::int64_t running = 0;
    while (av_read_frame(fmt, packet) >= 0) {
        if (packet->stream_index == stream) {
            // Negative durations are treated as 0 so they never pull the running end backwards.
            const std::int64_t duration = std::max<std::int64_t>(0, packet->duration);
            if (packet->pts != AV_NOPTS_VALUE)
                running = packet->pts - start;
            running += duration;
            // Keeping the maximum means packets arriving out of time order cannot shorten the
            // result.
            end = std::max(end, running);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // Zero packets of the stream, or none reaching past the start, give -1.
    if (end <= 0)
        return -1;
    // Example: with time base 1/1000, an end of 5000 at rate 44100 gives 220500 frames.
    return av_rescale_q(end, st->time_base, {1, rate});
}

} // namespace sonolux
