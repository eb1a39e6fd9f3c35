#pragma once

#include "playlist/CompactName.h"

#include <QString>

#include <cstdint>

namespace sonolux {

// One playlist entry, kept compact: the column texts are built from these
// fields when a view asks for them, so 100,000 entries stay small.
struct PlaylistItem
{
    CompactName name;            // file name with extension, letters as in the path given
    QString folder;              // ends with '/', case kept; shared between entries of one folder
    qint64 size = -1;            // bytes; -1 when the length could not be read
    qint64 modified = kNoDate;   // seconds since the epoch; kNoDate when unreadable
    std::uint16_t typeIndex = 0; // the extension's slot in the model's type table
    bool active = false;         // the entry the playback engine has open

    static constexpr qint64 kNoDate = INT64_MIN;

    // Folder + name: the path every caller rebuilds the file from.
    QString fullPath() const { return folder + name.toString(); }
};

} // namespace sonolux
