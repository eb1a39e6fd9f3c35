#pragma once

#include <QString>

namespace sonolux {

// The synchronisation file of a track and its kind ("KDT", "MP3"...); both
// empty when the track has none.
struct SyncFileChoice
{
    QString path;
    QString kind;
};

// Finds the synchronisation file of a track as it opens. Provided by the
// karaoke subsystem.
class SyncFileFinder
{
public:
    virtual ~SyncFileFinder() = default;
    virtual SyncFileChoice findSyncFile(const QString& trackPath) = 0;
};

} // namespace sonolux
