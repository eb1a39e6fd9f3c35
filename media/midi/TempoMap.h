#pragma once

#include "media/midi/MidiFile.h"

#include <QVector>

namespace sonolux::midi {

// Conversion between ticks and milliseconds for one file, following every
// tempo change of every track (format 1 keeps them in the first track, but
// files in the wild put them anywhere). Without a tempo event the tempo is
// 120 beats per minute. SMPTE divisions have a fixed tick length.
class TempoMap
{
public:
    TempoMap() = default;
    explicit TempoMap(const MidiFile& file);

    double tickToMs(double tick) const;
    double msToTick(double ms) const;

    // Length of the sequence: the time of its last event.
    qint64 lengthMs() const { return lengthMs_; }
    quint32 lastTick() const { return lastTick_; }

    // Tempo in beats per minute in force at the tick (SMPTE files: 120).
    double bpmAt(double tick) const;
    double initialBpm() const { return bpmAt(0); }

private:
    struct Segment
    {
        double tick;
        double ms;
        double msPerTick;
        quint32 usPerQuarter;
    };
    QVector<Segment> segments_;
    qint64 lengthMs_ = 0;
    quint32 lastTick_ = 0;
};

} // namespace sonolux::midi
