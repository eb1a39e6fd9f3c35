#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

namespace sonolux {

// Writes a PCM WAVE file (8-bit unsigned or 16-bit signed, mono or stereo,
// any rate) from float samples. The header is brought up to date by
// updateHeader() and close(), so the file is valid whenever one of them
// last ran. Files larger than the format's 4 GiB limit stop growing.
class WaveFileWriter
{
public:
    WaveFileWriter() = default;
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    // Creates or truncates the file. False with errorText on failure.
    bool open(const QString& path, int sampleRate, int channels, int bitsPerSample,
              QString* errorText);
    bool isOpen() const { return file_.isOpen(); }

    // `frames` frames of `channels` interleaved samples in -1..1.
    bool write(const float* interleaved, std::int64_t frames);
    bool updateHeader();
    // Final header; false when any write failed.
    bool close();

    std::int64_t framesWritten() const { return frames_; }
    QString errorText() const { return error_; }

private:
    QFile file_;
    int rate_ = 0, channels_ = 0, bits_ = 0;
    std::int64_t frames_ = 0;
    bool failed_ = false;
    QString error_;
};

} // namespace sonolux
