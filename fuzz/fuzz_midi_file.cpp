// Standard MIDI Files (and their RIFF wrapping) from anywhere: the reader
// and the tempo map built over whatever it accepts.

#include "fuzz/FuzzSupport.h"
#include "media/midi/MidiFile.h"
#include "media/midi/TempoMap.h"

#include <cmath>

using namespace sonolux::midi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString error;
    const auto file = MidiFile::parse(sonolux::fuzz::BytesOf(data, size), &error);
    if (!file) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    file->sequenceName();
    file->copyright();
    for (const MidiTrack& track : file->tracks()) {
        for (const MidiEvent& event : track.events) {
            if (event.isMeta())
                MidiFile::metaText(event);
        }
    }

    // What the synthesizer is handed: the sequences in turn, written out
    // again, must read back with the same time line.
    const MidiFile played = file->inSequence();
    const auto again = MidiFile::parse(played.toBytes());
    if (!again || again->lastTick() != played.lastTick() ||
        again->tracks().size() != played.tracks().size())
        std::abort();

    const TempoMap tempo(*file);
    const double last = tempo.lastTick();
    const double ms = tempo.tickToMs(last);
    if (!std::isfinite(ms) || ms < 0 || tempo.lengthMs() < 0)
        std::abort();
    const double back = tempo.msToTick(ms);
    if (!std::isfinite(back))
        std::abort();
    tempo.msToTick(-1);
    tempo.msToTick(1e12);
    tempo.tickToMs(last * 2 + 1);
    const double bpm = tempo.bpmAt(last / 2);
    if (!std::isfinite(bpm) || bpm <= 0)
        std::abort();
    return 0;
}
