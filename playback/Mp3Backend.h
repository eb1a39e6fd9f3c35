#pragma once

#include "playback/PlaybackBackend.h"

namespace sonolux {

// MP2 and MP3 files on the MPEG audio library (one stream at a time). The
// slider counts milliseconds; the library seeks in whole seconds. A file the
// library makes no sense of is handed to the wave device, which may still
// decode it.
class Mp3Backend : public PlaybackBackend
{
public:
    ~Mp3Backend() override;

    QString kind() const override { return kDeviceMp3; }
    OpenOutcome open(BackendHost& host) override;
    PlayStart play(BackendHost& host) override;
    void pause(BackendHost& host) override;
    void close(BackendHost& host) override;
    void seek(BackendHost& host, qint64 value, bool playing) override;
    PositionReading read(bool playing) override;
    qint64 positionMs() const override;
    qint64 lengthMs() const override;
    // A file the library found MPEG audio in has room for a tag.
    bool offersTagEditing() const override { return open_; }

    // The sample the library seeks to for a slider value: whole seconds.
    static qint64 SeekSample(qint64 sliderValue, int sampleRate);

private:
    qint64 samplesHeard() const;
    qint64 toMs(qint64 samples) const;
    void reportError(BackendHost& host) const;

    qint32 streamWord_ = 0;
    bool open_ = false;
};

} // namespace sonolux
