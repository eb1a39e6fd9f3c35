/*
 * Opens an MPEG audio file for libmpg123. open locates the first run of agreeing frames and gives
 * the decoder a reader that treats that offset as position 0. It fixes the output to stereo 32-bit
 * float at the file's own rate, scans the whole file for its exact length and details, then
 * rewinds. render fills interleaved stereo frames and seek moves by sample frame; the decoder owns
 * the FromOffset reader and deletes it through CloseFromOffset.
 */
#include "media/mp3/Mp3Source.h"

#include "media/mp3/MpegAudioFile.h"

#include <QFile>
#include <QFileInfo>

#include <mpg123.h>

#include <cmath>
#include <mutex>

namespace sonolux {

namespace {

// call_once runs mpg123_init a single time before any handle is made, however many sources are
// opened.
void InitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

QString ChannelModeText(int mode)
{
    switch (mode) {
    case MPG123_M_STEREO:
        return QStringLiteral("Stereo");
    case MPG123_M_JOINT:
        return QStringLiteral("Joint Stereo");
    case MPG123_M_DUAL:
        return QStringLiteral("Dual Channel");
    default:
        return QStringLiteral("Mono");
    }
}

// The file as libmpg123 reads it: from the first frame on.
struct FromOffset
{
    QFile file;
    qint64 base = 0;
};

mpg123_ssize_t ReadFromOffset(void* handle, void* buffer, size_t bytes)
{
    auto* h = static_cast<FromOffset*>(handle);
    return mpg123_ssize_t(h->file.read(static_cast<char*>(buffer), qint64(bytes)));
}

// Positions are translated between the decoder's view and the file's: with base 4096 and the file
// at 5000, SEEK_CUR with offset 100 gives target 1004, seeks the file to 5100 and reports 1004.
off_t SeekFromOffset(void* handle, off_t offset, int whence)
{
    auto* h = static_cast<FromOffset*>(handle);
    qint64 target = offset;
    if (whence == SEEK_CUR)
        target += h->file.pos() - h->base;
    else if (whence == SEEK_END)
        target += h->file.size() - h->base;
    // A negative target would reach into the bytes before the audio, so it fails with -1 like a
    // failed file seek.
    if (target < 0 || !h->file.seek(h->base + target))
        return -1;
    return off_t(target);
}

void CloseFromOffset(void* handle)
{
    delete static_cast<FromOffset*>(handle);
}

} // namespace

std::unique_ptr<Mp3Source> Mp3Source::open(const QString& path, QString* errorText)
{
    InitOnce();
    auto fail = [&](const QString& text) {
        if (errorText)
            *errorText = text;
        return nullptr;
    };
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return fail(QStringLiteral("File not found: %1").arg(path));
    if (file.size() == 0)
        return fail(QStringLiteral("The file is empty: %1").arg(path));
    auto input = std::make_unique<FromOffset>();
    input->file.setFileName(path);
    if (!input->file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1: %2").arg(path, input->file.errorString()));
    // libmpg123 takes the first header-like bytes for the stream, and stray
    // bytes after a tag then decode as noise at a rate of their own. It is
    // given the file from the first of several frames that agree.
    input->base = MpegAudioStartOf(input->file);
    if (input->base < 0)
        return fail(QStringLiteral("No MPEG audio found in %1").arg(path));
    if (!input->file.seek(input->base))
        return fail(QStringLiteral("Cannot read %1: %2").arg(path, input->file.errorString()));

    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle)
        return fail(QStringLiteral("The MPEG decoder cannot start: %1")
                        .arg(QString::fromUtf8(mpg123_plain_strerror(error))));
    // From here the source owns the handle, so every early return below releases it through the
    // destructor.
    std::unique_ptr<Mp3Source> source(new Mp3Source);
    source->handle_ = handle;

    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_STEREO, 0);
    // Layer III frames lean on the bit reservoir of the frames before them;
    // decoding a few in advance makes a seek land on exactly the right sample.
    mpg123_param(handle, MPG123_PREFRAMES, 8, 0);
    mpg123_param(handle, MPG123_RESYNC_LIMIT, 64 * 1024, 0);

    // Clearing all formats and then allowing stereo float at every supported rate fixes the sample
    // layout while leaving the rate to the file.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);
    // Until mpg123_open_handle takes it, input is still owned here and is deleted on an early
    // return.
    if (mpg123_replace_reader_handle(handle, ReadFromOffset, SeekFromOffset, CloseFromOffset) !=
        MPG123_OK)
        return fail(QStringLiteral("The MPEG decoder cannot start: %1")
                        .arg(QString::fromUtf8(mpg123_strerror(handle))));
    // From here the decoder owns the input and closes it.
    if (mpg123_open_handle(handle, input.release()) != MPG123_OK)
        return fail(QStringLiteral("No MPEG audio found in %1 (%2)")
                        .arg(path, QString::fromUtf8(mpg123_strerror(handle))));
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
        return fail(QStringLiteral("No MPEG audio found in %1").arg(path));
    // A full scan gives the exact length and the seek index of VBR files.
    if (mpg123_scan(handle) != MPG123_OK)
        return fail(QStringLiteral("Cannot read %1: %2")
                        .arg(path, QString::fromUtf8(mpg123_strerror(handle))));
    const off_t length = mpg123_length(handle);
    if (length <= 0)
        return fail(QStringLiteral("No MPEG audio found in %1").arg(path));

    mpg123_frameinfo2 frame{};
    if (mpg123_info2(handle, &frame) != MPG123_OK)
        return fail(QStringLiteral("No MPEG audio found in %1").arg(path));
    MpegStreamInfo& info = source->info_;
    info.channelMode = ChannelModeText(frame.mode);
    info.sampleRate = int(frame.rate);
    info.version = frame.version == MPG123_1_0 ? 1 : 2;
    info.layer = frame.layer;
    info.variableBitRate = frame.vbr != MPG123_CBR;
    info.totalSamples = length;
    // Without a single frame bit rate, the average comes from the whole file size, tags included:
    // 1,600,000 bytes over 4,410,000 samples at 44100 Hz (100 s) gives 12,800,000 bits / 100 /
    // 1000 = 128 kbit/s.
    if (info.variableBitRate || frame.bitrate <= 0) {
        const double seconds = double(length) / info.sampleRate;
        info.bitRate = int(std::lround(double(file.size()) * 8.0 / seconds / 1000.0));
    } else {
        info.bitRate = frame.bitrate;
    }
    // Seeking to sample 0 puts the decoder at the first sample before the first render.
    if (mpg123_seek(handle, 0, SEEK_SET) < 0)
        return fail(QStringLiteral("Cannot read %1: %2")
                        .arg(path, QString::fromUtf8(mpg123_strerror(handle))));
    return source;
}

Mp3Source::~Mp3Source()
{
    if (handle_) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
}

// The byte count is for maxFrames stereo float frames: 1024 frames ask for 1024 × 2 × 4 = 8192
// bytes. Up to four reads are tried. A read that yields bytes returns their frame count, and
// MPG123_DONE returns 0. MPG123_OK or MPG123_NEW_FORMAT with nothing read tries again. Any other
// result stores the decoder's message and returns -1, and four empty tries also return 0.
long Mp3Source::render(float* out, long maxFrames)
{
    const std::size_t bytes = std::size_t(maxFrames) * 2 * sizeof(float);
    std::size_t done = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int result =
            mpg123_read(handle_, reinterpret_cast<unsigned char*>(out), bytes, &done);
        if (done > 0)
            return long(done / (2 * sizeof(float)));
        if (result == MPG123_DONE)
            return 0;
        if (result == MPG123_NEW_FORMAT || result == MPG123_OK)
            continue;
        error_ = QByteArray("MPEG decoding failed: ") + mpg123_strerror(handle_);
        return -1;
    }
    return 0;
}

// The frame is a sample position per channel; a negative result from mpg123_seek reports failure.
bool Mp3Source::seek(std::int64_t frame)
{
    return mpg123_seek(handle_, off_t(frame), SEEK_SET) >= 0;
}

} // namespace sonolux
