#include "playlist/SequentialStat.h"

#include <QFile>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonolux {

// Room for the folders of most runs, taken once: a worker thread that stats
// allocates nothing of its own then.
SequentialStat::SequentialStat()
{
    folder_.reserve(1024);
}

SequentialStat::~SequentialStat()
{
    forgetFolder();
}

void SequentialStat::forgetFolder()
{
    if (folderFd_ >= 0)
        ::close(folderFd_);
    folderFd_ = -1;
    folderTried_ = false;
}

FileFacts SequentialStat::stat(const QString& path)
{
    // The kernel would stop at an embedded NUL and answer for a shorter path.
    if (path.isEmpty() || path.contains(QChar(0)))
        return FileFacts();
    const QByteArray bytes = QFile::encodeName(path);
    return stat(bytes.constData(), bytes.size());
}

FileFacts SequentialStat::stat(const char* nativePath, qsizetype length)
{
    const char* slash = static_cast<const char*>(::memrchr(nativePath, '/', std::size_t(length)));
    // "/x" and "folder/" gain nothing from a folder of their own.
    const bool hasFolderAndName = slash && slash > nativePath && slash + 1 < nativePath + length;
    struct stat st = {};
    if (hasFolderAndName) {
        const QByteArrayView folder(nativePath, slash + 1 - nativePath);
        if (folder != folder_) {
            forgetFolder();
            folder_.resize(0);
            folder_.append(folder.data(), folder.size());
        } else if (!folderTried_) {
            // The second file of a run: the run is worth a descriptor.
            folderTried_ = true;
            folderFd_ = ::open(folder_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        if (folderFd_ >= 0) {
            if (::fstatat(folderFd_, slash + 1, &st, 0) != 0)
                return FileFacts();
            return FactsOfStat(st);
        }
    }
    if (::stat(nativePath, &st) != 0)
        return FileFacts();
    return FactsOfStat(st);
}

} // namespace sonolux
