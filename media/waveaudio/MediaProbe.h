#pragma once

#include <QString>

namespace sonolux {

// What FFmpeg finds in a media file, without decoding it: enough for the
// MCI drivers to choose a device and answer "status" before anything plays.
struct MediaInfo
{
    bool hasAudio = false;
    // A real picture stream; cover art attached to an audio file is not one.
    bool hasVideo = false;
    // A single picture (JPEG, PNG, BMP, a one-frame GIF...): length 0.
    bool stillPicture = false;
    int width = 0;
    int height = 0;
    qint64 durationMs = 0;
    // The duration is a guess from a bit rate (raw elementary streams carry
    // no length): only playing to the end tells.
    bool durationIsEstimate = false;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0; // 0 for compressed audio
    QString title;
    QString copyright;
    QString formatName;     // FFmpeg's long name of the container
    QString audioCodecName; // FFmpeg's long name of the audio codec
};

// Fills `info`; returns 0, MCIERR_FILE_NOT_FOUND, or MCIERR_INVALID_FILE when
// FFmpeg cannot read the file as media.
long ProbeMedia(const QString& path, MediaInfo* info);

// Keeps FFmpeg's own messages off the terminal (once per process).
void QuietFfmpegLog();

} // namespace sonolux
