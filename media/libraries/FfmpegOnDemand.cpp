/*
 * Puts FFmpeg's format and codec libraries behind one shared library object. The object is made on
 * the first call to Ffmpeg(). FfmpegLoaded asks that object whether the libraries loaded. The
 * extern "C" block then defines, under FFmpeg's own names and signatures from the included
 * headers, one forwarding entry per function through SONOLUX_FORWARD or SONOLUX_FORWARD_VOID. Each
 * entry gives the object, the return type, the parameter list, the argument list and, for
 * functions that return a value, a fallback of that type.
 */
#include "media/libraries/FfmpegOnDemand.h"

#include "media/libraries/OnDemandLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace sonolux {
namespace {

// libavformat needs libavcodec: both come with the first.
const char* const kFfmpegLibraries[] = {SONOLUX_AVFORMAT_SONAME, SONOLUX_AVCODEC_SONAME};

// A function-local static: it is built on the first call, and the language makes that construction
// happen once even with several threads calling.
OnDemandLibrary& Ffmpeg()
{
    // The count 2 matches the two entries of kFfmpegLibraries; the text is a readable name for the
    // pair.
    static OnDemandLibrary library(kFfmpegLibraries, 2, "FFmpeg's format and codec libraries");
    return library;
}

} // namespace

// This call builds the shared object when it does not exist yet.
bool FfmpegLoaded()
{
    return Ffmpeg().loaded();
}

} // namespace sonolux

// Binds every entry below to the FFmpeg object. The fallbacks chosen follow the return type:
// AVERROR(ENOSYS) for most int results, AVERROR_EOF for av_read_frame, AVERROR_STREAM_NOT_FOUND
// for av_find_best_stream, nullptr for pointers, "" or "unknown" for strings, 0 for versions and
// bit counts.
#define SONOLUX_AV_CALL(ret, name, params, args, fallback)                                         \
    SONOLUX_FORWARD(sonolux::Ffmpeg(), ret, name, params, args, fallback)
// The form for functions without a result, which takes no fallback.
#define SONOLUX_AV_CALL_VOID(name, params, args)                                                   \
    SONOLUX_FORWARD_VOID(sonolux::Ffmpeg(), name, params, args)

extern "C" {

// libavformat
SONOLUX_AV_CALL(unsigned, avformat_version, (void), (), 0)
SONOLUX_AV_CALL(const char*, avformat_configuration, (void), (), "")
SONOLUX_AV_CALL(const char*, avformat_license, (void), (), "")
SONOLUX_AV_CALL(AVFormatContext*, avformat_alloc_context, (void), (), nullptr)
SONOLUX_AV_CALL_VOID(avformat_free_context, (AVFormatContext * s), (s))
SONOLUX_AV_CALL(int, avformat_open_input,
                (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt,
                 AVDictionary** options),
                (ps, url, fmt, options), AVERROR(ENOSYS))
SONOLUX_AV_CALL(int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary** options),
                (ic, options), AVERROR(ENOSYS))
SONOLUX_AV_CALL_VOID(avformat_close_input, (AVFormatContext * *s), (s))
SONOLUX_AV_CALL(int, av_find_best_stream,
                (AVFormatContext * ic, enum AVMediaType type, int wanted_stream_nb,
                 int related_stream, const AVCodec** decoder_ret, int flags),
                (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags),
                AVERROR_STREAM_NOT_FOUND)
SONOLUX_AV_CALL(int, av_read_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt), AVERROR_EOF)
SONOLUX_AV_CALL(int, av_seek_frame,
                (AVFormatContext * s, int stream_index, int64_t timestamp, int flags),
                (s, stream_index, timestamp, flags), AVERROR(ENOSYS))
SONOLUX_AV_CALL(int, avformat_seek_file,
                (AVFormatContext * s, int stream_index, int64_t min_ts, int64_t ts, int64_t max_ts,
                 int flags),
                (s, stream_index, min_ts, ts, max_ts, flags), AVERROR(ENOSYS))
SONOLUX_AV_CALL(const AVInputFormat*, av_find_input_format, (const char* short_name), (short_name),
                nullptr)
SONOLUX_AV_CALL(const AVInputFormat*, av_probe_input_format, (const AVProbeData* pd, int is_opened),
                (pd, is_opened), nullptr)
SONOLUX_AV_CALL_VOID(av_dump_format,
                     (AVFormatContext * ic, int index, const char* url, int is_output),
                     (ic, index, url, is_output))
SONOLUX_AV_CALL(AVIOContext*, avio_alloc_context,
                (unsigned char* buffer, int buffer_size, int write_flag, void* opaque,
                 int (*read_packet)(void* opaque, uint8_t* buf, int buf_size),
                 int (*write_packet)(void* opaque, uint8_t* buf, int buf_size),
                 int64_t (*seek)(void* opaque, int64_t offset, int whence)),
                (buffer, buffer_size, write_flag, opaque, read_packet, write_packet, seek), nullptr)
SONOLUX_AV_CALL_VOID(avio_context_free, (AVIOContext * *s), (s))

// libavcodec
SONOLUX_AV_CALL(unsigned, avcodec_version, (void), (), 0)
SONOLUX_AV_CALL(const char*, avcodec_configuration, (void), (), "")
SONOLUX_AV_CALL(const char*, avcodec_license, (void), (), "")
SONOLUX_AV_CALL(const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id), nullptr)
SONOLUX_AV_CALL(const AVCodec*, avcodec_find_decoder_by_name, (const char* name), (name), nullptr)
SONOLUX_AV_CALL(const char*, avcodec_get_name, (enum AVCodecID id), (id), "unknown")
SONOLUX_AV_CALL(enum AVMediaType, avcodec_get_type, (enum AVCodecID codec_id), (codec_id),
                AVMEDIA_TYPE_UNKNOWN)
SONOLUX_AV_CALL(const AVCodecDescriptor*, avcodec_descriptor_get, (enum AVCodecID id), (id),
                nullptr)
SONOLUX_AV_CALL(const AVCodecDescriptor*, avcodec_descriptor_get_by_name, (const char* name),
                (name), nullptr)
SONOLUX_AV_CALL(int, av_get_bits_per_sample, (enum AVCodecID codec_id), (codec_id), 0)
SONOLUX_AV_CALL(int, av_get_exact_bits_per_sample, (enum AVCodecID codec_id), (codec_id), 0)
SONOLUX_AV_CALL(AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec), nullptr)
SONOLUX_AV_CALL_VOID(avcodec_free_context, (AVCodecContext * *avctx), (avctx))
SONOLUX_AV_CALL(int, avcodec_open2,
                (AVCodecContext * avctx, const AVCodec* codec, AVDictionary** options),
                (avctx, codec, options), AVERROR(ENOSYS))
SONOLUX_AV_CALL(int, avcodec_parameters_to_context,
                (AVCodecContext * codec, const AVCodecParameters* par), (codec, par),
                AVERROR(ENOSYS))
SONOLUX_AV_CALL(int, avcodec_parameters_from_context,
                (AVCodecParameters * par, const AVCodecContext* codec), (par, codec),
                AVERROR(ENOSYS))
SONOLUX_AV_CALL(AVCodecParameters*, avcodec_parameters_alloc, (void), (), nullptr)
SONOLUX_AV_CALL_VOID(avcodec_parameters_free, (AVCodecParameters * *par), (par))
SONOLUX_AV_CALL(int, avcodec_parameters_copy,
                (AVCodecParameters * dst, const AVCodecParameters* src), (dst, src),
                AVERROR(ENOSYS))
SONOLUX_AV_CALL(int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket* avpkt),
                (avctx, avpkt), AVERROR(ENOSYS))
SONOLUX_AV_CALL(int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame* frame),
                (avctx, frame), AVERROR(ENOSYS))
SONOLUX_AV_CALL_VOID(avcodec_flush_buffers, (AVCodecContext * avctx), (avctx))
SONOLUX_AV_CALL(AVPacket*, av_packet_alloc, (void), (), nullptr)
SONOLUX_AV_CALL(AVPacket*, av_packet_clone, (const AVPacket* src), (src), nullptr)
SONOLUX_AV_CALL_VOID(av_packet_free, (AVPacket * *pkt), (pkt))
SONOLUX_AV_CALL_VOID(av_packet_unref, (AVPacket * pkt), (pkt))
SONOLUX_AV_CALL(int, av_packet_ref, (AVPacket * dst, const AVPacket* src), (dst, src),
                AVERROR(ENOSYS))
SONOLUX_AV_CALL_VOID(av_packet_move_ref, (AVPacket * dst, AVPacket* src), (dst, src))

} // extern "C"
