/*
 * Single entry point for the VU meter, the master volume and wave recording over one OutputStage.
 * VU calls go to VuMeter and turn a failure into text. Volume calls first pass through
 * chooseMixer(), which decides once between a PulseMixer and the stage's gain. Recording goes to
 * WaveRecorder with the capture device that was set. A failure leaves its text in error_ for
 * RecupErreur().
 */
#include "media/soundtools/SoundTools.h"

#include "media/output/OutputStage.h"
#include "media/soundtools/PulseMixer.h"
#include "media/soundtools/WaveRecorder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sonolux {

SoundTools& SoundTools::instance()
{
    // Built on the first call over the stage singleton; SONOLUX_MIXER is read only then.
    static SoundTools tools(OutputStage::instance(),
                            qEnvironmentVariable("SONOLUX_MIXER") == QLatin1String("internal")
                                ? Mixer::StageGain
                                : Mixer::Automatic);
    return tools;
}

SoundTools::SoundTools(OutputStage& stage, Mixer mixer)
    : stage_(stage), mixerChoice_(mixer),
      vu_(std::make_unique<VuMeter>(stage.analyser(), stage.sampleRate())),
      recorder_(std::make_unique<WaveRecorder>(stage))
{}

SoundTools::~SoundTools() = default;

qint16 SoundTools::start_vu_metre(const VuSettings& settings)
{
    if (vu_->start(settings))
        return 1;
    // start() gives no reason, so the text names the conditions it needs.
    error_ = QStringLiteral("The VU meter needs a picture size and 1 to 256 bands.");
    return 0;
}

qint16 SoundTools::vu_metre_change(const VuSettings& settings)
{
    if (vu_->change(settings))
        return 1;
    // A refusal while stopped is reported as not running; otherwise the settings are blamed.
    error_ = vu_->state() == VuMeter::Stopped
                 ? QStringLiteral("The VU meter is not running.")
                 : QStringLiteral("The VU meter needs a picture size and 1 to 256 bands.");
    return 0;
}

qint16 SoundTools::vu_metre_statut() const
{
    return vu_->state();
}

void SoundTools::vu_metre_pause()
{
    vu_->pause();
}

void SoundTools::vu_metre_resume()
{
    vu_->resume();
}

void SoundTools::stop_vu_metre()
{
    vu_->stop();
}

void SoundTools::chooseMixer()
{
    if (mixerChosen_)
        return;
    // The flag is set before trying, so a server that does not answer is not tried again on every
    // volume call.
    mixerChosen_ = true;
    if (mixerChoice_ == Mixer::StageGain)
        return;
    auto pulse = std::make_unique<PulseMixer>(500);
    // The server is kept only if it connects and a volume can be read within 500 ms.
    if (pulse->connected() && pulse->volume())
        pulse_ = std::move(pulse);
}

bool SoundTools::usesSoundServer()
{
    chooseMixer();
    return pulse_ != nullptr;
}

void SoundTools::ChangeMasterVolume(qint32 left, qint32 right)
{
    left = std::clamp(left, 0, 65535);
    right = std::clamp(right, 0, 65535);
    chooseMixer();
    if (pulse_) {
        if (pulse_->setVolume(left / 65535.0, right / 65535.0))
            return;
        // A server failure does not fall back to the stage's gain; left_ and right_ stay as they
        // were.
        error_ = pulse_->errorText();
        return;
    }
    left_ = left;
    right_ = right;
    // The gain is the mean: left 65535 and right 32767 give 49151 / 65535, about 0.75.
    stage_.setGain(float((left + right) / 2.0 / 65535.0));
}

qint16 SoundTools::RecupMasterVolume(QString& text)
{
    chooseMixer();
    // With the stage's gain the stored values are answered, full volume before any change.
    qint32 left = left_, right = right_;
    if (pulse_) {
        const auto v = pulse_->volume();
        if (!v) {
            error_ = pulse_->errorText();
            return 0;
        }
        // A sink at 0.5 answers 32768, since 32767.5 rounds up.
        left = qint32(std::lround(std::clamp(v->left, 0.0, 1.0) * 65535));
        right = qint32(std::lround(std::clamp(v->right, 0.0, 1.0) * 65535));
    }
    text = QStringLiteral("%1,%2").arg(left).arg(right);
    return 1;
}

qint16 SoundTools::waveRec(const QString& path, qint32 sampleRate, bool stereo,
                           qint16 bitsPerSample)
{
    QString error;
    // An empty capture device records the output mix.
    if (!recorder_->start(path, sampleRate, stereo ? 2 : 1, bitsPerSample, captureDevice_,
                          &error)) {
        error_ = error;
        return 0;
    }
    return 1;
}

std::int64_t SoundTools::framesRecorded() const
{
    return recorder_->framesWritten();
}

qint16 SoundTools::waveRecEnd()
{
    QString note;
    const bool ok = recorder_->stop(&note);
    // A note from stop() becomes the error text even when the file was finished.
    if (!note.isEmpty())
        error_ = note;
    return ok ? 1 : 0;
}

QStringList SoundTools::captureDevices()
{
    QStringList names;
    // SDL's audio subsystem is started only for this listing and shut down again; a failed start
    // gives an empty list.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return names;
    // The argument 1 asks SDL for capture devices rather than playback devices.
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetAudioDeviceName(i, 1))
            names << QString::fromUtf8(name);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

void SoundTools::RecupErreur(QString& text) const
{
    text = error_;
}

} // namespace sonolux
