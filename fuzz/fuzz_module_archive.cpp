// Zipped tracker modules (MDZ, S3Z, XMZ, ITZ) unpacked in memory: damaged
// headers, lying sizes and compression bombs must be refused.

#include "fuzz/FuzzSupport.h"
#include "media/modplug/ModuleArchive.h"

using namespace sonolux;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::BytesOf(data, size);
    LooksLikeZip(bytes);
    constexpr qint64 kLimit = 1 << 20;
    const auto unpacked = UnpackFirstFile(bytes, kLimit);
    if (unpacked && unpacked->size() > kLimit)
        std::abort();
    return 0;
}
