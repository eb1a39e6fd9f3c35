#pragma once

#include <QSaveFile>
#include <QString>

#include <cstdint>

namespace sonolux {

// Writes a PCM WAVE file (8-bit unsigned or 16-bit signed, mono or stereo,
// any rate) from float samples. The file is written beside its destination
// and takes its place only when close() succeeds, so an existing file is
// never left half overwritten; abandon() (or destruction without close())
// leaves the destination as it was. Files stop growing at the format's
// 4 GiB limit.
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
    // Final header and the file in place; false when any write failed (the
    // destination is then untouched).
    bool close();
    void abandon();

    std::int64_t framesWritten() const { return frames_; }
    QString errorText() const { return error_; }

private:
    QSaveFile file_;
    int rate_ = 0, channels_ = 0, bits_ = 0;
    std::int64_t frames_ = 0;
    bool failed_ = false;
    QString error_;
};

} // namespace sonolux
