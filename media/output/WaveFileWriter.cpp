/*
 * Produces a 44-byte PCM WAVE header followed by quantised samples through a QSaveFile. open()
 * writes a header for zero frames to reserve the start, write() appends and counts frames, and
 * updateHeader() rewrites the sizes and returns to the end. close() commits the file, while
 * abandon() cancels it so the temporary is discarded.
 */
#include "media/output/WaveFileWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sonolux {

namespace {

// The 32-bit RIFF size field holds 36 plus the data size, which caps the data at 0xFFFFFFFF - 36
// bytes.
constexpr std::int64_t kMaxDataBytes = 0xFFFFFFFFLL - 36;

void putU32(char* at, quint32 value)
{
    qToLittleEndian(value, at);
}

void putU16(char* at, quint16 value)
{
    qToLittleEndian(value, at);
}

} // namespace

WaveFileWriter::~WaveFileWriter()
{
    abandon();
}

void WaveFileWriter::abandon()
{
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit(); // closes without replacing anything once cancelled
    }
}

bool WaveFileWriter::open(const QString& path, int sampleRate, int channels, int bitsPerSample,
                          QString* errorText)
{
    if (sampleRate < 1000 || sampleRate > 384000 || (channels != 1 && channels != 2) ||
        (bitsPerSample != 8 && bitsPerSample != 16)) {
        if (errorText)
            *errorText = QStringLiteral("Unsupported WAVE format.");
        return false;
    }
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = QStringLiteral("Cannot create %1: %2").arg(path, file_.errorString());
        return false;
    }
    rate_ = sampleRate;
    channels_ = channels;
    bits_ = bitsPerSample;
    frames_ = 0;
    failed_ = false;
    // A zero-frame header fills bytes 0..43, so the samples written afterwards start at offset 44.
    if (!updateHeader()) {
        if (errorText)
            *errorText = error_;
        abandon();
        return false;
    }
    return true;
}

bool WaveFileWriter::write(const float* interleaved, std::int64_t frames)
{
    // With no file or no frames, this only reports whether an earlier write failed.
    if (!file_.isOpen() || frames <= 0)
        return !failed_;
    const int blockAlign = channels_ * bits_ / 8;
    // Frames left before the cap, where stereo 16-bit has a blockAlign of 4. Once the cap is
    // reached, further frames are dropped and true is returned.
    const std::int64_t room = (kMaxDataBytes - frames_ * blockAlign) / blockAlign;
    frames = std::min(frames, room);
    if (frames <= 0)
        return true;
    const std::size_t samples =
        static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    std::vector<char> bytes(samples * static_cast<std::size_t>(bits_ / 8));
    for (std::size_t i = 0; i < samples; ++i) {
        const float v = std::clamp(interleaved[i], -1.0f, 1.0f);
        if (bits_ == 16) {
            const auto s = static_cast<qint16>(std::lrint(v * 32767.0f));
            qToLittleEndian(s, bytes.data() + 2 * i);
        } else {
            // 8-bit samples are unsigned with an offset of 128: -1 gives 1, 0 gives 128 and 1
            // gives 255.
            bytes[i] = static_cast<char>(static_cast<quint8>(std::lrint(v * 127.0f) + 128));
        }
    }
    if (file_.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        failed_ = true;
        error_ = QStringLiteral("Cannot write %1: %2").arg(file_.fileName(), file_.errorString());
        return false;
    }
    frames_ += frames;
    return true;
}

bool WaveFileWriter::updateHeader()
{
    if (!file_.isOpen())
        return false;
    const int blockAlign = channels_ * bits_ / 8;
    const auto dataBytes = static_cast<quint32>(frames_ * blockAlign);
    char header[44];
    std::copy_n("RIFF", 4, header);
    putU32(header + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, header + 8);
    putU32(header + 16, 16);
    putU16(header + 20, 1); // PCM
    putU16(header + 22, static_cast<quint16>(channels_));
    putU32(header + 24, static_cast<quint32>(rate_));
    // Byte rate: 44100 Hz stereo 16-bit gives 44100 * 4 = 176400.
    putU32(header + 28, static_cast<quint32>(rate_ * blockAlign));
    putU16(header + 32, static_cast<quint16>(blockAlign));
    putU16(header + 34, static_cast<quint16>(bits_));
    std::copy_n("data", 4, header + 36);
    putU32(header + 40, dataBytes);
    // Seeking back to at least 44 matters on the first call from open(), where the file is still
    // empty.
    const qint64 end = file_.pos();
    bool ok = file_.seek(0) && file_.write(header, 44) == 44;
    ok = file_.seek(std::max<qint64>(end, 44)) && ok;
    if (!ok) {
        failed_ = true;
        error_ = QStringLiteral("Cannot write %1: %2").arg(file_.fileName(), file_.errorString());
    }
    return ok;
}

bool WaveFileWriter::close()
{
    if (!file_.isOpen())
        return false;
    // Any earlier failed write also abandons the file, leaving the destination untouched.
    const bool ok = updateHeader() && !failed_;
    if (!ok) {
        abandon();
        return false;
    }
    if (!file_.commit()) {
        error_ = QStringLiteral("Cannot write %1: %2").arg(file_.fileName(), file_.errorString());
        return false;
    }
    return true;
}

} // namespace sonolux
