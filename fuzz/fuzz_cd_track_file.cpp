// Track files (TrackNN.cda) as found in the track folder: anything may have
// been copied there under that name.

#include "fuzz/FuzzSupport.h"
#include "media/cdaudio/CdTrackFile.h"

using namespace sonolux;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto info = DecodeCdTrackFile(fuzz::BytesOf(data, size));
    if (!info)
        return 0;
    if (info->startSector < 0 || info->sectors < 0)
        std::abort();
    // What was accepted encodes back to a file that decodes the same.
    const auto again = DecodeCdTrackFile(EncodeCdTrackFile(*info));
    if (!again || again->track != info->track || again->discId != info->discId ||
        again->startSector != info->startSector || again->sectors != info->sectors)
        std::abort();
    return 0;
}
