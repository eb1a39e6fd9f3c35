// The start of MPEG audio in any bytes: ID3v2 tag sizes and the search for
// a run of agreeing frame headers. Whatever it answers must lie inside the
// bytes and begin a header.

#include "fuzz/FuzzSupport.h"
#include "media/mp3/MpegFrameSync.h"

using namespace sonolux;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = sonolux::fuzz::BytesOf(data, size);
    if (Id3v2TagsSize(bytes) < 0)
        std::abort();
    for (const bool whole : {false, true}) {
        const qint64 start = FindMpegAudioStart(bytes, whole);
        if (start < -1 || (start >= 0 && start + 4 > qint64(size)))
            std::abort();
        if (start >= 0 && !ParseMpegFrameHeader(
                              reinterpret_cast<const unsigned char*>(bytes.constData()) + start))
            std::abort();
    }
    return 0;
}
