// PLS playlists as radio sites and other players write them: any bytes,
// sections, keys in any case, numbers in any order or out of range.

#include "playlist/PlsFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace sonolux;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* p = reinterpret_cast<const char*>(data);
    const char* const end = p + size;
    PlsReader reader;
    std::size_t lines = 0;
    while (p < end) {
        const char* stop = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
        reader.line(QByteArrayView(p, stop - p));
        ++lines;
        p = stop == end ? end : stop + 1;
    }
    const std::vector<QByteArray> files = reader.files();
    // Every entry is a line's value: never more entries than lines, never
    // an empty one, never longer than the input.
    if (files.size() > lines)
        std::abort();
    for (const QByteArray& file : files)
        if (file.isEmpty() || static_cast<std::size_t>(file.size()) > size)
            std::abort();
    return 0;
}
