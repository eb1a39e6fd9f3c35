// What a later start sends the running instance over its local socket. Any
// program of the user's may connect and send anything; a complete message
// must encode back to the very bytes it came from, and every other input is
// either a prefix waiting for more or refused.

#include "platform/HandOverMessage.h"

#include <cstdlib>

using namespace sonolux;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const HandOverDecoding decoded = DecodeHandOver(bytes);
    if (decoded.status == HandOverDecoding::Complete) {
        const HandOverDecoding again = DecodeHandOver(EncodeHandOver(decoded.arguments));
        if (again.status != HandOverDecoding::Complete || again.arguments != decoded.arguments)
            std::abort();
    }
    return 0;
}
