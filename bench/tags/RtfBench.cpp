// Reading large RTF lyrics: 7 MB written the way word processors write
// lyrics in a non-Western code page, with the formatting changing every few
// words, so the reader decodes hundreds of thousands of short pieces. The
// whole file should read in well under half a second.
#include "tags/rtf/RtfReader.h"
#include "tags/rtf/TextDocumentConversion.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdlib>

namespace sonolux {
namespace {

QByteArray largeRtf(int charset, qsizetype bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset" +
                     QByteArray::number(charset) + " Arial;}{\\f1\\fcharset0 Times;}}\n";
    // Cyrillic words as \'xx escapes and plain bytes, bold and size changes
    // between them, a paragraph every line.
    const QByteArray line =
        "\\pard\\qc\\f0\\fs24 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 {\\b \\'ec\\'e8\\'f0}"
        " la {\\i\\fs28 \\'ef\\'e5\\'f1\\'ed\\'ff} word {\\f1 plain}"
        " \\'e4\\'ee\\'f0\\'ee\\'e3\\'e0\\par\n";
    while (rtf.size() < bytes)
        rtf += line;
    rtf += "}";
    return rtf;
}

void BM_ReadRtf7MB(benchmark::State& state)
{
    const QByteArray rtf = largeRtf(static_cast<int>(state.range(0)), 7 * 1024 * 1024);
    qsizetype paragraphs = 0;
    for (auto _ : state) {
        const RichTextDocument doc = ReadRtf(rtf);
        paragraphs = doc.paragraphs.size();
        benchmark::DoNotOptimize(paragraphs);
    }
    state.counters["paragraphs"] = static_cast<double>(paragraphs);
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
// Character set 204 (Cyrillic, code page 1251) goes through the system's
// converter; 0 (Western) is decoded directly.
BENCHMARK(BM_ReadRtf7MB)->Arg(204)->Arg(128)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same document put into the text document the lyrics box shows.
void BM_FillTextDocument7MB(benchmark::State& state)
{
    const RichTextDocument doc = ReadRtf(largeRtf(204, 7 * 1024 * 1024));
    for (auto _ : state) {
        QTextDocument target;
        FillTextDocument(target, doc);
        benchmark::DoNotOptimize(target.characterCount());
    }
}
BENCHMARK(BM_FillTextDocument7MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace sonolux

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
