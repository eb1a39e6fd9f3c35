#pragma once

#include "playlist/CompactName.h"
#include "playlist/FolderName.h"

#include <QString>

#include <cstdint>

namespace sonolux {

// One playlist entry, kept compact (32 bytes and the name): the column
// texts are built from these fields when a view asks for them, so 100,000
// entries stay small.
struct PlaylistItem
{
    // Dates take 47 bits: over two million years either side of 1970.
    static constexpr qint64 kNoDate = -(qint64(1) << 46);
    static constexpr qint64 kLatestDate = (qint64(1) << 46) - 1;

    CompactName name;  // file name with extension, letters as in the path given
    FolderName folder; // ends with '/', case kept; shared between entries of one folder
    qint64 size = -1;  // bytes; -1 when the length could not be read
    // Seconds since the epoch; kNoDate when unreadable. Set it through
    // storableDate: a value out of range would wrap.
    qint64 modified : 47 = kNoDate;
    std::uint64_t typeIndex : 16 = 0; // the extension's slot in the model's type table
    bool active : 1 = false;          // the entry the playback engine has open

    // A file's date as the entry can hold it; dates beyond reach count as unreadable.
    static constexpr qint64 storableDate(qint64 seconds)
    {
        return seconds > kNoDate && seconds <= kLatestDate ? seconds : kNoDate;
    }

    // Folder + name: the path every caller rebuilds the file from.
    QString fullPath() const { return folder.text() + name.toString(); }
};

static_assert(sizeof(PlaylistItem) == 32, "an entry's fields share their words");

} // namespace sonolux
