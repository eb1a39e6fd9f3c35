#pragma once

#include "playlist/FileFacts.h"

#include <QByteArray>
#include <QString>

namespace sonolux {

// Stats a long sequence of paths, one after another, as a playlist's lines
// come. The kernel walks every component of a full path on each stat(); a
// playlist mostly holds runs of files from one folder, so from the second
// file of a run on, the folder is opened once and each file is looked up
// by its name alone. A list whose folders change at every line costs what
// plain stat() calls cost. The answers are those StatFile gives.
class SequentialStat
{
public:
    SequentialStat();
    SequentialStat(const SequentialStat&) = delete;
    SequentialStat& operator=(const SequentialStat&) = delete;
    ~SequentialStat();

    FileFacts stat(const QString& path);
    // A path already in file-system bytes: length bytes, then a NUL, and no
    // NUL before it.
    FileFacts stat(const char* nativePath, qsizetype length);

private:
    void forgetFolder();

    QByteArray folder_; // file-system bytes, with the trailing '/'
    int folderFd_ = -1;
    bool folderTried_ = false; // the open was tried for this run
};

} // namespace sonolux
