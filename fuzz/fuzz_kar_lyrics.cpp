// Lyrics extraction from MIDI karaoke files: the structured read and the raw
// scans must stay within the bytes given, whatever the chunk and event lengths.
#include "karaoke/KarLyricsExtraction.h"

#include "fuzz/FuzzSupport.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sonolux::fuzz::StartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString box;
    sonolux::karaoke::ParseSoftKaraoke(bytes, box);
    sonolux::karaoke::ExtractKarLyrics(bytes);
    return 0;
}
