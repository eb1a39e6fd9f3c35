#pragma once

#include "media/mci/MciDevice.h"
#include "media/mci/MciPlayState.h"
#include "media/midi/MidiFile.h"
#include "media/midi/TempoMap.h"

#include <memory>
#include <optional>

namespace sonolux {

class DecoderStream;
class FluidSynthSource;

// The "sequencer" device: MIDI and KAR files played by FluidSynth with a
// General MIDI SoundFont (SoundFontLocator.h) through the output stage.
//
// Lengths and positions are the file's own time line in milliseconds, from
// its tempo map, whatever the tempo set: "set tempo n" plays the music at n
// beats per minute where the file starts (tempo changes inside the file keep
// their proportions) and "status tempo" answers the tempo in force at the
// position. "info name" and "info copyright" are the sequence name and
// copyright events; "info product" names the SoundFont.
class SequencerDevice : public MciDevice
{
public:
    SequencerDevice();
    ~SequencerDevice() override;

    QString deviceType() const override { return QStringLiteral("sequencer"); }
    long open(const QString& element, bool shareable) override;
    long play(const MciPlayRequest& request) override;
    long pause() override;
    long resume() override;
    long stop() override;
    long seek(MciSeekKind kind, qint64 ms) override;
    long setTempo(long bpm) override;
    long info(MciInfoItem item, QString* answer) override;
    bool isPlaying() const override;

protected:
    qint64 positionMs() const override;
    qint64 lengthMs() const override { return map_.lengthMs(); }
    QString mode() const override;
    long statusItem(MciStatusItem item, std::optional<int> track, QString* answer) override;

private:
    using State = MciPlayState;
    void moveTo(qint64 ms);
    void checkEnd() const;
    qint64 filePositionMs() const;

    QString path_;
    QString soundFont_;
    QString name_;
    QString copyright_;
    midi::TempoMap map_;
    FluidSynthSource* source_ = nullptr; // owned by stream_
    std::unique_ptr<DecoderStream> stream_;
    double multiplier_ = 1.0;
    // The file position at the stream position of the last move.
    qint64 anchorFileMs_ = 0;
    qint64 anchorStreamMs_ = 0;
    mutable State state_ = State::Stopped;
    mutable std::optional<qint64> heldMs_;
    mutable std::optional<qint64> toMs_;
};

} // namespace sonolux
