// File names as the file system returns them: any bytes but '/' and NUL.
// The scan and the browser take a name only when the program's paths can
// carry it unchanged; the check must agree with Qt's own round trip.

#include "browser/FolderReader.h"

#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* name = reinterpret_cast<const char*>(data);
    const bool valid = sonolux::IsValidUtf8Name(name, size);
    const QByteArray bytes(name, static_cast<qsizetype>(size));
    const bool roundTrips = QString::fromUtf8(bytes).toUtf8() == bytes;
    if (valid && !roundTrips)
        std::abort();
    return 0;
}
