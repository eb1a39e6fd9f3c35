/*
 * Turns a drop's payload into local paths, then into steps in dropped order. DroppedPaths reads
 * the browser's own newline list when it is present and local file URLs otherwise.
 * CarriesDroppedPaths makes the same test without building the list. PlanDroppedPaths sorts each
 * path into a folder scan, a playlist open or a file add.
 */
#include "browser/DroppedPaths.h"

#include "browser/BrowserModel.h"
#include "platform/PathHelpers.h"
#include "playlist/PlaylistKind.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace sonolux {

std::vector<DropStep> PlanDroppedPaths(const QStringList& paths, const QStringList& usedTypes)
{
    std::vector<DropStep> steps;
    for (const QString& path : paths) {
        // Empty lines or URLs give empty paths, which are skipped.
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        // Folders are tested first and go straight to a scan.
        if (info.isDir()) {
            steps.push_back({DropStep::Kind::ScanFolder, path});
            continue;
        }
        if (!info.exists())
            continue; // nothing to scan and nothing to add
        // A playlist file is opened whatever its type, ahead of the used-type test.
        if (IsPlaylistFileName(path)) {
            steps.push_back({DropStep::Kind::OpenPlaylist, path});
            continue;
        }
        // Lowercased, so "Song.MP3" is added when the used types hold "mp3".
        const QString extension = ExtensionOf(FileNameOf(path)).toLower();
        if (!extension.isEmpty() && usedTypes.contains(extension))
            steps.push_back({DropStep::Kind::AddFile, path});
    }
    return steps;
}

QStringList DroppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    // When both formats are present, the browser's list wins and the URLs are ignored.
    if (data->hasFormat(BrowserModel::kDragMime)) {
        const QString text = QString::fromUtf8(data->data(BrowserModel::kDragMime));
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            paths.append(line);
        return paths;
    }
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

bool CarriesDroppedPaths(const QMimeData* data)
{
    if (!data)
        return false;
    if (data->hasFormat(BrowserModel::kDragMime))
        return true;
    // One local file URL is enough, even among remote ones; DroppedPaths then keeps only the local
    // ones.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

} // namespace sonolux
