#pragma once

#include "media/midi/TempoMap.h"
#include "media/output/AudioSource.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;

namespace sonolux {

// A MIDI file rendered by FluidSynth, pulled block by block.
//
// The player runs on sample timing, so rendering faster or slower than real
// time keeps the music right. A frame of this source stands for a point of
// the file's own time line at its written tempo (frame / rate seconds);
// seek() takes such a frame. A tempo multiplier speeds the music up or
// slows it down; the owner then keeps the mapping between frames heard and
// the file's time line. The end comes when the player's tick reaches the
// last event (FluidSynth's player lingers for a few seconds after it).
class FluidSynthSource : public AudioSource
{
public:
    static constexpr int kRate = 44100;
    // Near the end, frames rendered between two looks at the player's tick.
    static constexpr long kEndCheckFrames = 512;

    // Loads the SoundFont and the file's bytes. Null with an MCI error code.
    static std::unique_ptr<FluidSynthSource> create(const QByteArray& midiData,
                                                    const midi::TempoMap& map,
                                                    const QString& soundFont, long* mciError);
    ~FluidSynthSource() override;

    int sampleRate() const override { return kRate; }
    long render(float* interleavedStereo, long maxFrames) override;
    bool seek(std::int64_t frame) override;
    std::int64_t lengthFrames() const override;

    // Any thread: takes effect at the next block.
    void setTempoMultiplier(double multiplier) { multiplier_.store(multiplier); }

private:
    FluidSynthSource() = default;
    bool restartPlayer(std::int64_t tick);

    QByteArray data_;
    midi::TempoMap map_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    std::atomic<double> multiplier_{1.0};
    double appliedMultiplier_ = 1.0;
    bool ended_ = false;
    bool tickCurrent_ = false; // the player has played since it was made
};

// Sends FluidSynth's messages to the log category "sonolux.fluidsynth"
// (silent unless enabled) instead of the terminal. Idempotent.
void RouteFluidSynthLog();

} // namespace sonolux
