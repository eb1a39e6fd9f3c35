#pragma once

#include "browser/BrowserModel.h"
#include "browser/FolderHistory.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QFileSystemWatcher;

namespace sonolux {

// The folder browser without its widgets: the folder shown (always with a
// trailing '/'), its rows, the history of visited folders, the path box's
// keywords and the following of changes on disk while the list is shown.
// The rows hold the sub-folders (names beginning with '.' left out) and the
// files whose type is in use; the root of the file system has no up row.
class FolderBrowser : public QObject
{
    Q_OBJECT
public:
    using TypesSource = std::function<QStringList()>;

    explicit FolderBrowser(TypesSource usedTypes, QObject* parent = nullptr);

    BrowserModel* model() const { return model_; }
    const QString& currentFolder() const { return current_; }
    const FolderHistory& history() const { return history_; }

    // Shows folder (with or without trailing '/'): lists it, puts it on top
    // of the history. Nothing happens when it is the folder shown already.
    // A folder that cannot be opened leaves the current one (listed again);
    // returns false then.
    bool BrowseFolder(const QString& folder);
    // Lists the folder shown again (F5, a change on disk, new used types).
    void refresh();
    // Enters the folder row (".." goes up); false for a file row or no row.
    bool enterRow(int row);
    // The path box's Enter: "media", "winmedia", a shortcut's name (case
    // ignored) or an existing folder. False when the text names none (the
    // box then shows the current folder again).
    bool pathEntered(const QString& text);

    bool isFolderRow(int row) const;
    bool isFileRow(int row) const;
    // The current folder followed by the row's name.
    QString pathOfRow(int row) const;
    // Full paths of the file rows among rows, in list order.
    QStringList filePaths(const std::vector<int>& rows) const;
    QStringList allFilePaths() const;

    // While on, a change in the folder shown lists it again (a short pause
    // gathers a burst of changes into one listing).
    void setFollowChanges(bool on);

    // The view's sort key (column); kept across listings of new folders
    // only until the next BrowseFolder, which sorts by name.
    void sortByColumn(int column) { model_->sortByColumn(column); }

signals:
    // After every listing: the folder shown and the history changed.
    void folderShown(const QString& folder);

private:
    void list(const QString& folder, bool keepSort);
    void watch();

    TypesSource usedTypes_;
    BrowserModel* model_;
    FolderHistory history_;
    QString current_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer settle_;
    bool follow_ = false;
};

} // namespace sonolux
