#include "browser/FolderScan.h"

#include "core/PlaybackControl.h"
#include "core/Seam.h"
#include "platform/NaturalOrder.h"
#include "platform/PathHelpers.h"
#include "playlist/Playlist.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QPointer>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace sonolux {

struct FolderScan::Shared
{
    std::mutex mutex;
    std::vector<PlaylistItem> queue; // ready rows, in the scan's order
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
    void files(std::vector<PlaylistItem>&& files) override
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->queue.empty()) {
            shared_->queue = std::move(files);
        } else {
            shared_->queue.insert(shared_->queue.end(), std::make_move_iterator(files.begin()),
                                  std::make_move_iterator(files.end()));
        }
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

// Builds the playlist's rows of one folder as the reading meets its used
// files: the name straight from the file system's bytes, the folder's text
// shared. take() hands them over grouped by type, each type's files in a
// file manager's order of their names.
class FolderRows
{
public:
    FolderRows(const QStringList& usedTypes, const std::vector<std::uint16_t>& typeSlots)
        : byType_(static_cast<std::size_t>(usedTypes.size()))
    {
        for (qsizetype i = 0; i < usedTypes.size(); ++i) {
            slots_.push_back(typeSlots.empty() ? static_cast<std::uint16_t>(i)
                                               : typeSlots[static_cast<std::size_t>(i)]);
        }
    }

    FolderContents read(const QString& folder, const UsedTypeTable& types,
                        const FolderReadOptions& options)
    {
        const FolderName shared(folder);
        return ReadFolderFiles(NativePath(folder), types, options,
                               [&](const FolderFileFacts& found) { add(shared, found); });
    }

    // The rows gathered since the last call, in the scan's order.
    std::vector<PlaylistItem> take()
    {
        std::size_t total = 0;
        for (const auto& rows : byType_)
            total += rows.size();
        std::vector<PlaylistItem> all;
        all.reserve(total);
        for (auto& rows : byType_) {
            std::sort(rows.begin(), rows.end(), [this](const Found& a, const Found& b) {
                return CompareNaturally(nameOf(a), nameOf(b)) < 0;
            });
            for (Found& found : rows)
                all.push_back(std::move(found.row));
            rows.clear();
        }
        names_.clear();
        return all;
    }

private:
    // A row and where its name's bytes lie in names_.
    struct Found
    {
        PlaylistItem row;
        std::size_t offset;
        std::size_t length;
    };

    std::string_view nameOf(const Found& found) const
    {
        return std::string_view(names_).substr(found.offset, found.length);
    }

    void add(const FolderName& folder, const FolderFileFacts& found)
    {
        PlaylistItem row;
        bool ascii = true;
        for (std::size_t i = 0; i < found.length && ascii; ++i)
            ascii = static_cast<unsigned char>(found.name[i]) < 0x80;
        const auto length = static_cast<qsizetype>(found.length);
        if (ascii)
            row.name = CompactName(QLatin1StringView(found.name, length));
        else
            row.name = QStringView(QString::fromUtf8(found.name, length));
        row.folder = folder;
        row.size = found.size;
        row.modified = PlaylistItem::storableDate(found.modified);
        const auto type = static_cast<std::size_t>(found.typeIndex);
        row.typeIndex = slots_[type];
        const std::size_t offset = names_.size();
        names_.append(found.name, found.length);
        byType_[type].push_back({std::move(row), offset, found.length});
    }

    std::vector<std::vector<Found>> byType_;
    std::vector<std::uint16_t> slots_;
    std::string names_; // the names of the rows not yet taken, one after the other
};

// A folder's sub-folders in a file manager's order of their names.
void sortSubfolders(std::vector<SubfolderEntry>& subfolders)
{
    std::sort(subfolders.begin(), subfolders.end(),
              [](const SubfolderEntry& a, const SubfolderEntry& b) {
                  return CompareNaturally(std::string_view(a.name.constData(), a.name.size()),
                                          std::string_view(b.name.constData(), b.name.size())) < 0;
              });
}

} // namespace

bool WalkFolderTree(const QString& root, const QStringList& usedTypes, ScanSink& sink,
                    const std::vector<std::uint16_t>& typeSlots)
{
    const QString rootFolder = withSlash(root);
    std::set<FolderIdentity> seen;
    const UsedTypeTable types(usedTypes);
    FolderReadOptions options;
    options.hiddenSubfolders = true;
    // Scanning "/" must not wander through /proc, /sys, /dev or /run.
    options.skipSystemFileSystems = true;
    FolderRows rows(usedTypes, typeSlots);
    FolderContents rootContents = rows.read(rootFolder, types, options);
    std::vector<PlaylistItem> rootRows = rows.take();
    if (!firstVisit(seen, rootContents))
        return true; // a missing root adds nothing
    sortSubfolders(rootContents.subfolders);

    // Pre-order walk with an explicit stack: a folder's files, then its sub-folders.
    struct Pending
    {
        QString folder;
        dev_t cameFrom;
    };
    std::vector<Pending> stack;
    const auto push = [&stack](const QString& folder, const FolderContents& contents) {
        for (auto it = contents.subfolders.rbegin(); it != contents.subfolders.rend(); ++it)
            stack.push_back(
                {folder + QString::fromUtf8(it->name) + kPathSeparator, contents.device});
    };
    push(rootFolder, rootContents);
    while (!stack.empty()) {
        if (sink.shouldStop())
            return false;
        const Pending next = std::move(stack.back());
        stack.pop_back();
        sink.folderStarted(next.folder);
        options.cameFrom = next.cameFrom;
        FolderContents contents = rows.read(next.folder, types, options);
        std::vector<PlaylistItem> found = rows.take();
        if (sink.shouldStop())
            return false;
        if (!firstVisit(seen, contents))
            continue;
        if (!found.empty())
            sink.files(std::move(found));
        sortSubfolders(contents.subfolders);
        push(next.folder, contents);
    }
    if (sink.shouldStop())
        return false;
    sink.folderStarted(rootFolder);
    if (!rootRows.empty())
        sink.files(std::move(rootRows));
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
    // The rows are made on the worker: it writes each file's type as the
    // playlist's slot for it, looked up here, where the playlist lives.
    std::vector<std::uint16_t> typeSlots;
    for (const QString& type : usedTypes)
        typeSlots.push_back(playlist_.model()->typeIcons().slotFor(QStringLiteral("x.") + type));
    std::thread([shared = shared_, root, usedTypes, typeSlots = std::move(typeSlots)] {
        // The playlist shows each type's description: loading the desktop's
        // type database here keeps that first load off the user interface.
        const QMimeDatabase types;
        for (const QString& type : usedTypes)
            (void)types.mimeTypeForFile(QStringLiteral("x.") + type, QMimeDatabase::MatchExtension)
                .comment();
        QueueSink sink(shared);
        WalkFolderTree(root, usedTypes, sink, typeSlots);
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
    // The rows come ready from the walk: taking them all costs a move of
    // the vector, appending them a copy of 32 bytes each.
    std::vector<PlaylistItem> rows;
    QString folder;
    bool done = false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->wakePending = false;
        rows.swap(shared_->queue);
        folder = shared_->currentFolder;
        done = shared_->done;
    }
    const bool any = !rows.empty();
    if (any) {
        added_ += static_cast<int>(rows.size());
        playlist_.appendItems(std::move(rows));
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
    if (done)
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
