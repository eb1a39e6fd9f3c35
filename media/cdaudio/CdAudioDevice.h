#pragma once

#include "media/cdaudio/CdDisc.h"
#include "media/mci/MciDevice.h"

#include <memory>
#include <optional>

namespace sonolux {

class StreamTransport;

// The "cdaudio" device: the CD drive through libcdio, or the disc image
// named by SONOLUX_CD_IMAGE (CdDisc.h) in its place.
//
// Positions and lengths are milliseconds on the disc's time line: track 1
// starts at 2000 (the two-second lead-in gap), "status length" is the whole
// disc, "position track n" and "length track n" place track n on it. "info
// identity" is the CDDB disc id in decimal. The device opens without a disc
// (status "media present" false, mode "not ready"); commands that need one
// then fail with MCIERR_DEVICE_NOT_READY. A TrackNN.cda file may be opened
// on it: the disc is required then, the position starts at that track and
// "play" without "from" plays that track.
class CdAudioDevice : public MciDevice
{
public:
    CdAudioDevice();
    ~CdAudioDevice() override;

    QString deviceType() const override { return QStringLiteral("cdaudio"); }
    long open(const QString& element, bool shareable) override;
    long play(const MciPlayRequest& request) override;
    long pause() override;
    long resume() override;
    long stop() override;
    long seek(MciSeekKind kind, qint64 ms) override;
    long status(MciStatusItem item, std::optional<int> track, QString* answer) override;
    long capability(MciCapabilityItem item, QString* answer) override;
    long info(MciInfoItem item, QString* answer) override;
    bool isPlaying() const override;

protected:
    qint64 positionMs() const override;
    qint64 lengthMs() const override;
    qint64 startPositionMs() const override;
    bool ready() const override { return toc_.has_value(); }
    QString mode() const override;
    long statusItem(MciStatusItem item, std::optional<int> track, QString* answer) override;

private:
    qint64 discEndMs() const;

    std::optional<CdToc> toc_;
    std::unique_ptr<StreamTransport> transport_;
    std::optional<int> elementTrack_;
};

} // namespace sonolux
