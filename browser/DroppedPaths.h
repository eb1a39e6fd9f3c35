#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QMimeData;

namespace sonolux {

// What a drop of paths from the file manager does, item by item, in the
// dropped order: a folder is scanned (to its end) before the next item; a
// playlist file (SLX, M3U, PLS) is opened, its entries appended; a file of a
// used type is added; anything else is skipped without a word.
struct DropStep
{
    enum class Kind
    {
        ScanFolder,
        OpenPlaylist,
        AddFile
    };
    Kind kind;
    QString path;
};

std::vector<DropStep> PlanDroppedPaths(const QStringList& paths, const QStringList& usedTypes);

// The local paths a drop carries: the file manager's text/uri-list (file:
// URLs only) or the browser's own list of files.
QStringList DroppedPaths(const QMimeData* data);

// True when the drop carries paths the playlist can take.
bool CarriesDroppedPaths(const QMimeData* data);

} // namespace sonolux
