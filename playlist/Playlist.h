#pragma once

#include "playlist/FileFacts.h"
#include "playlist/PlaylistModel.h"
#include "playlist/ProgressSink.h"
#include "playlist/SortState.h"

#include <QObject>
#include <QString>

#include <vector>

class QItemSelectionModel;

namespace sonolux {

// The playlist of the run: the store behind the list view JList, its
// selection, its sort state, and the playback engine's bookkeeping that must
// move with the rows.
//
// Positions are 1-based, as the engine and the transport count them.
// Every change of the rows (insertion, removal, sorting, moving) gives
// CurrentIndex the new position of the entry carrying "active" when there is
// one, and emits currentIndexResynchronised; without an "active" entry
// CurrentIndex is left alone.
//
// How the playback engine plugs in: it reads and writes CurrentPath and
// CurrentIndex, marks the entry it opens with setActivePosition(), and
// listens to currentIndexResynchronised. The playlist stops it through
// the PlaybackControl seam before removing the entry it has open, and asks the
// main window to show the program's name again through titleResetRequested.
class Playlist : public QObject
{
    Q_OBJECT
public:
    explicit Playlist(QObject* parent = nullptr);
    ~Playlist() override;

    PlaylistModel* model() const { return model_; }
    QItemSelectionModel* selectionModel() const { return selection_; }

    // --- The engine's bookkeeping ---------------------------------------
    QString CurrentPath;  // full path of the open entry; empty: none chosen
    int CurrentIndex = 1; // its 1-based position

    // --- Entries ----------------------------------------------------------
    int count() const { return model_->count(); }
    // Folder + name of the entry at position; empty when out of range.
    QString fullPath(int position) const;
    QString name(int position) const;
    const PlaylistItem* itemAt(int position) const;

    // Builds the row for path and inserts it at position (1-based; -1 or
    // missing: at the end; 0 counts as 1; past the end: at the end). While
    // the sorted flag is on, the row goes where the sort order puts it.
    // The file is not checked for existence or type. Returns the position
    // the entry took.
    int AddPlaylistItem(const QString& path, int position = -1);
    // The same with the facts of a stat() the caller already made.
    int AddPlaylistItem(const QString& path, int position, const FileFacts& facts);
    // Appends prepared rows (made by model()->makeItem) with one notification.
    void appendItems(std::vector<PlaylistItem>&& items);

    // --- The "active" entry -------------------------------------------------
    int activePosition() const { return model_->activeRow() + 1; } // 0: none
    void setActivePosition(int position);                          // 0 clears
    // CurrentIndex := position of the "active" entry, when there is one.
    void resynchronise();

    // --- Sorting --------------------------------------------------------------
    const SortState& sortState() const { return sort_; }
    void setSortKey(int key);       // mnuSortBy(key)
    void setSortOrder(int order);   // mnuSortWay(order)
    void toggleSortNot();           // mnuSortNot
    void setSorted(bool sorted);    // on: ordered at once
    void headerClicked(int column); // column 1 to 5
    // Start-up: the preference SonoNoSort (true: sorting off).
    void applySonoNoSort(bool noSort);

    // --- Selection and list commands -----------------------------------------
    std::vector<char> selectedFlags() const; // one flag per row
    std::vector<int> selectedPositions() const;
    void selectOnly(int position);
    void selectPositions(const std::vector<int>& positions);

    // Moves the selected entries, lowest position first, each to the same
    // target position. Nothing selected: nothing happens. Returns whether
    // anything moved.
    bool MovePlaylistSelection(int target);
    // Removes the selected entries (the only entry when there is one);
    // stops the engine first when the playing entry goes.
    void RemovePlaylistSelection(ProgressSink* progress = nullptr);
    // Removes the entry the engine has open and forgets it.
    void RemoveCurrentEntry();
    // The first entry whose name begins with text (case ignored); 0: none.
    int findByNamePrefix(const QString& text) const;
    // "New": empties the list and forgets the current entry.
    void clear();
    // Double click: makes position the current entry and has it played.
    void playPosition(int position);
    // Asks the list view to scroll to and select the entry at position.
    void requestShowEntry(int position) { emit showEntryRequested(position); }

signals:
    void currentIndexResynchronised(int position);
    // The main window's caption and the title display go back to the
    // program's name (the open entry was removed).
    void titleResetRequested();
    void sortStateChanged();
    void showEntryRequested(int position);

private:
    void sortNow();
    int sortedInsertRow(const PlaylistItem& item) const;
    void forgetCurrentEntry();
    void closeEngine();

    PlaylistModel* model_;
    QItemSelectionModel* selection_;
    SortState sort_;
    bool resyncSuspended_ = false;
};

// The one playlist of the run, created on first use.
Playlist& playlistStore();

// The program's names for the list commands on the run's playlist.
inline bool MovePlaylistSelection(int target)
{
    return playlistStore().MovePlaylistSelection(target);
}
inline void RemoveCurrentEntry()
{
    playlistStore().RemoveCurrentEntry();
}

} // namespace sonolux
