// Lyrics of a 200 KB karaoke file, which must come out in well under the
// blink of the waiting window (5 ms). Two shapes: tracks short enough for the
// structured read, and a long melody track that sends the file to the raw scans.
#include "karaoke/KarLyricsExtraction.h"
#include "tests/support/fixtures/MidiFixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace sonolux;

namespace {

QByteArray karOf200Kb(bool longMelody)
{
    test::MidiWriter w(480, 1);
    const int info = w.addTrack();
    w.meta(info, 0, 0x03, "Soft Karaoke");
    w.meta(info, 0, 0x01, "@KMIDI KARAOKE FILE");
    w.meta(info, 0, 0x01, "@TA long song");
    w.tempo(info, 0, 120);
    const int words = w.addTrack();
    w.meta(words, 0, 0x03, "Words");
    for (quint32 i = 0; i < 2400; ++i)
        w.meta(words, 240 * i, 0x01, i % 12 == 0 ? "/la " : i % 96 == 1 ? "\\lo" : "la ");
    int melody = w.addTrack();
    w.meta(melody, 0, 0x03, "Melody");
    // Accompaniment, about 8 bytes a note: one track per 3000 notes (under
    // 32 KB each) unless one long track is asked for.
    for (quint32 i = 0; i < 23500; ++i) {
        if (!longMelody && i > 0 && i % 3000 == 0)
            melody = w.addTrack();
        w.note(melody, 60 * i, int(i % 9), 48 + int(i % 24), 90, 50);
    }
    return w.bytes();
}

void extract(benchmark::State& state, bool longMelody)
{
    const QByteArray file = karOf200Kb(longMelody);
    qsizetype chars = 0;
    for (auto _ : state) {
        const karaoke::KarExtraction result = karaoke::ExtractKarLyrics(file);
        chars = result.text.size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["file_kb"] = double(file.size()) / 1024;
    state.counters["lyrics_chars"] = double(chars);
}

void BM_ExtractKarLyrics_StructuredRead(benchmark::State& state)
{
    extract(state, false);
}
void BM_ExtractKarLyrics_RawScans(benchmark::State& state)
{
    extract(state, true);
}
BENCHMARK(BM_ExtractKarLyrics_StructuredRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractKarLyrics_RawScans)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
