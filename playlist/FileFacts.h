#pragma once

#include "playlist/PlaylistItem.h"

#include <QString>

struct stat;

namespace sonolux {

// What one stat() tells about a path: whether it is a non-empty regular file
// (the program's FileExists), its length and its modification time.
struct FileFacts
{
    bool found = false; // the path exists (file or folder)
    bool isFolder = false;
    qint64 size = -1; // -1 when unreadable
    qint64 modified = PlaylistItem::kNoDate;

    // FileExists: a file whose length can be read and is not zero.
    bool fileExists() const { return found && !isFolder && size > 0; }
};

// One stat() of the path. A path holding a NUL character names no file.
FileFacts StatFile(const QString& path);

// The facts of a stat() that succeeded.
FileFacts FactsOfStat(const struct stat& st);

} // namespace sonolux
