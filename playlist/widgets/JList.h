#pragma once

#include <QWidget>

#include <functional>

class QAbstractItemView;
class QListView;
class QMimeData;
class QStackedLayout;
class QTableView;

namespace sonolux {

class Playlist;

// The playlist view of the main window's right pane: a list view (names
// flowing in columns) and a details view (the five columns), both over the
// playlist's model and sharing one selection. The details view is a table
// whose rows are whole entries: a tree view would keep a record of every
// row and lay all of them out again each time rows are added, which for
// 100,000 entries costs megabytes and a noticeable share of opening them.
//
// Gestures: a double click plays the entry; releasing the right button asks
// for the context menu (contextMenuWanted); a header click changes the sort
// key or order; moving the mouse with the left button down and Alt held
// drags the selection to a new place (sorting is turned off first).
class JList : public QWidget
{
    Q_OBJECT
public:
    enum ViewMode
    {
        ListMode = 2,    // mnuView1(2)
        DetailsMode = 3, // mnuView1(3)
    };

    explicit JList(Playlist& playlist, QWidget* parent = nullptr);

    ViewMode viewMode() const { return mode_; }
    void setViewMode(ViewMode mode);

    QAbstractItemView* currentView() const;
    QTableView* detailsView() const { return details_; }
    QListView* listView() const { return list_; }

    // Scrolls the entry into view, makes it the selected entry and focuses the list.
    void showEntry(int position);

    // Starts a reordering drag: sorting off, the drag noted. Returns false
    // when nothing is selected.
    bool beginReorderDrag();
    bool reorderDragInProgress() const { return reorderDrag_; }
    // The row under the pointer while dragging (0-based), -1 when none.
    int dropTargetRow() const { return dropTarget_; }

    // Drops of other lists (the browser's files) with no entry under the
    // pointer go here; returns whether it took them.
    void setForeignDropHandler(std::function<bool(const QMimeData*)> handler);

    // The hint of the status bar's "info" panel for this list.
    QString statusHint() const;
    // The name screen readers give the list, in the current language.
    void relabel();

signals:
    // Right button released over the list; onEntry: an entry lay under the
    // point where the button went down.
    void contextMenuWanted(const QPoint& globalPos, bool onEntry);
    void hintWanted(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDropTarget(int row);
    void runDrag(QAbstractItemView* view);
    bool handleViewportEvent(QAbstractItemView* view, QEvent* event);
    void updateSortIndicator();
    void measureNames(int first, int last, bool restart);

    Playlist& playlist_;
    QStackedLayout* stack_;
    QListView* list_;
    QTableView* details_;
    ViewMode mode_ = DetailsMode;
    QPoint pressPos_;
    bool rightPressOnEntry_ = false;
    bool reorderDrag_ = false;
    int dropTarget_ = -1;
    QString longestName_; // sets the column width of the list view
    std::function<bool(const QMimeData*)> foreignDrop_;
};

} // namespace sonolux
