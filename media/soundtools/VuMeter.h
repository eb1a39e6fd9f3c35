#pragma once

#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace sonolux {

class AudioAnalyser;

// The VU settings record the program fills, fields in the program's order.
struct VuSettings
{
    quint32 meterDc = 0;      // device context of the meter picture
    quint32 barDc = 0;        // of the bar picture
    quint32 backgroundDc = 0; // of the background picture
    qint16 width = 0;         // meter picture, pixels
    qint16 height = 0;
    qint16 bands = 0;
    qint16 bandWidth = 0; // width / bands, rounded
    qint16 style = 0;     // 1 or 0
    qint16 one = 1;
    qint16 effect = 0; // -1: bars cut out of the bar picture, 0: the picture squeezed into them
    qint16 amplification = 10; // 10 + 5 x level (level 0..9)
    qint16 one2 = 1;
};

// The meter's state machine and the numbers it draws: one bar per band,
// heights in pixels of the meter picture, from the output stage's analyser
// (what the program plays). Drawing itself is the window's business.
//
//   state 2 (stopped) --start--> 1 (running) --pause--> 3 (paused) --resume--> 1
//   any --stop--> 2
class VuMeter
{
public:
    enum State : qint16
    {
        Running = 1,
        Stopped = 2,
        Paused = 3
    };

    explicit VuMeter(AudioAnalyser& analyser, int sampleRate);

    // Bars show the band's level in decibels over this range: a full-scale
    // sine (after the amplification) fills the picture, a band kRangeDb
    // below it shows nothing. Music seldom comes near full scale in any one
    // band; on a linear scale its bars would hardly leave the bottom.
    static constexpr float kRangeDb = 48.0f;
    // The height in pixels, 0..height, of a band of `magnitude` (1 = a
    // full-scale sine) amplified by `gain`.
    static int HeightOf(float magnitude, float gain, int height);

    // Non-zero when started: the record needs a size and 1..256 bands.
    qint16 start(const VuSettings& settings);
    // Non-zero when a running or paused meter took the settings.
    qint16 change(const VuSettings& settings);
    qint16 state() const { return state_; }
    void pause();
    void resume();
    void stop();

    // Reads the analyser (running) and returns the bar heights, 0..height;
    // paused: the heights of the moment of pausing; stopped: all 0.
    std::vector<int> bars();
    // Falling peak markers when the effect flag is set (else empty).
    std::vector<int> peaks() const { return peaks_; }
    // Style 1: each channel's bars on its own, heights 0..height / 2 (one
    // half of the picture per channel); paused and stopped as bars().
    struct StereoBars
    {
        std::vector<int> left, right;
    };
    StereoBars stereoBars();
    const VuSettings& settings() const { return settings_; }
    // When the analyser's next block of sound is due (steady clock,
    // nanoseconds), judging by the last one: no new bars can come before.
    // 0 while nothing has arrived.
    std::int64_t nextSoundDueNs() const;

private:
    static bool valid(const VuSettings& settings);
    void resetBars();
    float gain() const;

    AudioAnalyser& analyser_;
    int rate_;
    State state_ = Stopped;
    VuSettings settings_;
    std::vector<int> bars_;
    std::vector<int> peaks_;
    StereoBars stereo_;
};

} // namespace sonolux
