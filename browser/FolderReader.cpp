/*
 * Reads one folder with POSIX calls in a fixed order: open, then fstat for the device and inode
 * and an optional file-system skip, then fdopendir and readdir. Entries are sorted into
 * sub-folders and files of a used type, with an optional stat for files. Names that are not valid
 * UTF-8 are counted and left out. ReadFolderFiles hands each file to a callback. ReadFolder
 * gathers them into entries and stable-sorts them by type index, so readdir order stays within a
 * type.
 */
#include "browser/FolderReader.h"

#include "browser/FileSystemKind.h"

#include <QFile>
#include <QStringDecoder>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace sonolux {
namespace {

// A closing guard so that every return path releases the folder.
struct DirCloser
{
    // Owns the stream from fdopendir; closedir also closes the descriptor the stream took over.
    DIR* dir;
    ~DirCloser()
    {
        if (dir)
            closedir(dir);
    }
};

} // namespace

QByteArray NativePath(const QString& path)
{
    // Converts to the local 8-bit encoding for file names, as open() needs.
    return QFile::encodeName(path);
}

bool IsValidUtf8Name(const char* name, std::size_t length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(name);
    const auto* end = p + length;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        // 0xC0 and 0xC1 would only give overlong two-byte forms, and lead bytes above 0xF4 are
        // rejected in the else branch.
        if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            more = 1;
        else if ((c & 0xF0) == 0xE0)
            more = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            more = 3;
        else
            return false;
        // The lead byte needs more bytes after it: "\xE2\x82" has 2 bytes left with more = 2, so
        // it fails.
        if (end - p <= more)
            return false;
        // Each continuation byte must have the form 10xxxxxx.
        for (int i = 1; i <= more; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        // Overlong three- and four-byte forms, surrogates and values past U+10FFFF.
        if (c == 0xE0 && p[1] < 0xA0)
            return false;
        if (c == 0xED && p[1] >= 0xA0)
            return false;
        if (c == 0xF0 && p[1] < 0x90)
            return false;
        if (c == 0xF4 && p[1] >= 0x90)
            return false;
        p += more + 1;
    }
    return true;
}

FolderContents ReadFolder(const QByteArray& folder, const QStringList& usedTypes,
                          const FolderReadOptions& options)
{
    // The type table is rebuilt on every call of this overload.
    return ReadFolder(folder, UsedTypeTable(usedTypes), options);
}

FolderContents ReadFolder(const QByteArray& folder, const UsedTypeTable& usedTypes,
                          const FolderReadOptions& options)
{
    std::vector<MediaFileEntry> files;
    FolderContents contents =
        ReadFolderFiles(folder, usedTypes, options, [&files](const FolderFileFacts& found) {
            MediaFileEntry file;
            file.name = QString::fromUtf8(found.name, static_cast<qsizetype>(found.length));
            file.typeIndex = found.typeIndex;
            file.size = found.size;
            // Unstatted files keep size -1, date 0 and statted false.
            file.modified = found.size >= 0 ? found.modified : 0;
            file.statted = found.size >= 0;
            files.push_back(std::move(file));
        });
    // Groups the files by type index while keeping readdir order within each group.
    std::stable_sort(
        files.begin(), files.end(),
        [](const MediaFileEntry& a, const MediaFileEntry& b) { return a.typeIndex < b.typeIndex; });
    contents.files = std::move(files);
    return contents;
}

FolderContents ReadFolderFiles(const QByteArray& folder, const UsedTypeTable& usedTypes,
                               const FolderReadOptions& options,
                               const std::function<void(const FolderFileFacts&)>& take)
{
    FolderContents contents;
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // readable is set only once the stream is open, so it stays unset here.
    if (fd < 0)
        return contents;
    struct stat self;
    // If fstat fails, reading still goes ahead, without the device and inode or the file-system
    // skip.
    if (fstat(fd, &self) == 0) {
        contents.device = self.st_dev;
        contents.inode = self.st_ino;
        // The test runs only on crossing into another device than cameFrom, or at the top. Kernel
        // views are always skipped; memory ones only while descending, so a tmpfs folder opened
        // directly is still read.
        if (options.skipSystemFileSystems &&
            (!options.cameFrom || *options.cameFrom != self.st_dev)) {
            const FileSystemKind kind = FileSystemKindOf(fd);
            if (kind == FileSystemKind::Kernel ||
                (kind == FileSystemKind::Memory && options.cameFrom)) {
                // No stream owns the descriptor yet, so it is closed by hand here and below.
                close(fd);
                return contents;
            }
        }
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return contents;
    }
    DirCloser closer{dir};
    contents.readable = true;

    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // Skips only "." and ".."; ".hidden" continues.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        const std::size_t length = std::strlen(name);
        unsigned char kind = entry->d_type;
        struct stat facts;
        bool haveFacts = false;
        // Some file systems leave d_type as DT_UNKNOWN; fstatat with flags 0 follows links to
        // their targets.
        if (kind == DT_UNKNOWN || kind == DT_LNK) {
            // Links are followed; a dangling one (or a vanished entry) is left out.
            if (fstatat(fd, name, &facts, 0) != 0)
                continue;
            haveFacts = true;
            // Anything but a folder or regular file becomes DT_UNKNOWN and is dropped below.
            kind = S_ISDIR(facts.st_mode) ? DT_DIR : (S_ISREG(facts.st_mode) ? DT_REG : DT_UNKNOWN);
        }
        if (kind == DT_DIR) {
            if (!options.subfolders || (name[0] == '.' && !options.hiddenSubfolders))
                continue;
            if (!IsValidUtf8Name(name, length)) {
                ++contents.skippedNames;
                continue;
            }
            SubfolderEntry sub;
            sub.name = QByteArray(name, static_cast<qsizetype>(length));
            if (haveFacts) {
                sub.device = facts.st_dev;
                sub.inode = facts.st_ino;
            } else {
                // Without a stat, the device keeps its default value.
                sub.inode = entry->d_ino; // device is the parent's unless a mount point
            }
            contents.subfolders.push_back(std::move(sub));
            continue;
        }
        if (kind != DT_REG || !options.files || usedTypes.isEmpty())
            continue;
        // The last dot starts the extension: "a.b.mp3" gives "mp3", and "name." gives an empty
        // one.
        const char* dot = static_cast<const char*>(::memrchr(name, '.', length));
        if (!dot)
            continue;
        const std::size_t extLength = length - static_cast<std::size_t>(dot + 1 - name);
        const int typeIndex = usedTypes.find(dot + 1, extLength);
        if (typeIndex < 0)
            continue;
        // Checked after the type match, so skippedNames counts only names of a used type.
        if (!IsValidUtf8Name(name, length)) {
            ++contents.skippedNames;
            continue;
        }
        FolderFileFacts found{name, length, typeIndex, -1, 0};
        if (options.statFiles) {
            // Reuses the facts already read for a link or an unknown entry.
            if (!haveFacts && fstatat(fd, name, &facts, 0) == 0)
                haveFacts = true;
            if (!haveFacts)
                continue; // vanished between readdir and stat
            found.size = static_cast<qint64>(facts.st_size);
            found.modified = static_cast<qint64>(facts.st_mtime);
        }
        // d_name may be overwritten by the next readdir, so take must copy the name before
        // returning.
        take(found);
    }
    return contents;
}

} // namespace sonolux
