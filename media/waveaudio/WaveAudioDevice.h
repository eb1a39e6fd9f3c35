#pragma once

#include "media/mci/MciDevice.h"
#include "media/waveaudio/MediaProbe.h"
#include "media/waveaudio/StreamTransport.h"

#include <memory>

namespace sonolux {

// The "waveaudio" device: any audio file FFmpeg reads (WAVE, AIFF, AU, FLAC,
// Ogg, Opus, M4A, WMA, MP3...), played through the output stage.
// "samplespersec", "channels" and "bitspersample" come from the stream
// (bits are 0 for compressed audio, which the program shows as
// "Compressed").
class WaveAudioDevice : public MciDevice
{
public:
    WaveAudioDevice();
    ~WaveAudioDevice() override;

    QString deviceType() const override { return QStringLiteral("waveaudio"); }
    long open(const QString& element, bool shareable) override;
    long play(const MciPlayRequest& request) override;
    long pause() override;
    long resume() override;
    long stop() override;
    long seek(MciSeekKind kind, qint64 ms) override;
    long info(MciInfoItem item, QString* answer) override;
    bool isPlaying() const override;

protected:
    qint64 positionMs() const override;
    qint64 lengthMs() const override;
    QString mode() const override;
    long statusItem(MciStatusItem item, std::optional<int> track, QString* answer) override;

private:
    QString path_;
    MediaInfo info_;
    std::unique_ptr<StreamTransport> transport_;
};

} // namespace sonolux
