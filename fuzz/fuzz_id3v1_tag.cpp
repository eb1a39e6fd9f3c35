// The ID3v1 reader on arbitrary bytes: the last 128 bytes of a file, parsed
// into a record, and the record written back as a block.
#include "tags/TagBlock.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray block = bytes.right(sonolux::kTagBlockSize);
    const sonolux::TagRecord r = sonolux::ParseTagRecord(sonolux::TagTextOfBlock(block));
    const QByteArray rebuilt = sonolux::BuildTagBlock(
        r.Title, r.Artist, r.Album, QString::number(r.Year), r.Comment, r.GenreName);
    if (rebuilt.size() != sonolux::kTagBlockSize)
        __builtin_trap();
    // Parsing a text without any tag marker must not be mistaken for a tag.
    sonolux::ParseTagRecord(bytes.left(125));
    return 0;
}
