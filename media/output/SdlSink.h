#pragma once

#include "media/output/AudioSink.h"

#include <SDL.h>

namespace sonolux {

// The sound card through SDL2 (PulseAudio/PipeWire or ALSA, whatever SDL
// picks, or SDL_AUDIODRIVER): stereo float, the device's own rate when it
// prefers 48 kHz, 1024-frame buffers. SDL runs the callback on its thread.
class SdlSink : public AudioSink
{
public:
    SdlSink();
    ~SdlSink() override;

    bool open(int wantedRate, AudioRenderer* renderer, QString* errorText) override;
    void start() override;
    void stop() override;
    int sampleRate() const override { return rate_; }
    int latencyFrames() const override { return latency_; }
    bool paced() const override { return true; }
    QString name() const override;

private:
    static void callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    int rate_ = 44100;
    int latency_ = 1024;
    AudioRenderer* renderer_ = nullptr;
    QString driver_;
};

} // namespace sonolux
