/*
 * Hosts a wrapping list view and a five-column table over the playlist's one model and selection,
 * swapped in a stacked layout by view mode. An event filter on both viewports turns presses, moves
 * and drops into the context-menu request, the status hint and Alt-drag reordering, and records a
 * drop-target row that the row delegate paints. Two kinds of drop are told apart: a reordering
 * drag started here carries a private MIME format, and anything else goes to an optional
 * foreign-drop handler. The list view's grid width follows the longest entry name, measured as
 * rows arrive.
 */
#include "playlist/widgets/JList.h"

#include "core/TextTable.h"
#include "playlist/Playlist.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

namespace sonolux {
namespace {

// The format exists only to mark a drag as a reordering started in this widget; its payload is
// always empty.
const QString kReorderMime = QStringLiteral("application/x-sonolux-playlist-reorder");

// Paints the drop target's highlight under the row's own drawing.
class DropTargetDelegate : public QStyledItemDelegate
{
public:
    DropTargetDelegate(const JList* owner, QObject* parent)
        : QStyledItemDelegate(parent), owner_(owner)
    {}

    // The tint is filled before the base paint, so the row's icon and text are drawn over it
    // rather than hidden by it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Reads the row on every paint, so setDropTarget only has to repaint the viewports for the
        // tint to move.
        if (index.row() == owner_->dropTargetRow()) {
            QColor colour = option.palette.highlight().color();
            // Alpha 110 of 255 keeps the row's own drawing readable through the highlight colour.
            colour.setAlpha(110);
            painter->fillRect(option.rect, colour);
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    const JList* owner_;
};

// The details view: rows of one height whatever their number, each a whole
// entry, with the keys of a list rather than of a grid of cells.
class DetailsTable : public QTableView
{
public:
    explicit DetailsTable(QWidget* parent) : QTableView(parent) {}

    // QAbstractItemView's keyboard search matches in the current index's column.
    void keyboardSearch(const QString& search) override
    {
        // Typing finds entries by name, whichever column was clicked last.
        const QModelIndex current = currentIndex();
        // NoUpdate moves only the current index, so the selection is left as it was.
        if (current.isValid() && current.column() != 0)
            selectionModel()->setCurrentIndex(current.siblingAtColumn(0),
                                              QItemSelectionModel::NoUpdate);
        QTableView::keyboardSearch(search);
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        switch (action) {
        case MoveHome:
        case MoveEnd:
            // The first and the last entry, not the row's first and last cell.
            return QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
        case MoveLeft:
        case MoveRight:
            // The arrows scroll sideways instead of moving between cells.
            horizontalScrollBar()->triggerAction(action == MoveLeft
                                                     ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
            // Returning the current index leaves the cursor and the selection unchanged.
            return currentIndex();
        default:
            return QTableView::moveCursor(action, modifiers);
        }
    }
};

// The height of a row showing a 16-pixel picture and a line of text, as
// the item delegate measures it.
int EntryRowHeight(const QAbstractItemView* view)
{
    // The sample text "Xg" has both an ascender and a descender, so the height covers a full line;
    // the style then adds its own item margins.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = QStringLiteral("Xg");
    option.decorationSize = QSize(16, 16);
    option.showDecorationSelected = true;
    return view->style()
        ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view)
        .height();
}

} // namespace

// The order matters: both views are built and added to the stack before setViewMode picks one, and
// the first measureNames runs last, when the grid size is still empty and so is always set.
JList::JList(Playlist& playlist, QWidget* parent)
    : QWidget(parent), playlist_(playlist), stack_(new QStackedLayout(this)),
      list_(new QListView(this)), details_(new DetailsTable(this))
{
    setObjectName(QStringLiteral("JList"));
    stack_->setContentsMargins(0, 0, 0, 0);

    // The list view gets the model while it is shown: hidden, it would still
    // lay out every row again after each insertion.
    list_->setObjectName(QStringLiteral("JListList"));
    list_->setViewMode(QListView::ListMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setLayoutMode(QListView::Batched);
    list_->setBatchSize(2000);
    list_->setIconSize(QSize(16, 16));
    list_->setTextElideMode(Qt::ElideMiddle);
    // Columns as wide as the longest name (within reason), as the
    // platform's list views lay out their list mode.
    connect(playlist.model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { measureNames(first, last, false); });
    connect(playlist.model(), &QAbstractItemModel::modelReset, this,
            [this] { measureNames(0, playlist_.count() - 1, true); });

    details_->setObjectName(QStringLiteral("JListDetails"));
    // The details view keeps the model for its whole life; only the list view is attached and
    // detached.
    details_->setModel(playlist.model());
    // setModel gives a view a new selection model of its own, so the playlist's is set after it to
    // share one selection between both views and the playlist.
    details_->setSelectionModel(playlist.selectionModel());
    details_->setShowGrid(false);
    details_->setWordWrap(false);
    details_->setTabKeyNavigation(false);
    details_->setCornerButtonEnabled(false);
    details_->setSortingEnabled(false);
    details_->setIconSize(QSize(16, 16));
    QHeaderView* rows = details_->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    // Fixed sections of one measured height let the table skip measuring each row's content.
    rows->setDefaultSectionSize(EntryRowHeight(details_));
    QHeaderView* header = details_->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsClickable(true);
    header->setStretchLastSection(true);
    // The end of a folder tells more than its beginning.
    details_->setTextElideMode(Qt::ElideMiddle);
    header->resizeSection(PlaylistModel::NameColumn, 220);
    header->resizeSection(PlaylistModel::FolderColumn, 330);
    header->resizeSection(PlaylistModel::SizeColumn, 80);
    header->resizeSection(PlaylistModel::TypeColumn, 170);
    header->resizeSection(PlaylistModel::DateColumn, 90);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int section) { playlist_.headerClicked(section + 1); });
    connect(&playlist_, &Playlist::sortStateChanged, this, &JList::updateSortIndicator);

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(list_), static_cast<QAbstractItemView*>(details_)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Qt's own drag stays off; runDrag starts reordering drags from the event filter instead.
        view->setDragEnabled(false);
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        view->viewport()->setMouseTracking(true);
        // All mouse and drag handling goes through handleViewportEvent via this filter.
        view->viewport()->installEventFilter(this);
        view->setItemDelegate(new DropTargetDelegate(this, view));
        // Right presses and releases are handled in the filter, which emits contextMenuWanted in
        // place of Qt's menu event.
        view->setContextMenuPolicy(Qt::PreventContextMenu);
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (index.isValid())
                playlist_.playPosition(index.row() + 1);
        });
        stack_->addWidget(view);
    }
    setViewMode(DetailsMode);
    updateSortIndicator();
    measureNames(0, playlist_.count() - 1, true);
}

// first and last are 0-based rows and are clamped to the model, so a reset of an empty list gives
// the range 0 to -1 and measures nothing. The width is the name's advance plus 16 for the icon and
// 20 of padding, held between 120 and 420: a 200-pixel name gives 236, and an empty name gives 36,
// which is raised to 120.
void JList::measureNames(int first, int last, bool restart)
{
    const QString before = longestName_;
    if (restart)
        longestName_.clear();
    const PlaylistModel& model = *playlist_.model();
    for (int row = std::max(first, 0); row <= last && row < model.count(); ++row) {
        if (model.item(row).name.size() > longestName_.size())
            longestName_ = model.item(row).name;
    }
    // Skips relayout when the longest name is unchanged, except on the first call, when no grid
    // size has been set yet.
    if (longestName_ == before && !list_->gridSize().isEmpty())
        return;
    const QFontMetrics metrics(list_->font());
    const int width = std::clamp(metrics.horizontalAdvance(longestName_) + 16 + 20, 120, 420);
    list_->setGridSize(QSize(width, std::max(metrics.height(), 16) + 4));
}

void JList::setViewMode(ViewMode mode)
{
    mode_ = mode;
    // The model is attached only when switching to list mode, and detached on leaving it, so a
    // hidden list view does no layout work on insertions.
    if (mode == ListMode && list_->model() != playlist_.model()) {
        list_->setModel(playlist_.model());
        // Needed after setModel for the same reason as in the details view: setModel replaces the
        // selection model.
        list_->setSelectionModel(playlist_.selectionModel());
    } else if (mode != ListMode && list_->model()) {
        list_->setModel(nullptr);
    }
    stack_->setCurrentWidget(mode == ListMode ? static_cast<QWidget*>(list_) : details_);
}

QAbstractItemView* JList::currentView() const
{
    return mode_ == ListMode ? static_cast<QAbstractItemView*>(list_) : details_;
}

void JList::showEntry(int position)
{
    // Positions outside 1 to count are ignored.
    if (position < 1 || position > playlist_.count())
        return;
    QAbstractItemView* view = currentView();
    const QModelIndex index = playlist_.model()->index(position - 1, 0);
    view->scrollTo(index);
    // The view is scrolled first and the entry selected after, through the playlist so both views
    // follow.
    playlist_.selectOnly(position);
    view->setFocus();
}

void JList::updateSortIndicator()
{
    QHeaderView* header = details_->horizontalHeader();
    const SortState& sort = playlist_.sortState();
    header->setSortIndicatorShown(sort.sorted);
    header->setSortIndicator(sort.key, sort.order == SortState::Descending ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder);
}

void JList::relabel()
{
    // The hint's first words: what the list holds.
    const QString name =
        LoadText(Text::HintListContents).section(QStringLiteral(" - "), 0, 0).trimmed();
    list_->setAccessibleName(name);
    details_->setAccessibleName(name);
}

QString JList::statusHint() const
{
    // The count is appended straight after the hint text, with no separator added here.
    return LoadText(Text::HintListContents) + QString::number(playlist_.count());
}

void JList::setForeignDropHandler(std::function<bool(const QMimeData*)> handler)
{
    foreignDrop_ = std::move(handler);
}

bool JList::beginReorderDrag()
{
    // With nothing selected no drag starts and the caller does nothing.
    if (playlist_.selectedPositions().empty())
        return false;
    // Sorting is turned off before the drag so the entries are moved within the list's present
    // order.
    if (playlist_.sortState().sorted)
        playlist_.toggleSortNot();
    reorderDrag_ = true;
    return true;
}

void JList::setDropTarget(int row)
{
    // Skipping an unchanged row avoids repainting both viewports on every drag move.
    if (row == dropTarget_)
        return;
    dropTarget_ = row;
    list_->viewport()->update();
    details_->viewport()->update();
}

void JList::runDrag(QAbstractItemView* view)
{
    if (!beginReorderDrag())
        return;
    auto* drag = new QDrag(view);
    auto* data = new QMimeData;
    data->setData(kReorderMime, QByteArray());
    drag->setMimeData(data);
    // exec blocks until the drag ends, dropped or cancelled, so the cleanup after it always runs,
    // including when no drop event cleared the state.
    drag->exec(Qt::MoveAction);
    setDropTarget(-1);
    reorderDrag_ = false;
}

bool JList::eventFilter(QObject* watched, QEvent* event)
{
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(list_), static_cast<QAbstractItemView*>(details_)}) {
        if (watched == view->viewport())
            return handleViewportEvent(view, event);
    }
    return QWidget::eventFilter(watched, event);
}

bool JList::handleViewportEvent(QAbstractItemView* view, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Kept for every press, so a later move can measure its distance from it.
        pressPos_ = mouse->position().toPoint();
        const QModelIndex under = view->indexAt(pressPos_);
        if (mouse->button() == Qt::RightButton) {
            rightPressOnEntry_ = under.isValid();
            // The context menu works on the selection: a right press on an
            // entry outside it selects that entry, like the platform's lists.
            if (under.isValid() &&
                !playlist_.selectionModel()->isRowSelected(under.row(), QModelIndex()))
                playlist_.selectOnly(under.row() + 1);
            // The right press is consumed, so the view does not change the selection itself.
            return true;
        }
        // Alt + press on the selection keeps it whole for the drag to come.
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::AltModifier) &&
            under.isValid() &&
            playlist_.selectionModel()->isRowSelected(under.row(), QModelIndex()))
            return true;
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            emit contextMenuWanted(mouse->globalPosition().toPoint(), rightPressOnEntry_);
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Emitted on every move over either viewport, not only while dragging.
        emit hintWanted(statusHint());
        // The reorderDrag_ check keeps moves during a drag that is already running from starting a
        // nested one.
        if ((mouse->buttons() & Qt::LeftButton) && (mouse->modifiers() & Qt::AltModifier) &&
            !reorderDrag_ &&
            (mouse->position().toPoint() - pressPos_).manhattanLength() >=
                QApplication::startDragDistance()) {
            runDrag(view);
            return true;
        }
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const bool ours = reorderDrag_ && drag->mimeData()->hasFormat(kReorderMime);
        // With neither a drag of ours nor a handler, the drop is refused at once.
        if (!ours && !foreignDrop_) {
            drag->ignore();
            return true;
        }
        const QPoint pos = drag->position().toPoint();
        const QModelIndex target = view->indexAt(pos);
        // The browser's files show the entry they would land on, as a
        // reordering drag does; files from the file manager go anywhere.
        if (ours || !drag->mimeData()->hasUrls())
            setDropTarget(target.isValid() ? target.row() : -1);
        if (ours) {
            if (target.isValid()) {
                // In list view the entry two places before the target shows, in details view the
                // target.
                const int row = view == list_ ? std::max(0, target.row() - 2) : target.row();
                view->scrollTo(playlist_.model()->index(row, 0));
            }
        }
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        setDropTarget(-1);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QModelIndex target = view->indexAt(drop->position().toPoint());
        const bool ours = reorderDrag_ && drop->mimeData()->hasFormat(kReorderMime);
        // A reordering dropped between rows or past the end has no target row, so it is ignored.
        if (ours && target.isValid()) {
            // The target's 1-based position is where the selection is moved to.
            playlist_.MovePlaylistSelection(target.row() + 1);
            drop->acceptProposedAction();
        } else if (!ours && (!target.isValid() || drop->mimeData()->hasUrls()) && foreignDrop_ &&
                   foreignDrop_(drop->mimeData())) {
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        setDropTarget(-1);
        // Cleared here as well as after exec in runDrag, so the state is reset whichever path ends
        // the drag.
        reorderDrag_ = false;
        return true;
    }
    default:
        return false;
    }
}

} // namespace sonolux
