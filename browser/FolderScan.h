#pragma once

#include "browser/FolderReader.h"
#include "playlist/PlaylistItem.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace sonolux {

class Playlist;

// The scan of a folder tree into the playlist. The tree is walked on a
// worker thread; the files found reach the playlist on the thread that owns
// this object, in batches, in the walk's exact order:
//   for each sub-folder of the root, in a file manager's order of their
//   names (CompareNaturally): that folder's files (grouped in used-types
//   order, each type's files by name the same way), then its own sub-folders
//   the same way, depth first; the root's own files last.
//
// cancel() takes effect at once: no entry is added after it returns, the
// walk stops at its next step. A folder that cannot be read contributes
// nothing; symbolic links are followed but every folder is walked once, so
// a link loop ends; kernel and memory file systems met on the way (/proc,
// /sys, /dev, /run), by a mount or a link, are left out; a stalled mount only holds the worker,
// never the user interface (cancel still returns at once and the worker is abandoned).
class FolderScan : public QObject
{
    Q_OBJECT
public:
    explicit FolderScan(Playlist& playlist, QObject* parent = nullptr);
    ~FolderScan() override;

    // Starts the walk of root (a folder, with or without trailing '/').
    void start(const QString& root, const QStringList& usedTypes);
    void cancel();
    bool running() const { return running_; }
    bool wasCancelled() const { return cancelled_; }
    // Entries this scan added to the playlist.
    int added() const { return added_; }

    struct Shared;

signals:
    // The folder whose files are being added (for the scan window's label).
    void folderChanged(const QString& folder);
    // After each batch: the playlist's entry count.
    void entriesAdded(int playlistCount);
    void finished(bool cancelled);

private:
    void drain();
    void finish(bool cancelled);

    Playlist& playlist_;
    std::shared_ptr<Shared> shared_;
    bool running_ = false;
    bool cancelled_ = false;
    int added_ = 0;
    QString lastFolder_;
    QElapsedTimer sinceAppend_;
};

// The walk itself, without threads: hands every folder's entries to sink in
// the scan's order (used by the worker and by tests of the order). Each
// entry's typeIndex is typeSlots[its type's position among usedTypes], or
// that position when typeSlots is empty. Returns false when stopped by
// shouldStop.
struct ScanSink
{
    virtual ~ScanSink() = default;
    virtual void folderStarted(const QString& folder) { (void)folder; }
    // The entries of one folder, ready for the playlist; they share its name.
    virtual void files(std::vector<PlaylistItem>&& files) = 0;
    virtual bool shouldStop() { return false; }
};
bool WalkFolderTree(const QString& root, const QStringList& usedTypes, ScanSink& sink,
                    const std::vector<std::uint16_t>& typeSlots = {});

} // namespace sonolux
