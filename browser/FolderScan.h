#pragma once

#include "browser/FolderReader.h"
#include "playlist/FolderName.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace sonolux {

class Playlist;

// The scan of a folder tree into the playlist. The tree is walked on a
// worker thread; the files found reach the playlist on the thread that owns
// this object, in batches, in the walk's exact order:
//   for each sub-folder of the root, in the order the file system returns
//   them: that folder's files (grouped in used-types order), then its own
//   sub-folders the same way, depth first; the root's own files last.
//
// cancel() takes effect at once: no entry is added after it returns, the
// walk stops at its next step. A folder that cannot be read contributes
// nothing; symbolic links are followed but every folder is walked once, so
// a link loop ends; a stalled mount only holds the worker, never the user
// interface (cancel still returns at once and the worker is abandoned).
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

    // Entries reach the playlist in slices of this many, for at most
    // kTurnMs per turn of the event loop, so that it keeps answering.
    static constexpr int kSlice = 500;
    static constexpr int kTurnMs = 12;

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
    FolderName rowFolder_; // the folder of the last entry added
    QElapsedTimer sinceAppend_;
};

// The walk itself, without threads: calls sink for every folder's files in
// the scan's order (used by the worker and by tests of the order). Returns
// false when stopped by shouldStop.
struct ScanSink
{
    virtual ~ScanSink() = default;
    virtual void folderStarted(const QString& folder) { (void)folder; }
    // folder ends with '/'.
    virtual void files(const QString& folder, std::vector<MediaFileEntry>&& files) = 0;
    virtual bool shouldStop() { return false; }
};
bool WalkFolderTree(const QString& root, const QStringList& usedTypes, ScanSink& sink);

} // namespace sonolux
