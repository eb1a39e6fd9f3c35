/*
 * Drives the browser's model. list reads the folder through ReadFolder and builds the rows: an up
 * row except at the root, sub-folders with dates from QFileInfo, and files with size, date and an
 * icon slot. It then installs and sorts them, records current_ and re-aims the watcher.
 * BrowseFolder is the way in for navigation and pushes the history. refresh lists the folder
 * again, keeping the sort, and climbs to the nearest folder that can still be opened. Changes on
 * disk restart a 150 ms single-shot timer, so a burst of changes becomes one refresh.
 */
#include "browser/FolderBrowser.h"

#include "browser/FolderReader.h"
#include "browser/ShortcutFolders.h"
#include "platform/Folders.h"
#include "platform/PathHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace sonolux {
namespace {

QString withSlash(const QString& folder)
{
    // "/music" becomes "/music/", and "/" stays as it is.
    return folder.endsWith(kPathSeparator) ? folder : folder + kPathSeparator;
}

QString parentOf(const QString& folder)
{
    const QString stripped = StripBackslash(folder);
    const qsizetype slash = stripped.lastIndexOf(kPathSeparator);
    // The parent ends at the last '/': "/a/b" gives "/a/", while "/a", with its slash at 0, gives
    // "/".
    return slash <= 0 ? QStringLiteral("/") : stripped.left(slash + 1);
}

bool isOpenableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // Entering a directory needs search (execute) permission, not just its existence.
    return info.isDir() && info.isExecutable();
}

} // namespace

FolderBrowser::FolderBrowser(TypesSource usedTypes, QObject* parent)
    : QObject(parent), usedTypes_(std::move(usedTypes)), model_(new BrowserModel(this))
{
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    // Each directoryChanged restarts this timer, so the listing waits for 150 ms without changes.
    connect(&settle_, &QTimer::timeout, this, [this] { refresh(); });
}

void FolderBrowser::list(const QString& folder, bool keepSort)
{
    const QStringList types = usedTypes_ ? usedTypes_() : QStringList();
    FolderReadOptions options;
    const FolderContents contents = ReadFolder(NativePath(folder), types, options);

    std::vector<BrowserModel::Row> rows;
    rows.reserve(contents.subfolders.size() + contents.files.size() + 1);
    // The root has no up row.
    if (folder != QLatin1String("/"))
        rows.push_back({BrowserModel::Kind::Up, QString(), -1, 0, 0});
    for (const SubfolderEntry& sub : contents.subfolders) {
        BrowserModel::Row r;
        r.kind = BrowserModel::Kind::Folder;
        r.name = QString::fromUtf8(sub.name);
        // The reader gives sub-folders only names and ids, so their dates need a separate lookup.
        QFileInfo info(folder + r.name);
        r.modified = info.lastModified().toSecsSinceEpoch();
        rows.push_back(std::move(r));
    }
    TypeIconCache& icons = model_->typeIcons();
    for (const MediaFileEntry& file : contents.files) {
        BrowserModel::Row r;
        r.kind = BrowserModel::Kind::File;
        r.name = file.name;
        r.size = file.size;
        r.modified = file.modified;
        r.typeSlot = icons.slotFor(file.name);
        rows.push_back(std::move(r));
    }
    // Only refresh passes keepSort; a newly browsed folder always starts sorted by name.
    const int sortColumn = keepSort ? model_->sortColumn() : BrowserModel::NameColumn;
    // The folder is set before the rows, since drags join folder_ with the row names.
    model_->setFolder(folder);
    model_->setRows(std::move(rows));
    model_->sortByColumn(sortColumn);
    current_ = folder;
    // watch reads current_, so it must run after current_ is updated.
    watch();
}

bool FolderBrowser::BrowseFolder(const QString& path)
{
    const QString folder = withSlash(path);
    // Same text, trailing '/' included: no listing, no history push, no signal.
    if (folder == current_)
        return true;
    bool ok = isOpenableFolder(folder);
    if (ok) {
        // cleanPath folds "." and "..", so "/a/b/../" is listed as "/a/".
        list(QDir::cleanPath(folder) == QLatin1String("/") ? QStringLiteral("/")
                                                           : withSlash(QDir::cleanPath(folder)),
             false);
    } else if (!current_.isEmpty()) {
        // On failure the current folder is listed again and current_ is unchanged.
        list(current_, false);
    }
    // The history is pushed even after a failure, which brings the current folder back to the top.
    if (!current_.isEmpty())
        history_.push(current_);
    emit folderShown(current_);
    return ok;
}

void FolderBrowser::refresh()
{
    if (current_.isEmpty())
        return;
    // The folder may have gone: show the nearest folder above that still exists.
    QString folder = current_;
    // Ends at the latest at "/", which the loop never tests.
    while (folder != QLatin1String("/") && !isOpenableFolder(folder))
        folder = parentOf(folder);
    list(folder, true);
    emit folderShown(current_);
}

bool FolderBrowser::isFolderRow(int row) const
{
    // The up row counts as a folder row.
    return row >= 0 && row < model_->count() && model_->row(row).kind != BrowserModel::Kind::File;
}

bool FolderBrowser::isFileRow(int row) const
{
    return row >= 0 && row < model_->count() && model_->row(row).kind == BrowserModel::Kind::File;
}

QString FolderBrowser::pathOfRow(int row) const
{
    if (row < 0 || row >= model_->count())
        return QString();
    const BrowserModel::Row& r = model_->row(row);
    if (r.kind == BrowserModel::Kind::Up)
        return parentOf(current_);
    return current_ + r.name;
}

bool FolderBrowser::enterRow(int row)
{
    if (!isFolderRow(row))
        return false;
    const QString target = model_->row(row).kind == BrowserModel::Kind::Up
                               ? parentOf(current_)
                               : current_ + model_->row(row).name + kPathSeparator;
    return BrowseFolder(target);
}

bool FolderBrowser::pathEntered(const QString& text)
{
    const QString typed = text.trimmed();
    const QString lower = typed.toLower();
    // Keywords are checked case-insensitively before the shortcuts, so "Media" opens the program
    // folder's media/.
    if (lower == QLatin1String("media"))
        return BrowseFolder(ProgramFolder() + QStringLiteral("media/"));
    if (lower == QLatin1String("winmedia"))
        return BrowseFolder(WindowsMediaFolder());
    const QString shortcut = shortcutFolders().pathOf(typed);
    if (!shortcut.isEmpty())
        return BrowseFolder(shortcut);
    QString path = typed;
    // "~/x" becomes the home folder followed by "/x".
    if (path.startsWith(QLatin1Char('~')))
        path = QDir::homePath() + path.mid(1);
    // The text goes on without the slash, since BrowseFolder adds it. Text that names nothing
    // returns false without listing anything.
    if (!path.isEmpty() && PathExists(withSlash(path)) && isOpenableFolder(withSlash(path)))
        return BrowseFolder(path);
    return false;
}

QStringList FolderBrowser::filePaths(const std::vector<int>& rows) const
{
    QStringList paths;
    for (int row : rows)
        if (isFileRow(row))
            paths.append(current_ + model_->row(row).name);
    return paths;
}

QStringList FolderBrowser::allFilePaths() const
{
    QStringList paths;
    for (int row = 0; row < model_->count(); ++row)
        if (isFileRow(row))
            paths.append(current_ + model_->row(row).name);
    return paths;
}

void FolderBrowser::setFollowChanges(bool on)
{
    // Returns early so that setting the same value twice does not cause an extra refresh.
    if (follow_ == on)
        return;
    follow_ = on;
    watch();
    if (on)
        refresh(); // what changed while the list was hidden
}

void FolderBrowser::watch()
{
    if (!follow_) {
        // Turning following off deletes the watcher, so no stray signal can restart the timer.
        delete watcher_;
        watcher_ = nullptr;
        return;
    }
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    }
    const QStringList watched = watcher_->directories();
    // The trailing '/' is dropped except for the root; when the same folder is shown again, the
    // watcher is left alone.
    const QString folder = current_.size() > 1 ? StripBackslash(current_) : current_;
    if (watched.size() == 1 && watched.first() == folder)
        return;
    // Only one folder is watched at a time, so the old one is removed first.
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    if (!folder.isEmpty())
        watcher_->addPath(folder);
}

} // namespace sonolux
