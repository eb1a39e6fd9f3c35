#include "media/output/SdlSink.h"

namespace sonolux {

SdlSink::SdlSink() = default;

SdlSink::~SdlSink()
{
    stop();
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSink::open(int wantedRate, AudioRenderer* renderer, QString* errorText)
{
    renderer_ = renderer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (errorText)
            *errorText = QString::fromUtf8(SDL_GetError());
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = wantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlSink::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ (a 48 kHz server); SDL converts everything else.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0 || have.freq < 8000) {
        if (errorText)
            *errorText = QString::fromUtf8(SDL_GetError());
        if (device_ != 0)
            SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    rate_ = have.freq;
    // SDL hands the server one buffer at a time; that buffer is what has
    // been rendered and not yet heard.
    latency_ = have.samples;
    driver_ = QString::fromUtf8(SDL_GetCurrentAudioDriver());
    return true;
}

void SdlSink::start()
{
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, 0);
}

void SdlSink::stop()
{
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for a callback in progress
        device_ = 0;
    }
}

QString SdlSink::name() const
{
    return QStringLiteral("sdl:") + driver_;
}

void SdlSink::callback(void* self, Uint8* stream, int bytes)
{
    auto* sink = static_cast<SdlSink*>(self);
    sink->renderer_->renderAudio(reinterpret_cast<float*>(stream),
                                 bytes / static_cast<int>(2 * sizeof(float)));
}

} // namespace sonolux
