#pragma once

#include "playback/PlaybackBackend.h"

namespace sonolux {

// A track of the audio CD (a "TrackNN.cda" file) on the CD-Audio device,
// shared, in milliseconds on the whole disc's time line: the slider runs
// from the track's start to its end. The properties and the title come
// from the CD database when it knows the disc.
class CdAudioBackend : public PlaybackBackend
{
public:
    QString kind() const override { return kDeviceCd; }
    OpenOutcome open(BackendHost& host) override;
    PlayStart play(BackendHost& host) override;
    void pause(BackendHost& host) override;
    void close(BackendHost& host) override;
    void seek(BackendHost& host, qint64 value, bool playing) override;
    void follow(qint64 value, bool playing) override;
    PositionReading read(bool playing) override;
    qint64 positionMs() const override;
    qint64 lengthMs() const override;
    long send(const QString& command, const QString& parameters) override;
    QString query(const QString& command, const QString& item) override;
    bool offersCdInformation() const override { return true; }

private:
    bool failed_ = false;
};

} // namespace sonolux
