/*
 * Holds the playlist rows in one vector of PlaylistItem and serves them to Qt views, building each
 * cell's text, tooltip, icon, bold font and alignment on request. makeItem builds rows and caches
 * the last folder, so consecutive rows of one folder share it. setFacts stores the size and date
 * from one stat. Each change is wrapped in the matching Qt begin/end or changed signals so views
 * and persistent indexes stay in step. The active row is kept as a flag on its item plus a cached
 * row hint and a has-any flag, so activeRow seldom scans.
 */
#include "playlist/PlaylistModel.h"

#include "core/TextTable.h"
#include "platform/FreeMemory.h"
#include "platform/PathHelpers.h"
#include "playlist/ColumnTexts.h"

#include <QFont>

#include <algorithm>
#include <cstring>

namespace sonolux {

PlaylistModel::PlaylistModel(QObject* parent) : QAbstractTableModel(parent) {}

int PlaylistModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows; any valid parent has none.
    return parent.isValid() ? 0 : count();
}

int PlaylistModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString PlaylistModel::columnText(int row, int column) const
{
    // row must be in range; item() does no check.
    const PlaylistItem& it = item(row);
    switch (column) {
    case NameColumn:
        return it.name;
    case FolderColumn:
        return it.folder;
    case SizeColumn:
        return SizeText(it.size);
    case TypeColumn:
        return types_.typeText(it.typeIndex);
    case DateColumn:
        return DateText(it.modified);
    default:
        return QString();
    }
}

QVariant PlaylistModel::data(const QModelIndex& index, int role) const
{
    // Also rejects an index whose row lies past the end after rows were removed.
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    const PlaylistItem& it = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return columnText(index.row(), index.column());
    case Qt::ToolTipRole:
        // The name column's tooltip is the full path.
        return index.column() == NameColumn ? QVariant(it.fullPath()) : QVariant();
    case Qt::DecorationRole:
        return index.column() == NameColumn ? QVariant(types_.icon(it.typeIndex)) : QVariant();
    case Qt::FontRole:
        // The active entry is bold in every column.
        if (it.active) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant();
    case ActiveRole:
        return bool(it.active);
    default:
        return QVariant();
    }
}

QVariant PlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display texts; sections 0 to ColumnCount-1 map onto consecutive text ids
    // from Text::ColumnName.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QVariant();
    // The column texts follow one another in the table, in column order.
    return LoadText(Text::ColumnName + section);
}

Qt::ItemFlags PlaylistModel::flags(const QModelIndex& index) const
{
    // The invalid index is the root; accepting drops there lets items be dropped onto the list
    // rather than onto a row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
}

PlaylistItem PlaylistModel::makeItem(const QString& path, const FileFacts& facts)
{
    PlaylistItem it;
    // "/music/a.mp3" gives name "a.mp3" and folder "/music/" with its trailing slash; a path
    // without '/' gives an empty folder.
    const qsizetype slash = path.lastIndexOf(kPathSeparator);
    const QStringView name = slash < 0 ? QStringView(path) : QStringView(path).mid(slash + 1);
    it.name = name;
    const QStringView folder = slash < 0 ? QStringView() : QStringView(path).left(slash + 1);
    // A new folder replaces the cache and drops the Latin-1 bytes, which would no longer match
    // lastFolder_.
    if (folder != lastFolder_.text()) {
        lastFolder_ = FolderName(folder.toString());
        lastFolderLatin1_.reset();
    }
    it.folder = lastFolder_;
    setFacts(it, facts);
    it.typeIndex = types_.slotFor(name);
    return it;
}

PlaylistItem PlaylistModel::makeItem(QLatin1StringView path, const FileFacts& facts)
{
    PlaylistItem it;
    // memrchr finds the last '/' in the bytes; without one nameStart is 0 and the whole path is
    // the name.
    const char* slash =
        static_cast<const char*>(::memrchr(path.data(), '/', std::size_t(path.size())));
    const qsizetype nameStart = slash ? slash + 1 - path.data() : 0;
    const QLatin1StringView name = path.sliced(nameStart);
    it.name = CompactName(name);
    const QLatin1StringView folder = path.first(nameStart);
    // Comparing bytes with bytes: the run of one folder is checked on every line.
    if (!lastFolderLatin1_ || *lastFolderLatin1_ != QByteArrayView(folder.data(), folder.size())) {
        // An empty optional, left by the QString overload or clear(), forces this rebuild; the
        // bytes are kept for comparing with the next line.
        lastFolder_ = FolderName(QString(folder));
        lastFolderLatin1_ = QByteArray(folder.data(), folder.size());
    }
    it.folder = lastFolder_;
    setFacts(it, facts);
    it.typeIndex = types_.slotFor(name);
    return it;
}

void PlaylistModel::setFacts(PlaylistItem& item, const FileFacts& facts)
{
    // A file not found gets size -1 and kNoDate; a found file's date goes through storableDate, so
    // an out-of-range date also becomes kNoDate.
    item.size = facts.found ? facts.size : -1;
    item.modified =
        facts.found ? PlaylistItem::storableDate(facts.modified) : PlaylistItem::kNoDate;
}

void PlaylistModel::insertItem(int row, PlaylistItem item)
{
    // Out-of-range rows are clamped: -3 inserts at the front, count()+5 appends.
    row = std::clamp(row, 0, count());
    beginInsertRows(QModelIndex(), row, row);
    items_.insert(items_.begin() + row, std::move(item));
    endInsertRows();
}

void PlaylistModel::appendItems(std::vector<PlaylistItem>&& items)
{
    if (items.empty())
        return;
    const int first = count();
    // With 10 rows and 5 new items, rows 10 to 14 are announced.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(items.size()) - 1);
    if (items_.empty()) {
        // Into an empty model the vector is moved whole, keeping its buffer instead of copying the
        // items.
        items_ = std::move(items);
    } else {
        items_.insert(items_.end(), std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
    }
    endInsertRows();
    // The caller's vector ends up empty in both branches.
    items.clear();
}

void PlaylistModel::releaseSpareRoom()
{
    // Drops capacity beyond count() before ReturnFreeMemoryToSystem is called.
    items_.shrink_to_fit();
    ReturnFreeMemoryToSystem();
}

void PlaylistModel::removeRow(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    items_.erase(items_.begin() + row);
    endRemoveRows();
}

void PlaylistModel::removeFlagged(const std::vector<char>& flags)
{
    // A flags vector of any other length leaves the list unchanged.
    if (flags.size() != items_.size())
        return;
    // Runs of flagged rows, last first, so earlier rows keep their numbers.
    std::vector<std::pair<int, int>> runs;
    // flags {0,1,1,0,1} give the runs (4,4) and then (1,2).
    for (int row = count() - 1; row >= 0;) {
        if (!flags[static_cast<std::size_t>(row)]) {
            --row;
            continue;
        }
        const int last = row;
        while (row >= 0 && flags[static_cast<std::size_t>(row)])
            --row;
        runs.emplace_back(row + 1, last);
    }
    if (runs.empty())
        return;
    // A scattered selection of a long list is cheaper to drop in one pass
    // than run by run (every erase moves the rows behind it).
    constexpr std::size_t kRunsBeforeReset = 64;
    // Up to 64 runs each get their own remove signals; more runs reset the model and compact it in
    // one pass.
    if (runs.size() <= kRunsBeforeReset) {
        for (const auto& [first, last] : runs) {
            beginRemoveRows(QModelIndex(), first, last);
            items_.erase(items_.begin() + first, items_.begin() + last + 1);
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    std::size_t out = 0;
    // Kept rows move forward in their order, then resize drops the tail.
    for (std::size_t in = 0; in < items_.size(); ++in) {
        if (!flags[in]) {
            if (out != in)
                items_[out] = std::move(items_[in]);
            ++out;
        }
    }
    items_.resize(out);
    endResetModel();
}

void PlaylistModel::clear()
{
    if (items_.empty())
        return;
    beginResetModel();
    // Swapping with an empty vector frees the buffer, which the vector's own clear() would keep.
    std::vector<PlaylistItem>().swap(items_);
    // The folder cache is reset so no later row shares a folder string from the old list.
    lastFolder_ = FolderName();
    lastFolderLatin1_.reset();
    endResetModel();
}

int PlaylistModel::activeRow() const
{
    if (!hasActive_)
        return -1;
    // The hint is tried first; a stale hint from a moved or removed row falls back to a full scan.
    if (activeHint_ >= 0 && activeHint_ < count() && item(activeHint_).active)
        return activeHint_;
    for (int row = 0; row < count(); ++row) {
        if (item(row).active) {
            activeHint_ = row;
            return row;
        }
    }
    // With no active row found, hasActive_ goes false and later calls skip the scan; after clear()
    // this is how the flag resets.
    activeHint_ = -1;
    hasActive_ = false;
    return -1;
}

void PlaylistModel::setActiveRow(int row)
{
    // Each pass clears the first active row found and asks again, until none is left or the row
    // found is row itself; row -1 therefore clears them all.
    for (int old = activeRow(); old >= 0; old = activeRow()) {
        if (old == row)
            break;
        items_[static_cast<std::size_t>(old)].active = false;
        emit dataChanged(index(old, 0), index(old, ColumnCount - 1));
    }
    // Only a row in range that is not already active is set and announced.
    if (row >= 0 && row < count() && !item(row).active) {
        items_[static_cast<std::size_t>(row)].active = true;
        activeHint_ = row;
        hasActive_ = true;
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
}

void PlaylistModel::applyOrder(const std::vector<int>& newOrder)
{
    if (newOrder.size() != items_.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // newRowOf inverts the permutation: newOrder {2,0,1} gives newRowOf {1,2,0}, so old row 0 is
    // now row 1.
    std::vector<int> newRowOf(newOrder.size());
    for (std::size_t row = 0; row < newOrder.size(); ++row)
        newRowOf[static_cast<std::size_t>(newOrder[row])] = static_cast<int>(row);
    // Persistent indexes are remapped between the two layout signals, from their old row numbers,
    // before the items move.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(this->index(newRowOf[static_cast<std::size_t>(index.row())], index.column()));
    changePersistentIndexList(from, to);
    std::vector<PlaylistItem> reordered;
    reordered.reserve(items_.size());
    // The items are moved, so names and shared folder strings are not rebuilt.
    for (const int old : newOrder)
        reordered.push_back(std::move(items_[static_cast<std::size_t>(old)]));
    items_.swap(reordered);
    // Row numbers changed, so the hint is dropped; the active flag travels with its item, so
    // hasActive_ stays correct.
    activeHint_ = -1;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void PlaylistModel::refreshFacts(int row, const FileFacts& facts)
{
    if (row < 0 || row >= count())
        return;
    PlaylistItem& it = items_[static_cast<std::size_t>(row)];
    setFacts(it, facts);
    // Announces the Size through Date columns, which takes in the Type column between them.
    emit dataChanged(index(row, SizeColumn), index(row, DateColumn));
}

void PlaylistModel::relabel()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // The type texts are refreshed before their column is announced, so views read the new texts.
    types_.refreshTypeTexts();
    // With no rows there is no range to announce.
    if (count() > 0)
        emit dataChanged(index(0, TypeColumn), index(count() - 1, TypeColumn), {Qt::DisplayRole});
}

} // namespace sonolux
