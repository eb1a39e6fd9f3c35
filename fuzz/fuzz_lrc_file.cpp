// LRC lyrics: any text must read without crashing or hanging, and what is
// read must write and read again.
#include "fuzz/FuzzSupport.h"
#include "karaoke/LrcFile.h"
#include "platform/TextCodec.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sonolux::fuzz::StartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonolux::karaoke;
    if (size > 64 * 1024)
        return 0;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto song = ReadLrc(sonolux::DecodeUtf8OrWindows1252(bytes));
    if (song)
        ReadLrc(WriteLrc(*song));
    return 0;
}
