/*
 * Polls the disc on a timer and syncs the track files on every check. It signals only when
 * presence or the disc id changes. The constructor's check runs before anyone can connect, so a
 * disc present at start raises no signal seen outside.
 */
#include "media/cdaudio/CdTrackFileWatcher.h"

#include "media/cdaudio/CdTrackFile.h"

namespace sonolux {

CdTrackFileWatcher::CdTrackFileWatcher(int intervalMs, QObject* parent) : QObject(parent)
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &CdTrackFileWatcher::refresh);
    refresh();
    timer_.start();
}

bool CdTrackFileWatcher::refresh()
{
    const std::optional<CdToc> toc = ReadCdToc();
    SyncCdTrackFiles(toc);
    const bool present = toc.has_value();
    const quint32 id = present ? toc->discId : 0;
    if (present != lastPresent_ || id != lastDiscId_) {
        lastPresent_ = present;
        lastDiscId_ = id;
        emit discChanged(present);
    }
    return present;
}

} // namespace sonolux
