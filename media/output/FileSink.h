#pragma once

#include "media/output/NullSink.h"
#include "media/output/WaveFileWriter.h"

namespace sonolux {

// Writes what would be heard into a 16-bit stereo WAVE file at the stage's
// rate, as fast as the decoders deliver and only while something plays.
// The file takes its place when the sink stops (at the end of the program).
class FileSink : public NullSink
{
public:
    explicit FileSink(QString path);
    ~FileSink() override;

    bool open(int wantedRate, AudioRenderer* renderer, QString* errorText) override;
    QString name() const override;

protected:
    void deliver(const float* interleavedStereo, int frames) override;
    void finish() override;

private:
    QString path_;
    WaveFileWriter writer_;
};

} // namespace sonolux
