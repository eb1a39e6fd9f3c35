#pragma once

#include "media/output/OutputTap.h"
#include "media/output/SpscRing.h"
#include "media/output/WaveFileWriter.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

namespace sonolux {

class OutputStage;

// Records into a WAVE file of the chosen rate, channels and bits, from the
// output stage's mix (what the program plays) or from a capture device
// (SDL2). The audio thread only copies into a ring; a writer thread of the
// recorder converts and writes. The file takes its place at stop().
class WaveRecorder : public OutputTap
{
public:
    explicit WaveRecorder(OutputStage& stage);
    ~WaveRecorder() override;
    WaveRecorder(const WaveRecorder&) = delete;
    WaveRecorder& operator=(const WaveRecorder&) = delete;

    // captureDevice empty: the output mix; otherwise an SDL capture device
    // name, or "default" for the system's default input.
    bool start(const QString& path, int sampleRate, int channels, int bits,
               const QString& captureDevice, QString* errorText);
    // Ends the recording; true when the file is complete and in place.
    bool stop(QString* errorText);
    bool recording() const { return active_; }
    // Frames written so far, at the file's rate.
    std::int64_t framesWritten() const { return written_.load(); }

    void consume(const float* interleavedStereo, int frames, int sampleRate) override;
    int framesFree() const override;

private:
    void writerLoop();
    static void captureCallback(void* self, unsigned char* stream, int bytes);

    OutputStage& stage_;
    SpscRing<StereoFrame> ring_;
    WaveFileWriter writer_;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<std::int64_t> dropped_{0};
    std::atomic<std::int64_t> written_{0};
    int sourceRate_ = 0;
    int rate_ = 0, channels_ = 0;
    bool active_ = false;
    bool tapped_ = false;
    std::uint32_t captureDevice_ = 0;
    bool sdlAudio_ = false;
    QString writeError_;
};

} // namespace sonolux
