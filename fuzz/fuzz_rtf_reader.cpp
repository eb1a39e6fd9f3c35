// The rich text reader on arbitrary bytes; what it reads must survive our
// own writer and reader unchanged.
#include "tags/rtf/RtfReader.h"
#include "tags/rtf/RtfWriter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const sonolux::RichTextDocument doc = sonolux::ReadRtf(bytes);
    const QByteArray again = sonolux::WriteRtf(doc);
    if (sonolux::WriteRtf(sonolux::ReadRtf(again)) != again)
        __builtin_trap();
    return 0;
}
