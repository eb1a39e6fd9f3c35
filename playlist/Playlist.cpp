/*
 * Holds the playlist rows in a PlaylistModel and converts between the 1-based positions callers
 * use and the model's 0-based rows. Any insertion, removal, layout change or reset in the model
 * calls resynchronise(), which moves CurrentIndex to the active row; operations that must not have
 * CurrentIndex moved partway set resyncSuspended_ around their model calls. Sorting compares
 * case-folded column texts in the full stable sort and in the binary search placing entries added
 * while sorting is on. Moves are computed on a permutation applied in one step; removals close the
 * playback engine first when the active entry goes.
 */
#include "playlist/Playlist.h"

#include "core/PlaybackControl.h"
#include "core/Seam.h"
#include "platform/PathHelpers.h"
#include "playlist/ColumnTexts.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <numeric>

namespace sonolux {

Playlist::Playlist(QObject* parent)
    : QObject(parent), model_(new PlaylistModel(this)),
      selection_(new QItemSelectionModel(model_, this))
{
    // Only row insertions, removals, layout changes and resets lead here; the flag lets an
    // operation hold the resynchronisation back.
    const auto follow = [this] {
        if (!resyncSuspended_)
            resynchronise();
    };
    connect(model_, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(model_, &QAbstractItemModel::layoutChanged, this, follow);
    connect(model_, &QAbstractItemModel::modelReset, this, follow);
}

Playlist::~Playlist() = default;

const PlaylistItem* Playlist::itemAt(int position) const
{
    // Positions below 1 or past count() give null, which fullPath() and name() turn into an empty
    // string.
    if (position < 1 || position > count())
        return nullptr;
    return &model_->item(position - 1);
}

QString Playlist::fullPath(int position) const
{
    const PlaylistItem* it = itemAt(position);
    return it ? it->fullPath() : QString();
}

QString Playlist::name(int position) const
{
    const PlaylistItem* it = itemAt(position);
    return it ? it->name : QString();
}

int Playlist::AddPlaylistItem(const QString& path, int position)
{
    return AddPlaylistItem(path, position, StatFile(path));
}

int Playlist::AddPlaylistItem(const QString& path, int position, const FileFacts& facts)
{
    PlaylistItem item = model_->makeItem(path, facts);
    int row = 0;
    // With 5 entries and sorting off: position 3 gives row 2, position 0 row 0, and -1 or 9 row 5,
    // after the last; the caller gets row + 1.
    if (sort_.sorted)
        row = sortedInsertRow(item);
    else if (position < 0 || position > count())
        row = count();
    else
        row = std::max(position, 1) - 1;
    model_->insertItem(row, std::move(item));
    return row + 1;
}

void Playlist::appendItems(std::vector<PlaylistItem>&& items)
{
    // With sorting on, each item is placed by its own binary search, so later items of the batch
    // land among the earlier ones.
    if (!sort_.sorted) {
        model_->appendItems(std::move(items));
        return;
    }
    for (PlaylistItem& item : items) {
        const int row = sortedInsertRow(item);
        model_->insertItem(row, std::move(item));
    }
    items.clear();
}

void Playlist::setActivePosition(int position)
{
    model_->setActiveRow(position - 1);
}

void Playlist::resynchronise()
{
    const int active = model_->activeRow();
    // Without an active row CurrentIndex keeps what the engine last set.
    if (active < 0)
        return;
    CurrentIndex = active + 1;
    emit currentIndexResynchronised(CurrentIndex);
}

// --- Sorting ----------------------------------------------------------------

namespace {

// The key column's text folded for comparison without regard to case.
std::vector<QString> FoldedKeys(const PlaylistModel& model, int column)
{
    std::vector<QString> keys;
    keys.reserve(static_cast<std::size_t>(model.count()));
    // One key per row, built once, so the comparator does not rebuild column texts on each
    // comparison.
    for (int row = 0; row < model.count(); ++row)
        keys.push_back(model.columnText(row, column).toCaseFolded());
    return keys;
}

} // namespace

void Playlist::sortNow()
{
    const int n = count();
    if (n < 2)
        return;
    const std::vector<QString> keys = FoldedKeys(*model_, sort_.key);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const bool descending = sort_.order == SortState::Descending;
    // Sorts row indices rather than rows; being stable, rows with equal keys keep their present
    // relative order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
        return descending ? c > 0 : c < 0;
    });
    // An order that is already the identity leaves the model untouched.
    bool unchanged = true;
    for (int i = 0; i < n && unchanged; ++i)
        unchanged = order[static_cast<std::size_t>(i)] == i;
    if (!unchanged)
        model_->applyOrder(order);
}

int Playlist::sortedInsertRow(const PlaylistItem& item) const
{
    // The new entry goes after the entries of equal key, as a stable sort
    // would have placed it.
    QString key;
    // Any key other than the four named ones compares by the date text.
    switch (sort_.key) {
    case SortState::ByName:
        key = item.name;
        break;
    case SortState::ByFolder:
        key = item.folder;
        break;
    case SortState::BySize:
        key = SizeText(item.size);
        break;
    case SortState::ByType:
        key = model_->typeIcons().typeText(item.typeIndex);
        break;
    default:
        key = DateText(item.modified);
        break;
    }
    // Folded like the keys of sortNow(), so both place entries alike.
    key = key.toCaseFolded();
    const bool descending = sort_.order == SortState::Descending;
    int low = 0;
    int high = count();
    // Upper-bound search: ascending keys a, b, b, c and new key b give mid 2 (equal, low 3), then
    // mid 3 (c, high 3), so the entry goes to row 3, after both b's.
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const int c = key.compare(model_->columnText(mid, sort_.key).toCaseFolded());
        const bool goesBefore = descending ? c > 0 : c < 0;
        if (goesBefore)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

void Playlist::setSortKey(int key)
{
    // Out-of-range keys are pulled to the nearest of 0 to 4.
    sort_.key = std::clamp(key, 0, 4);
    if (sort_.sorted)
        sortNow();
    resynchronise();
    emit sortStateChanged();
}

void Playlist::setSortOrder(int order)
{
    sort_.order = order == SortState::Descending ? SortState::Descending : SortState::Ascending;
    if (sort_.sorted)
        sortNow();
    resynchronise();
    emit sortStateChanged();
}

void Playlist::setSorted(bool sorted)
{
    sort_.sorted = sorted;
    if (sorted)
        sortNow();
    resynchronise();
    emit sortStateChanged();
}

void Playlist::toggleSortNot()
{
    // The item is checked exactly while sorting is off.
    setSorted(!sort_.sorted);
}

void Playlist::headerClicked(int column)
{
    if (column < 1 || column > 5)
        return;
    // Columns 1 to 5 are keys 0 to 4: clicking the current key's column flips the order, while
    // another column becomes the key with the order unchanged.
    if (sort_.key == column - 1)
        sort_.order =
            sort_.order == SortState::Ascending ? SortState::Descending : SortState::Ascending;
    else
        sort_.key = column - 1;
    // Key and order are only stored while sorting is off; they apply when
    // sorting is turned on.
    if (sort_.sorted)
        sortNow();
    resynchronise();
    emit sortStateChanged();
}

void Playlist::applySonoNoSort(bool noSort)
{
    setSorted(!noSort);
}

// --- Selection ----------------------------------------------------------------

std::vector<char> Playlist::selectedFlags() const
{
    std::vector<char> flags(static_cast<std::size_t>(count()), 0);
    const QItemSelection selection = selection_->selection();
    // Ranges can span several columns or overlap; each row is flagged once, and bounds are clamped
    // to the rows.
    for (const QItemSelectionRange& range : selection) {
        const int top = std::max(range.top(), 0);
        const int bottom = std::min(range.bottom(), count() - 1);
        for (int row = top; row <= bottom; ++row)
            flags[static_cast<std::size_t>(row)] = 1;
    }
    return flags;
}

std::vector<int> Playlist::selectedPositions() const
{
    const std::vector<char> flags = selectedFlags();
    std::vector<int> positions;
    for (std::size_t row = 0; row < flags.size(); ++row) {
        if (flags[row])
            positions.push_back(static_cast<int>(row) + 1);
    }
    return positions;
}

void Playlist::selectOnly(int position)
{
    if (position < 1 || position > count()) {
        selection_->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(position - 1, 0);
    // Makes the row current and selects it whole, dropping any previous selection.
    selection_->setCurrentIndex(index,
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Playlist::selectPositions(const std::vector<int>& positions)
{
    QItemSelection selection;
    for (const int position : positions) {
        // Positions out of range are skipped; each kept one selects its row across every column,
        // and an empty or all-invalid list clears the selection.
        if (position >= 1 && position <= count()) {
            selection.select(model_->index(position - 1, 0),
                             model_->index(position - 1, PlaylistModel::ColumnCount - 1));
        }
    }
    selection_->select(selection, QItemSelectionModel::ClearAndSelect);
}

// --- Moving -------------------------------------------------------------------

bool Playlist::MovePlaylistSelection(int target)
{
    const int n = count();
    std::vector<char> picked = selectedFlags();
    if (std::find(picked.begin(), picked.end(), 1) == picked.end())
        return false;

    // Replays "take the lowest selected entry, insert it at the target
    // position" on row numbers, then reorders the model once.
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::vector<char> pending = picked; // by position in `order`
    std::vector<int> moved;
    // Targets of 0 or below go to the first row; targets past the end are clamped to the end by
    // the min below.
    const std::size_t insertAt = static_cast<std::size_t>(std::max(target, 1) - 1);
    std::size_t from = 0;
    // Rows 0 to 4 with rows 1 and 3 selected and target 1: row 1 moves first giving 1,0,2,3,4,
    // then row 3 giving 3,1,0,2,4, so later entries land ahead of earlier ones.
    for (;;) {
        while (from < pending.size() && !pending[from])
            ++from;
        if (from >= pending.size())
            break;
        const int row = order[from];
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(from));
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(from));
        const std::size_t at = std::min(insertAt, order.size());
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), row);
        // The moved entry's slot gets a 0 flag, so it is never picked again; each pass clears one
        // pending flag, which ends the loop.
        pending.insert(pending.begin() + static_cast<std::ptrdiff_t>(at), 0);
        moved.push_back(row);
        // The scan may resume at the insertion point when it lies before it.
        from = std::min(from, at);
    }

    // CurrentIndex is held back through the reorder and the refreshes, and set once by the
    // resynchronise() after them.
    resyncSuspended_ = true;
    selection_->clearSelection();
    model_->applyOrder(order);
    // The moved rows are rebuilt from their files.
    std::vector<int> newRowOf(order.size());
    // Inverts the permutation: order maps new row to old row, newRowOf old row to new, so
    // 3,1,0,2,4 gives newRowOf[3] = 0 and newRowOf[1] = 1.
    for (std::size_t row = 0; row < order.size(); ++row)
        newRowOf[static_cast<std::size_t>(order[row])] = static_cast<int>(row);
    for (const int old : moved) {
        const int row = newRowOf[static_cast<std::size_t>(old)];
        model_->refreshFacts(row, StatFile(model_->item(row).fullPath()));
    }
    resyncSuspended_ = false;
    resynchronise();
    return true;
}

// --- Removing -------------------------------------------------------------------

void Playlist::closeEngine()
{
    // Without a PlaybackControl provider there is nothing to close.
    if (PlaybackControl* playback = Seam<PlaybackControl>::provider())
        playback->closeAll();
}

void Playlist::forgetCurrentEntry()
{
    CurrentPath.clear();
    // The engine's bookkeeping falls back to no path and position 1.
    CurrentIndex = 1;
    emit titleResetRequested();
}

void Playlist::RemovePlaylistSelection(ProgressSink* progress)
{
    const int n = count();
    if (n == 0)
        return;
    std::vector<char> flags;
    // A single entry is removed whether or not it is selected; with more rows, nothing selected
    // means nothing removed.
    if (n == 1) {
        flags.assign(1, 1);
    } else {
        flags = selectedFlags();
        if (std::find(flags.begin(), flags.end(), 1) == flags.end())
            return;
    }
    const int active = model_->activeRow();
    // Decided before the removal, while active still indexes a row in flags.
    const bool activeGoes = active >= 0 && flags[static_cast<std::size_t>(active)];
    if (activeGoes)
        closeEngine();
    // Progress is reported only for more than one row: 1 before the removal, n after it.
    if (progress && n > 1) {
        progress->setRange(n);
        progress->setValue(1);
    }
    model_->removeFlagged(flags);
    if (activeGoes)
        forgetCurrentEntry();
    if (progress && n > 1)
        progress->setValue(n);
}

void Playlist::RemoveCurrentEntry()
{
    closeEngine();
    // The file may have been renamed or deleted under the entry: then the
    // entry at CurrentIndex is not known to be the one, and stays.
    if (!CurrentPath.isEmpty() && !PathExists(CurrentPath))
        return;
    // Tries the entry at CurrentIndex first, then the active entry, each only when its full path
    // equals CurrentPath; if neither matches, nothing is removed but the current entry is still
    // forgotten.
    if (!CurrentPath.isEmpty()) {
        int row = -1;
        if (fullPath(CurrentIndex) == CurrentPath)
            row = CurrentIndex - 1;
        else if (model_->activeRow() >= 0 &&
                 model_->item(model_->activeRow()).fullPath() == CurrentPath)
            row = model_->activeRow();
        if (row >= 0) {
            // Suspended so the removal cannot move CurrentIndex before forgetCurrentEntry() resets
            // it.
            resyncSuspended_ = true;
            model_->removeRow(row);
            resyncSuspended_ = false;
        }
    }
    forgetCurrentEntry();
}

int Playlist::findByNamePrefix(const QString& text) const
{
    for (int row = 0; row < count(); ++row) {
        if (model_->item(row).name.toString().startsWith(text, Qt::CaseInsensitive))
            return row + 1;
    }
    return 0;
}

void Playlist::clear()
{
    selection_->clearSelection();
    // No resynchronise on the reset; forgetCurrentEntry() sets CurrentIndex to 1 right after.
    resyncSuspended_ = true;
    model_->clear();
    resyncSuspended_ = false;
    forgetCurrentEntry();
}

void Playlist::playPosition(int position)
{
    if (position < 1 || position > count())
        return;
    // Clearing the active row keeps resynchronise() from overwriting CurrentIndex until the engine
    // marks the entry it opens.
    model_->setActiveRow(-1);
    CurrentIndex = position;
    CurrentPath = fullPath(position);
    if (PlaybackControl* playback = Seam<PlaybackControl>::provider())
        playback->command(TransportCommand::Play);
}

Playlist& playlistStore()
{
    // Allocated on first call and never deleted, so the reference stays valid until the process
    // ends.
    static Playlist* store = new Playlist();
    return *store;
}

} // namespace sonolux
