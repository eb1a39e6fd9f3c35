/*
 * Turns a MIDI file's tempo events into segments, each starting at a tempo change and holding its
 * tick, its millisecond time and the tick length in force there; the first segment is always at
 * tick 0. tickToMs, msToTick and bpmAt binary-search these segments and interpolate linearly
 * inside the one found. The constructor computes the sequence length once, from the file's last
 * tick.
 */
#include "media/midi/TempoMap.h"

#include <algorithm>
#include <map>

namespace sonolux::midi {

namespace {
constexpr quint32 kDefaultUsPerQuarter = 500000; // 120 BPM
}

TempoMap::TempoMap(const MidiFile& file)
{
    lastTick_ = file.lastTick();
    if (file.ticksPerQuarter() == 0) {
        // SMPTE: every tick lasts the same, tempo events do not apply.
        const double fps = file.smpteFramesPerSecond() == 29 ? 29.97 : file.smpteFramesPerSecond();
        const double msPerTick = 1000.0 / (fps * file.smpteTicksPerFrame());
        segments_.push_back({0, 0, msPerTick, kDefaultUsPerQuarter});
    } else {
        // Later events at the same tick win, as they do when the file plays.
        std::map<quint32, quint32> changes;
        for (const MidiTrack& t : file.tracks())
            for (const MidiEvent& e : t.events)
                if (e.isMeta() && e.metaType == MetaTempo && e.data.size() == 3) {
                    const quint32 us = (quint32(quint8(e.data[0])) << 16) |
                                       (quint32(quint8(e.data[1])) << 8) | quint8(e.data[2]);
                    // A zero tempo would make ticks take no time, so it is left out.
                    if (us > 0)
                        changes[e.tick] = us;
                }
        const double tpq = file.ticksPerQuarter();
        double tick = 0;
        double ms = 0;
        quint32 us = kDefaultUsPerQuarter;
        auto it = changes.find(0);
        if (it != changes.end())
            us = it->second;
        segments_.push_back({0, 0, us / 1000.0 / tpq, us});
        for (const auto& [at, value] : changes) {
            if (at == 0)
                continue;
            // Each change starts where the previous segment reaches its tick. At 480 ticks per
            // quarter and 500000 us, a change to 250000 us at tick 960 starts at 1000 ms, and tick
            // 1440 then maps to 1000 + 480 × 250 / 480 = 1250 ms.
            ms += (at - tick) * segments_.back().msPerTick;
            tick = at;
            segments_.push_back({tick, ms, value / 1000.0 / tpq, value});
        }
    }
    lengthMs_ = qint64(tickToMs(lastTick_) + 0.5);
}

double TempoMap::tickToMs(double tick) const
{
    // A positive tick never lies before the first segment's tick 0, so upper_bound never returns
    // begin and it - 1 is valid.
    if (segments_.isEmpty() || tick <= 0)
        return 0;
    auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                               [](double t, const Segment& s) { return t < s.tick; });
    const Segment& s = *(it - 1);
    return s.ms + (tick - s.tick) * s.msPerTick;
}

double TempoMap::msToTick(double ms) const
{
    if (segments_.isEmpty() || ms <= 0)
        return 0;
    auto it = std::upper_bound(segments_.begin(), segments_.end(), ms,
                               [](double m, const Segment& s) { return m < s.ms; });
    const Segment& s = *(it - 1);
    return s.tick + (ms - s.ms) / s.msPerTick;
}

double TempoMap::bpmAt(double tick) const
{
    if (segments_.isEmpty())
        return 120.0;
    auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                               [](double t, const Segment& s) { return t < s.tick; });
    // A negative tick uses the first segment.
    const Segment& s = it == segments_.begin() ? segments_.front() : *(it - 1);
    return 60000000.0 / s.usPerQuarter;
}

} // namespace sonolux::midi
