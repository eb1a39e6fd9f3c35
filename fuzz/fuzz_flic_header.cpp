// Animation file headers as the video device reads them before playing: any
// file may carry an animation's extension.

#include "fuzz/FuzzSupport.h"
#include "media/video/FlicHeader.h"

#include <cstdlib>

using namespace sonolux;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto ms = FlicLengthMs(fuzz::BytesOf(data, size));
    // 65535 frames of the longest delay a header can name.
    if (ms && (*ms <= 0 || *ms > 65535LL * 0xFFFFFFFFLL))
        std::abort();
    return 0;
}
