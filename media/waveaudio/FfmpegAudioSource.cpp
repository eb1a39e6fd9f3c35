#include "media/waveaudio/FfmpegAudioSource.h"

#include "media/mci/MciErrors.h"
#include "media/waveaudio/MeasuredLength.h"
#include "media/waveaudio/MediaProbe.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

namespace sonolux {

std::unique_ptr<FfmpegAudioSource> FfmpegAudioSource::open(const QString& path, long* mciError)
{
    QuietFfmpegLog();
    *mciError = MCIERR_INVALID_FILE;
    const QFileInfo fi(path);
    if (!fi.isFile()) {
        *mciError = MCIERR_FILE_NOT_FOUND;
        return nullptr;
    }
    if (fi.size() == 0)
        return nullptr;
    std::unique_ptr<FfmpegAudioSource> s(new FfmpegAudioSource);
    if (avformat_open_input(&s->fmt_, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return nullptr;
    if (avformat_find_stream_info(s->fmt_, nullptr) < 0)
        return nullptr;
    const AVCodec* codec = nullptr;
    s->stream_ = av_find_best_stream(s->fmt_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (s->stream_ < 0 || !codec)
        return nullptr;
    AVStream* st = s->fmt_->streams[s->stream_];
    s->dec_ = avcodec_alloc_context3(codec);
    if (!s->dec_ || avcodec_parameters_to_context(s->dec_, st->codecpar) < 0 ||
        avcodec_open2(s->dec_, codec, nullptr) < 0)
        return nullptr;
    s->rate_ = s->dec_->sample_rate;
    if (s->rate_ < 1000 || s->rate_ > 384000 || s->dec_->ch_layout.nb_channels <= 0)
        return nullptr;
    if (!s->setUpConverter(s->dec_->ch_layout, s->dec_->sample_fmt, s->rate_))
        return nullptr;
    s->packet_ = av_packet_alloc();
    s->frame_ = av_frame_alloc();
    if (!s->packet_ || !s->frame_) {
        *mciError = MCIERR_OUT_OF_MEMORY;
        return nullptr;
    }
    s->streamStart_ = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        s->length_ = av_rescale_q(st->duration, st->time_base, {1, s->rate_});
    else if (s->fmt_->duration != AV_NOPTS_VALUE && s->fmt_->duration > 0)
        s->length_ = av_rescale(s->fmt_->duration, s->rate_, AV_TIME_BASE);
    // Headers lie (truncated downloads, rounded byte rates, wrong VBR
    // headers); when the claim is doubtful the packets are counted once.
    if (ClaimedLengthIsDoubtful(s->fmt_, s->stream_, s->length_, s->rate_, fi.size())) {
        const std::int64_t measured = MeasureLengthFrames(path, s->rate_);
        if (measured > 0)
            s->length_ = measured;
    }

    // A file whose first block does not decode (an empty WAVE, a damaged
    // stream) is refused now rather than failing silently when it plays.
    s->needTimestamp_ = true;
    if (!s->decodeMore() || s->pending_.empty())
        return nullptr;
    *mciError = MCI_NO_ERROR;
    return s;
}

FfmpegAudioSource::~FfmpegAudioSource()
{
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    swr_free(&swr_);
    av_channel_layout_uninit(&swrLayout_);
    avcodec_free_context(&dec_);
    avformat_close_input(&fmt_);
}

bool FfmpegAudioSource::setUpConverter(const AVChannelLayout& layout, int format, int rate)
{
    swr_free(&swr_);
    av_channel_layout_uninit(&swrLayout_);
    if (layout.nb_channels <= 0 || format < 0 || rate <= 0)
        return false;
    // A layout the decoder leaves unspecified is taken as the default one
    // for its channel count, which is what libswresample can mix down.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&swrLayout_, layout.nb_channels);
    else if (av_channel_layout_copy(&swrLayout_, &layout) < 0)
        return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // One channel goes to both sides at its own level: libswresample's own
    // matrix takes it for a centre speaker and mixes it in 3 dB down.
    static const double kMonoToBoth[2] = {1.0, 1.0};
    if (swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_FLT, rate_, &swrLayout_,
                            AVSampleFormat(format), rate, 0, nullptr) < 0 ||
        (swrLayout_.nb_channels == 1 && swr_set_matrix(swr_, kMonoToBoth, 1) < 0) ||
        swr_init(swr_) < 0) {
        swr_free(&swr_);
        return false;
    }
    const AVSampleFormat packed = av_get_packed_sample_fmt(AVSampleFormat(format));
    const bool wholeNumbers = packed == AV_SAMPLE_FMT_U8 || packed == AV_SAMPLE_FMT_S16 ||
                              packed == AV_SAMPLE_FMT_S32 || packed == AV_SAMPLE_FMT_S64;
    if (!wholeNumbers || layout.nb_channels > 2 || rate != rate_)
        exactScale_ = false;
    swrFormat_ = format;
    swrRate_ = rate;
    swrChannels_ = layout.nb_channels;
    swrOrder_ = layout.order;
    return true;
}

bool FfmpegAudioSource::convert(AVFrame* frame)
{
    // Chained Ogg sections and MPEG streams may change channel count, layout
    // or rate from one frame to the next; a converter set up for another
    // shape would read past the frame's planes.
    const bool sameShape = swr_ && frame->format == swrFormat_ && frame->sample_rate == swrRate_ &&
                           frame->ch_layout.nb_channels == swrChannels_ &&
                           (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC
                                ? swrOrder_ == AV_CHANNEL_ORDER_UNSPEC
                                : av_channel_layout_compare(&frame->ch_layout, &swrLayout_) == 0);
    if (!sameShape) {
        // What the old converter still holds is a few samples of filter
        // delay; they are dropped with it rather than mixed into the new shape.
        if (!setUpConverter(frame->ch_layout, frame->format,
                            frame->sample_rate > 0 ? frame->sample_rate : rate_))
            return false;
    }
    if (needTimestamp_) {
        const std::int64_t ts = frame->best_effort_timestamp;
        nextFrame_ = ts == AV_NOPTS_VALUE
                         ? 0
                         : std::max<std::int64_t>(0, av_rescale_q(ts - streamStart_,
                                                                  fmt_->streams[stream_]->time_base,
                                                                  {1, rate_}));
        needTimestamp_ = false;
    }
    const int capacity = swr_get_out_samples(swr_, frame->nb_samples);
    if (capacity <= 0)
        return true;
    if (direct_ && capacity <= directRoom_ && dropUntil_ <= nextFrame_) {
        // Room enough in the caller's block and nothing to drop: convert
        // into it rather than through pending_ and a copy.
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(direct_)};
        const int n =
            swr_convert(swr_, out, capacity, const_cast<const uint8_t**>(frame->extended_data),
                        frame->nb_samples);
        if (n < 0)
            return false;
        directDone_ = n;
        dropUntil_ = -1;
        return true;
    }
    pending_.resize(std::size_t(capacity) * 2);
    pendingPos_ = 0;
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pending_.data())};
    const int n = swr_convert(swr_, out, capacity,
                              const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (n < 0) {
        pending_.clear();
        return false;
    }
    pending_.resize(std::size_t(n) * 2);
    if (dropUntil_ > nextFrame_) {
        const std::int64_t drop = std::min<std::int64_t>(n, dropUntil_ - nextFrame_);
        pendingPos_ = std::size_t(drop) * 2;
        nextFrame_ += drop;
    }
    if (pendingPos_ >= pending_.size()) {
        pending_.clear();
        pendingPos_ = 0;
    } else {
        dropUntil_ = -1;
    }
    return true;
}

bool FfmpegAudioSource::decodeMore()
{
    while (pending_.empty() && directDone_ == 0 && !eof_) {
        const int r = avcodec_receive_frame(dec_, frame_);
        if (r == 0) {
            const bool ok = convert(frame_);
            av_frame_unref(frame_);
            if (!ok) {
                error_ = "sample conversion failed";
                return false;
            }
            continue;
        }
        if (r == AVERROR_EOF) {
            eof_ = true;
            break;
        }
        if (r != AVERROR(EAGAIN)) {
            // A damaged frame: skip it, but give up on a stream of nothing else.
            if (++badPackets_ > 200) {
                error_ = "too many undecodable frames";
                return false;
            }
            continue;
        }
        if (drained_) {
            eof_ = true;
            break;
        }
        const int rr = av_read_frame(fmt_, packet_);
        if (rr < 0) {
            avcodec_send_packet(dec_, nullptr);
            drained_ = true;
            continue;
        }
        if (packet_->stream_index == stream_) {
            const int s = avcodec_send_packet(dec_, packet_);
            if (s < 0 && s != AVERROR(EAGAIN) && ++badPackets_ > 200) {
                av_packet_unref(packet_);
                error_ = "too many undecodable packets";
                return false;
            }
        }
        av_packet_unref(packet_);
    }
    return true;
}

long FfmpegAudioSource::render(float* out, long maxFrames)
{
    long written = 0;
    while (written < maxFrames) {
        if (pendingPos_ >= pending_.size()) {
            pending_.clear();
            pendingPos_ = 0;
            direct_ = out + written * 2;
            directRoom_ = maxFrames - written;
            directDone_ = 0;
            const bool ok = decodeMore();
            direct_ = nullptr;
            if (!ok)
                return written > 0 ? written : -1;
            if (directDone_ > 0) {
                nextFrame_ += directDone_;
                written += directDone_;
                directDone_ = 0;
                continue;
            }
            if (pending_.empty())
                break;
        }
        const long available = long((pending_.size() - pendingPos_) / 2);
        const long n = std::min(available, maxFrames - written);
        std::memcpy(out + written * 2, pending_.data() + pendingPos_,
                    std::size_t(n) * 2 * sizeof(float));
        pendingPos_ += std::size_t(n) * 2;
        nextFrame_ += n;
        written += n;
    }
    return written;
}

bool FfmpegAudioSource::seek(std::int64_t frame)
{
    frame = std::max<std::int64_t>(0, frame);
    if (frame == nextFrame_ && !eof_)
        return true;
    AVStream* st = fmt_->streams[stream_];
    // Land a little earlier than needed: lossy decoders (MP3's bit reservoir
    // and overlapping transforms) give the right samples only after a few
    // frames of warm-up, which are then decoded and dropped.
    const std::int64_t preroll = rate_ / 5;
    const std::int64_t ts =
        av_rescale_q(std::max<std::int64_t>(0, frame - preroll), {1, rate_}, st->time_base) +
        streamStart_;
    int r = av_seek_frame(fmt_, stream_, ts, AVSEEK_FLAG_BACKWARD);
    if (r < 0)
        r = av_seek_frame(fmt_, stream_, streamStart_, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    if (r < 0)
        return false;
    avcodec_flush_buffers(dec_);
    pending_.clear();
    pendingPos_ = 0;
    eof_ = false;
    drained_ = false;
    needTimestamp_ = true;
    dropUntil_ = frame;
    // Decode forward now, so the next render starts exactly at the target.
    if (!decodeMore())
        return false;
    return true;
}

} // namespace sonolux
