#pragma once

#include "playback/PlaybackBackend.h"

namespace sonolux {

class ModPlugPort;

// Modules on the MOD plug-in. The slider counts the plug-in's own
// positions; the digits and karaoke its milliseconds.
class ModBackend : public PlaybackBackend
{
public:
    ~ModBackend() override;

    QString kind() const override { return kDeviceMod; }
    OpenOutcome open(BackendHost& host) override;
    PlayStart play(BackendHost& host) override;
    void pause(BackendHost& host) override;
    void close(BackendHost& host) override;
    void seek(BackendHost& host, qint64 value, bool playing) override;
    PositionReading read(bool playing) override;
    qint64 positionMs() const override;
    qint64 lengthMs() const override;
    // The plug-in instance playing the module; 0 when none.
    qint32 handle() const { return handle_; }

private:
    void release();

    ModPlugPort* plug_ = nullptr;
    qint32 handle_ = 0;
    bool failed_ = false;
};

} // namespace sonolux
