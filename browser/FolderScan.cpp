#include "browser/FolderScan.h"

#include "core/PlaybackControl.h"
#include "core/Seam.h"
#include "platform/PathHelpers.h"
#include "playlist/Playlist.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QPointer>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace sonolux {

struct FolderScan::Shared
{
    struct Item
    {
        QString folder; // shared between the files of one folder
        MediaFileEntry file;
    };
    std::mutex mutex;
    std::deque<Item> queue;
    QString currentFolder;
    QObject* receiver = nullptr; // cleared (under the mutex) when the scan is left
    bool wakePending = false;
    bool done = false;
    std::atomic<bool> stop{false};

    // Called with the mutex held.
    void wake()
    {
        if (!receiver || wakePending)
            return;
        wakePending = true;
        auto* scan = static_cast<FolderScan*>(receiver);
        QMetaObject::invokeMethod(
            receiver, [scan] { scan->drain(); }, Qt::QueuedConnection);
    }
};

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(kPathSeparator) ? folder : folder + kPathSeparator;
}

struct FolderIdentity
{
    dev_t device;
    ino_t inode;
    bool operator<(const FolderIdentity& other) const
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

// Each real folder is walked once, whatever links lead to it.
bool firstVisit(std::set<FolderIdentity>& seen, const FolderContents& contents)
{
    return contents.readable && seen.insert({contents.device, contents.inode}).second;
}

// The worker's sink: files go into the shared queue, the owner is woken
// when enough has gathered or some time has passed.
class QueueSink : public ScanSink
{
public:
    explicit QueueSink(std::shared_ptr<FolderScan::Shared> shared) : shared_(std::move(shared))
    {
        clock_.start();
    }
    void folderStarted(const QString& folder) override
    {
        std::lock_guard lock(shared_->mutex);
        shared_->currentFolder = folder;
    }
    void files(const QString& folder, std::vector<MediaFileEntry>&& files) override
    {
        std::lock_guard lock(shared_->mutex);
        for (MediaFileEntry& file : files)
            shared_->queue.push_back({folder, std::move(file)});
        if (shared_->queue.size() >= 256 || clock_.elapsed() >= 15) {
            clock_.restart();
            shared_->wake();
        }
    }
    bool shouldStop() override { return shared_->stop.load(std::memory_order_relaxed); }

private:
    std::shared_ptr<FolderScan::Shared> shared_;
    QElapsedTimer clock_;
};

} // namespace

bool WalkFolderTree(const QString& root, const QStringList& usedTypes, ScanSink& sink)
{
    const QString rootFolder = withSlash(root);
    const QByteArray rootBytes = NativePath(rootFolder);
    std::set<FolderIdentity> seen;
    const UsedTypeTable types(usedTypes);
    FolderReadOptions options;
    options.hiddenSubfolders = true;
    FolderContents rootContents = ReadFolder(rootBytes, types, options);
    if (!firstVisit(seen, rootContents))
        return true; // a missing root adds nothing

    // Pre-order walk with an explicit stack: a folder's files, then its sub-folders.
    std::vector<QString> stack;
    for (auto it = rootContents.subfolders.rbegin(); it != rootContents.subfolders.rend(); ++it)
        stack.push_back(rootFolder + QString::fromUtf8(it->name) + kPathSeparator);
    while (!stack.empty()) {
        if (sink.shouldStop())
            return false;
        const QString folder = std::move(stack.back());
        stack.pop_back();
        sink.folderStarted(folder);
        FolderContents contents = ReadFolder(NativePath(folder), types, options);
        if (sink.shouldStop())
            return false;
        if (!firstVisit(seen, contents))
            continue;
        if (!contents.files.empty())
            sink.files(folder, std::move(contents.files));
        for (auto it = contents.subfolders.rbegin(); it != contents.subfolders.rend(); ++it)
            stack.push_back(folder + QString::fromUtf8(it->name) + kPathSeparator);
    }
    if (sink.shouldStop())
        return false;
    sink.folderStarted(rootFolder);
    if (!rootContents.files.empty())
        sink.files(rootFolder, std::move(rootContents.files));
    return true;
}

FolderScan::FolderScan(Playlist& playlist, QObject* parent) : QObject(parent), playlist_(playlist)
{}

FolderScan::~FolderScan()
{
    if (shared_) {
        std::lock_guard lock(shared_->mutex);
        shared_->receiver = nullptr;
        shared_->stop = true;
    }
}

void FolderScan::start(const QString& root, const QStringList& usedTypes)
{
    if (running_)
        cancel();
    // A scan always ends playback: the list under the engine is about to grow.
    if (PlaybackControl* playback = Seam<PlaybackControl>::provider())
        playback->closeAll();
    shared_ = std::make_shared<Shared>();
    shared_->receiver = this;
    running_ = true;
    cancelled_ = false;
    added_ = 0;
    lastFolder_.clear();
    sinceAppend_.invalidate();
    std::thread([shared = shared_, root, usedTypes] {
        // The playlist shows each type's description: loading the desktop's
        // type database here keeps that first load off the user interface.
        const QMimeDatabase types;
        for (const QString& type : usedTypes)
            (void)types.mimeTypeForFile(QStringLiteral("x.") + type, QMimeDatabase::MatchExtension)
                .comment();
        QueueSink sink(shared);
        WalkFolderTree(root, usedTypes, sink);
        std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->wakePending = false; // the last wake must not be lost
        shared->wake();
    }).detach();
}

void FolderScan::cancel()
{
    if (!running_)
        return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        shared_->receiver = nullptr;
        shared_->queue.clear();
    }
    finish(true);
}

void FolderScan::drain()
{
    if (!running_ || !shared_)
        return;
    // A list view lays all its rows out and repaints them after each growth.
    // Once a screenful shows, more rows only move the scroll bar: the longer
    // the playlist, the fewer growths per second, so that this work stays a
    // small share of the time. What is left when the walk ends goes in at once.
    bool walkDone = false;
    {
        std::lock_guard lock(shared_->mutex);
        walkDone = shared_->done;
    }
    const qint64 spacing = walkDone ? 0 : std::min<qint64>(playlist_.count() / 200, 250);
    if (sinceAppend_.isValid() && sinceAppend_.elapsed() < spacing) {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->wakePending = true;
        }
        QTimer::singleShot(static_cast<int>(spacing - sinceAppend_.elapsed()), this,
                           &FolderScan::drain);
        return;
    }
    // Entries go in small slices until the turn's time is used up; the rest
    // waits for the next turn, so timers, repaints and "Annuler" get through.
    QElapsedTimer turn;
    turn.start();
    QString folder;
    bool done = false;
    bool more = false;
    bool any = false;
    PlaylistModel& model = *playlist_.model();
    for (;;) {
        std::vector<Shared::Item> items;
        {
            std::lock_guard lock(shared_->mutex);
            shared_->wakePending = false;
            const std::size_t take =
                std::min<std::size_t>(shared_->queue.size(), static_cast<std::size_t>(kSlice));
            items.reserve(take);
            for (std::size_t i = 0; i < take; ++i) {
                items.push_back(std::move(shared_->queue.front()));
                shared_->queue.pop_front();
            }
            folder = shared_->currentFolder;
            more = !shared_->queue.empty();
            done = shared_->done && !more;
            if (more)
                shared_->wakePending = true; // the timer below drains the rest
        }
        if (!items.empty()) {
            std::vector<PlaylistItem> rows;
            rows.reserve(items.size());
            for (Shared::Item& item : items) {
                PlaylistItem row;
                row.name = item.file.name;
                // Entries of one folder share its text.
                if (item.folder != rowFolder_.text())
                    rowFolder_ = FolderName(item.folder);
                row.folder = rowFolder_;
                row.size = item.file.size;
                row.modified = PlaylistItem::storableDate(item.file.modified);
                row.typeIndex = model.typeIcons().slotFor(item.file.name);
                rows.push_back(std::move(row));
            }
            added_ += static_cast<int>(rows.size());
            playlist_.appendItems(std::move(rows));
            any = true;
        }
        if (!more || turn.elapsed() >= kTurnMs)
            break;
    }
    if (folder != lastFolder_) {
        lastFolder_ = folder;
        emit folderChanged(folder);
    }
    if (any) {
        sinceAppend_.start();
        emit entriesAdded(playlist_.count());
    }
    // A receiver of those signals may have cancelled the scan: it has ended.
    if (!running_)
        return;
    if (more)
        QTimer::singleShot(0, this, &FolderScan::drain);
    else if (done)
        finish(false);
}

void FolderScan::finish(bool cancelled)
{
    playlist_.model()->releaseSpareRoom();
    running_ = false;
    cancelled_ = cancelled;
    emit finished(cancelled);
}

} // namespace sonolux
