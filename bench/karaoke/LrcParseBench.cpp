// Reading a megabyte of LRC, which must take well under half a second so that
// opening such a file does not freeze the karaoke window. Three shapes: one
// line holding nothing but time tags (a line sung at each of them), ordinary
// enhanced lines with a time before every syllable, and a line of "<" that
// never close.
#include "karaoke/LrcFile.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

using namespace sonolux;

namespace {

constexpr qsizetype kBytes = 1024 * 1024;

QString oneLineOfTimeTags()
{
    QString text;
    for (qint64 ms = 0; text.size() < kBytes; ms += 10)
        text += QLatin1Char('[') + karaoke::LrcTime(ms) + QLatin1Char(']');
    return text + QStringLiteral("la la\n");
}

QString enhancedLines()
{
    QString text = QStringLiteral("[ti:A long song]\n[ar:Someone]\n");
    for (qint64 ms = 0; text.size() < kBytes; ms += 2000) {
        text += QLatin1Char('[') + karaoke::LrcTime(ms) + QLatin1Char(']');
        for (int s = 0; s < 8; ++s)
            text += QLatin1Char('<') + karaoke::LrcTime(ms + 250 * s) + QStringLiteral(">la ");
        text += QLatin1Char('\n');
    }
    return text;
}

QString unclosedAngles()
{
    return QStringLiteral("[00:01.00]") + QString(kBytes, QLatin1Char('<')) + QLatin1Char('\n');
}

void read(benchmark::State& state, const QString& text)
{
    qsizetype lines = 0;
    for (auto _ : state) {
        const auto song = karaoke::ReadLrc(text);
        lines = song ? song->Lines.size() : 0;
        benchmark::DoNotOptimize(lines);
    }
    state.counters["text_kb"] = double(text.size()) / 1024;
    state.counters["lines"] = double(lines);
}

void BM_ReadLrc_OneLineOfTimeTags(benchmark::State& state)
{
    read(state, oneLineOfTimeTags());
}
void BM_ReadLrc_EnhancedLines(benchmark::State& state)
{
    read(state, enhancedLines());
}
void BM_ReadLrc_UnclosedAngles(benchmark::State& state)
{
    read(state, unclosedAngles());
}
BENCHMARK(BM_ReadLrc_OneLineOfTimeTags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLrc_EnhancedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLrc_UnclosedAngles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
