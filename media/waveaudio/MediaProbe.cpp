/*
 * Inspects a media file with FFmpeg without decoding it and fills a MediaInfo from it. The fields
 * are the container's name and tags, the best audio stream's rate, channels and codec, the size of
 * the first real video stream, and a duration in milliseconds. Failures come back as MCI error
 * codes. QuietFfmpegLog runs once per process and silences the library's logging unless the
 * SONOLUX_FFMPEG_LOG variable is set; ProbeMedia calls it before touching FFmpeg.
 */
#include "media/waveaudio/MediaProbe.h"

#include "media/mci/MciErrors.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <mutex>

namespace sonolux {

void QuietFfmpegLog()
{
    static std::once_flag once;
    // call_once makes only the first call, from any thread, consult the environment; later calls
    // do nothing.
    std::call_once(once, [] {
        if (qEnvironmentVariableIsEmpty("SONOLUX_FFMPEG_LOG"))
            av_log_set_level(AV_LOG_QUIET);
    });
}

namespace {

QString tag(AVDictionary* dict, const char* key)
{
    const AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0);
    return e ? QString::fromUtf8(e->value) : QString();
}

bool isPictureDemuxer(const char* name)
{
    const QByteArray n(name ? name : "");
    // The image2 demuxer and any demuxer whose name ends in "_pipe" count as picture readers.
    return n == "image2" || n.endsWith("_pipe");
}

} // namespace

long ProbeMedia(const QString& path, MediaInfo* info)
{
    QuietFfmpegLog();
    *info = MediaInfo();
    const QFileInfo fi(path);
    if (!fi.isFile())
        return MCIERR_FILE_NOT_FOUND;
    // An empty file is rejected before FFmpeg is asked to open it.
    if (fi.size() == 0)
        return MCIERR_INVALID_FILE;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return MCIERR_INVALID_FILE;
    // Closes the context on every return path after a successful open.
    struct Closer
    {
        AVFormatContext** f;
        ~Closer() { avformat_close_input(f); }
    } closer{&fmt};
    if (avformat_find_stream_info(fmt, nullptr) < 0)
        return MCIERR_INVALID_FILE;

    info->formatName =
        QString::fromUtf8(fmt->iformat->long_name ? fmt->iformat->long_name : fmt->iformat->name);
    info->title = tag(fmt->metadata, "title");
    info->copyright = tag(fmt->metadata, "copyright");
    const bool pictureDemuxer = isPictureDemuxer(fmt->iformat->name);

    const int audio = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio >= 0) {
        const AVCodecParameters* p = fmt->streams[audio]->codecpar;
        info->hasAudio = true;
        info->sampleRate = p->sample_rate;
        info->channels = p->ch_layout.nb_channels;
        const AVCodecDescriptor* d = avcodec_descriptor_get(p->codec_id);
        if (d && d->name)
            info->audioCodecName = QString::fromUtf8(d->long_name ? d->long_name : d->name);
        // Only codecs marked lossless and not lossy report a bit depth, raw bits first, then coded
        // bits; every other codec leaves bitsPerSample at 0.
        if (d && (d->props & AV_CODEC_PROP_LOSSLESS) && !(d->props & AV_CODEC_PROP_LOSSY))
            info->bitsPerSample =
                p->bits_per_raw_sample ? p->bits_per_raw_sample : p->bits_per_coded_sample;
    }
    // Takes the first video stream that is not attached cover art and has positive dimensions; the
    // break stops at that one.
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVStream* s = fmt->streams[i];
        if (s->codecpar->codec_type != AVMEDIA_TYPE_VIDEO ||
            (s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        if (s->codecpar->width <= 0 || s->codecpar->height <= 0)
            continue;
        info->hasVideo = true;
        info->width = s->codecpar->width;
        info->height = s->codecpar->height;
        const bool oneFrame = s->nb_frames == 1;
        // A still picture either comes from a picture demuxer or is a one-frame video stream in a
        // file with no audio.
        info->stillPicture = pictureDemuxer || (oneFrame && audio < 0);
        break;
    }
    if (!info->hasAudio && !info->hasVideo)
        return MCIERR_INVALID_FILE;
    // Still pictures keep durationMs at 0.
    if (!info->stillPicture) {
        info->durationIsEstimate = fmt->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE ||
                                   fmt->duration == AV_NOPTS_VALUE || fmt->duration <= 0;
        // The container duration is in microseconds, so 3,500,000 becomes 3500 ms. Without it, the
        // audio stream's own duration is rescaled to milliseconds, and durationIsEstimate is set
        // because the container gave none.
        if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
            info->durationMs = fmt->duration / 1000;
        else if (audio >= 0 && fmt->streams[audio]->duration != AV_NOPTS_VALUE)
            info->durationMs = av_rescale_q(fmt->streams[audio]->duration,
                                            fmt->streams[audio]->time_base, {1, 1000});
    }
    return MCI_NO_ERROR;
}

} // namespace sonolux
