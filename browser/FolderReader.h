#pragma once

#include "browser/UsedTypeTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace sonolux {

// One media file of a folder as the browser and the scan need it.
struct MediaFileEntry
{
    QString name;
    int typeIndex = 0; // position of its type in the used types
    qint64 size = -1;
    qint64 modified = 0; // seconds since the epoch
    bool statted = false;
};

struct SubfolderEntry
{
    QByteArray name; // as the file system gives it
    dev_t device = 0;
    ino_t inode = 0;
};

// What one reading of a folder found. Sub-folders come in the order the file
// system returns them; files grouped by their type's position in the used
// types, in file-system order within a type.
struct FolderContents
{
    bool readable = false;
    dev_t device = 0; // the folder's own identity, for walks that must not loop
    ino_t inode = 0;
    std::vector<SubfolderEntry> subfolders;
    std::vector<MediaFileEntry> files;
    int skippedNames = 0; // names that are not valid UTF-8
};

struct FolderReadOptions
{
    bool subfolders = true;
    bool hiddenSubfolders = false; // names beginning with '.'
    bool files = true;
    bool statFiles = true; // size and date of every listed file
    // For walks of a tree: a folder on a kernel file system (/proc, /sys...)
    // is left out (read as unreadable), whether reached by a link or a
    // mount; so is one on a memory file system (/run, /dev) that the walk
    // enters from another file system. The walk's root may lie on a memory
    // file system. cameFrom is the device of the folder that listed this
    // one, none for the root.
    bool skipSystemFileSystems = false;
    std::optional<dev_t> cameFrom;
};

// Reads a folder once (one opendir, readdir to the end, closedir): nothing
// stays open afterwards, so a deep walk holds no descriptors. A file is
// listed when its lower-cased extension equals a used type exactly. Symbolic
// links are followed; a link that leads nowhere is left out. Names that are
// not valid UTF-8 cannot be carried by the program's paths and are left out
// (counted). usedTypes are lower-case.
FolderContents ReadFolder(const QByteArray& folder, const QStringList& usedTypes,
                          const FolderReadOptions& options = {});
// The same with the used types prepared once, for walks over many folders.
FolderContents ReadFolder(const QByteArray& folder, const UsedTypeTable& usedTypes,
                          const FolderReadOptions& options = {});

// One used file as ReadFolderFiles meets it: the name as the file system
// gives it (valid UTF-8), the position of its type among the used types,
// and its facts (size -1 and date 0 when not asked for).
struct FolderFileFacts
{
    const char* name;
    std::size_t length;
    int typeIndex;
    qint64 size;
    qint64 modified;
};

// The same reading, with every used file handed to take as it is met, in
// file-system order, instead of being gathered into the contents: a walk
// builds its own records from the bytes without a text per file.
FolderContents ReadFolderFiles(const QByteArray& folder, const UsedTypeTable& usedTypes,
                               const FolderReadOptions& options,
                               const std::function<void(const FolderFileFacts&)>& take);

// The native bytes of a path and back; a name that does not survive the
// round trip is not valid UTF-8.
QByteArray NativePath(const QString& path);
bool IsValidUtf8Name(const char* name, std::size_t length);

} // namespace sonolux
