/*
 * Builds the browser pane's widgets and turns their input into calls on a shared FolderBrowser,
 * whose model both views display. A details tree and a wrapping list share that model and one
 * selection model, stacked so that only the current mode's view shows. Selection, find and drag
 * all read the details view's selection model, which is also the list's. Mouse gestures on both
 * viewports and focus changes are caught in eventFilter. Folder changes come back from the browser
 * through folderShown, which refreshes the path box, the label and the volume list, and the
 * browser follows folder changes only while the pane is visible.
 */
#include "browser/widgets/BrowserPane.h"

#include "browser/FolderBrowser.h"
#include "browser/MountedVolumes.h"
#include "browser/ShortcutFolders.h"
#include "browser/widgets/VolumeList.h"
#include "core/TextTable.h"
#include "platform/Folders.h"
#include "platform/PathHelpers.h"
#include "playlist/widgets/PlaylistDialogs.h"
#include "resources/SkinArt.h"
#include "ui/widgets/ToolBand.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace sonolux {
namespace {

// Example: "/home/a" becomes "/home/a/", and "/home/a/" is returned as it is.
QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The list and the volume list show where the keyboard is: their own
// background while they have the focus, the buttons' colour otherwise.
void showFocus(QWidget* widget, bool focused)
{
    QPalette palette = widget->palette();
    const QPalette standard = QApplication::palette(widget);
    palette.setColor(QPalette::Base,
                     focused ? standard.color(QPalette::Base) : standard.color(QPalette::Button));
    widget->setPalette(palette);
}

} // namespace

// Every child is created before any is connected, and the lists are filled last because
// fillDriveList, fillShortcutList and relabel touch widgets made above. The browser reference must
// outlive the pane.
BrowserPane::BrowserPane(FolderBrowser& browser, QWidget* parent)
    : QWidget(parent), browser_(browser)
{
    setObjectName(QStringLiteral("picBrowserPane"));
    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(false);
    lstBrowse_ = new QComboBox(this);
    lstBrowse_->setObjectName(QStringLiteral("LstBrowse"));
    lstBrowse_->setEditable(true);
    lstBrowse_->setInsertPolicy(QComboBox::NoInsert);
    // The combo box inserts no more than 21 items, so folderShown's history refill stops at 21
    // entries.
    lstBrowse_->setMaxCount(21);
    lblBrowse_ = new QLabel(this);
    lblBrowse_->setObjectName(QStringLiteral("LblBrowse"));
    lblBrowse_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The tool bar sits centred in its band at the bottom of the pane.
    barParent3_ = new ToolBand(QStringLiteral("BarParent3"), this);
    tbrFolder_ = new QToolBar(barParent3_);
    tbrFolder_->setObjectName(QStringLiteral("tbrFolder"));
    tbrFolder_->setIconSize(QSize(16, 16));
    tbrFolder_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The order of these five actions is relied on by the index-based connections below, by
    // relabel's tips and by InstallBrowser's use of indexes 3 and 4.
    for (const char* key : {"view", "sort", "find", "addsel", "addall"}) {
        QAction* action =
            tbrFolder_->addAction(SkinArt::toolbarIcon(QString::fromLatin1(key)), QString());
        action->setObjectName(QLatin1String(key));
    }
    auto* band = new QHBoxLayout(barParent3_);
    band->setContentsMargins(0, 2, 0, 0);
    band->addStretch(1);
    band->addWidget(tbrFolder_);
    band->addStretch(1);
    QStyle* style = QApplication::style();
    const QList<QAction*> actions = tbrFolder_->actions();
    // The menus are null until setToolMenus has been called; until then the first two buttons do
    // nothing.
    connect(actions.at(0), &QAction::triggered, this, [this] {
        if (viewMenu_)
            viewMenu_->popup(QCursor::pos());
    });
    connect(actions.at(1), &QAction::triggered, this, [this] {
        if (sortMenu_)
            sortMenu_->popup(QCursor::pos());
    });
    connect(actions.at(2), &QAction::triggered, this, &BrowserPane::findWanted);
    connect(actions.at(3), &QAction::triggered, this, &BrowserPane::addSelectionWanted);
    connect(actions.at(4), &QAction::triggered, this, &BrowserPane::addAllWanted);

    // Gives the model the icons for the parent-folder row and for folder rows.
    browser_.model()->setFolderIcons(style->standardIcon(QStyle::SP_FileDialogToParent),
                                     style->standardIcon(QStyle::SP_DirIcon));
    details_ = new QTreeView(this);
    details_->setObjectName(QStringLiteral("ListView1"));
    details_->setModel(browser_.model());
    details_->setRootIsDecorated(false);
    details_->setUniformRowHeights(true);
    details_->setItemsExpandable(false);
    details_->setAllColumnsShowFocus(true);
    details_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    details_->setSelectionBehavior(QAbstractItemView::SelectRows);
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    details_->header()->setSectionsClickable(true);
    details_->header()->setStretchLastSection(false);
    // Starting widths of the four columns: name, size, type and date, in kSortColumns' order.
    details_->header()->resizeSection(0, 150);
    details_->header()->resizeSection(1, 70);
    details_->header()->resizeSection(2, 100);
    details_->header()->resizeSection(3, 80);
    // A header click sorts through the browser, so the order comes from the model and not from the
    // view's own sorting.
    connect(details_->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { browser_.sortByColumn(column); });

    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("ListView1List"));
    list_->setModel(browser_.model());
    // Sharing the selection model keeps the selection across view switches and lets selectedRows
    // and showRow, which use details_, also serve the list view.
    list_->setSelectionModel(details_->selectionModel());
    list_->setViewMode(QListView::ListMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(list_)}) {
        // The viewport is filtered for mouse events and the view itself for focus and F5.
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        // Mouse tracking delivers MouseMove without a pressed button, so the hint shows on hover.
        view->viewport()->setMouseTracking(true);
        view->setDragEnabled(false); // our own drag, which knows the browser's rows
    }
    stack_ = new QStackedWidget(this);
    stack_->addWidget(list_);
    stack_->addWidget(details_);
    // Starts in the details view, matching mode_'s default of DetailsMode.
    stack_->setCurrentWidget(details_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->addWidget(drive1_, 1);
    top->addWidget(combo1_, 1);
    column->addLayout(top);
    column->addWidget(lstBrowse_);
    column->addWidget(lblBrowse_);
    column->addWidget(stack_, 1);
    column->addWidget(barParent3_);

    connect(drive1_, &QComboBox::activated, this, &BrowserPane::chooseDrive);
    connect(combo1_, &QComboBox::activated, this, &BrowserPane::chooseShortcut);
    connect(lstBrowse_, &QComboBox::activated, this,
            [this](int index) { browser_.BrowseFolder(withSlash(lstBrowse_->itemText(index))); });
    // The combo box holds the focus and hands its keys to the line edit
    // directly, past any filter on it: Enter (either key) is heard as the
    // line edit's own signal.
    connect(lstBrowse_->lineEdit(), &QLineEdit::returnPressed, this, &BrowserPane::pathBoxEntered);
    // Drive1 is filtered only for its focus colour.
    drive1_->installEventFilter(this);
    for (QWidget* widget : {static_cast<QWidget*>(details_), static_cast<QWidget*>(list_),
                            static_cast<QWidget*>(drive1_)})
        showFocus(widget, false);
    connect(&browser_, &FolderBrowser::folderShown, this, &BrowserPane::folderShown);

    fillDriveList();
    fillShortcutList();
    relabel();
}

// Any mode other than ListMode shows the details view.
QAbstractItemView* BrowserPane::currentView() const
{
    return mode_ == ListMode ? static_cast<QAbstractItemView*>(list_)
                             : static_cast<QAbstractItemView*>(details_);
}

void BrowserPane::setViewMode(ViewMode mode)
{
    mode_ = mode;
    stack_->setCurrentWidget(currentView());
}

void BrowserPane::setToolMenus(QMenu* view, QMenu* sort)
{
    viewMenu_ = view;
    sortMenu_ = sort;
}

// Reloads every text so that a language change shows. The label's accessible name is copied from
// its text at the time of the call.
void BrowserPane::relabel()
{
    const int tips[] = {Text::DisplayType, Text::SortOrder, Text::FindFile,
                        Text::AddSelectionToList, Text::AddAllToList};
    const QList<QAction*> actions = tbrFolder_->actions();
    // Stops early if the tool bar has fewer than five actions.
    for (int i = 0; i < 5 && i < actions.size(); ++i) {
        actions.at(i)->setToolTip(LoadText(tips[i]));
        actions.at(i)->setText(LoadText(tips[i]));
    }
    drive1_->setAccessibleName(QStringLiteral("Drive1"));
    combo1_->setAccessibleName(QStringLiteral("Combo1"));
    lstBrowse_->setAccessibleName(LoadText(Text::Add));
    lstBrowse_->lineEdit()->setAccessibleName(LoadText(Text::Add));
    lblBrowse_->setAccessibleName(lblBrowse_->text());
    details_->setAccessibleName(LoadText(Text::Add));
    list_->setAccessibleName(LoadText(Text::Add));
    browser_.model()->relabel();
}

// lastFolderOnDrive_ is reset to one empty entry per root, so the two lists keep the same length
// and folders remembered before a refill are forgotten.
void BrowserPane::fillDriveList()
{
    driveRoots_ = FillVolumeList(drive1_);
    lastFolderOnDrive_ = QStringList(driveRoots_.size(), QString());
}

// combo2_ stays parallel to combo1_. paths.value(i) gives an empty string when there are fewer
// paths than names, so a name without a path still has an entry.
void BrowserPane::fillShortcutList()
{
    combo1_->clear();
    combo2_.clear();
    const ShortcutFolders& shortcuts = shortcutFolders();
    for (int i = 0; i < shortcuts.names.size(); ++i) {
        combo1_->addItem(shortcuts.names.at(i));
        combo2_.append(shortcuts.paths.value(i));
    }
    combo1_->addItem(QStringLiteral("media"));
    combo2_.append(ProgramFolder() + QStringLiteral("media"));
    combo1_->addItem(QStringLiteral("winmedia"));
    combo2_.append(WindowsMediaFolder());
}

// Out-of-range indexes are ignored. An unavailable volume empties the listing and shows a warning.
// Otherwise the pane returns to the last folder shown on that volume, or falls back to its root
// when nothing is remembered or BrowseFolder returns false.
void BrowserPane::chooseDrive(int index)
{
    if (index < 0 || index >= driveRoots_.size())
        return;
    const QString root = driveRoots_.at(index);
    if (!VolumeReady(root)) {
        browser_.model()->setRows({});
        playlistDialogs().message(this, QMessageBox::Warning,
                                  QApplication::applicationDisplayName(),
                                  LoadText(Text::DriveNotAvailable));
        return;
    }
    const QString last = lastFolderOnDrive_.value(index);
    if (last.isEmpty() || !browser_.BrowseFolder(last))
        browser_.BrowseFolder(root);
}

// The path box shows the shortcut's folder before browsing to it.
void BrowserPane::chooseShortcut(int index)
{
    if (index < 0 || index >= combo2_.size())
        return;
    const QString path = combo2_.at(index);
    lstBrowse_->setEditText(path);
    browser_.BrowseFolder(path);
}

// When the typed path is refused, the box shows the current folder again.
void BrowserPane::pathBoxEntered()
{
    if (!browser_.pathEntered(lstBrowse_->currentText()))
        lstBrowse_->setEditText(browser_.currentFolder());
}

// The signal blockers keep the refill of the path box and the move of the drive selection from
// emitting the combo boxes' signals.
void BrowserPane::folderShown(const QString& folder)
{
    lblBrowse_->setText(folder);
    lblBrowse_->setToolTip(folder);
    {
        const QSignalBlocker block(lstBrowse_);
        lstBrowse_->clear();
        lstBrowse_->addItems(browser_.history().entries());
        lstBrowse_->setEditText(folder);
    }
    // The volume list follows: the longest root that holds the folder.
    int best = -1;
    // Example: with roots "/" and "/media/usb/", the folder "/media/usb/music" starts with both,
    // and the longer "/media/usb/" wins. That volume is selected and remembers this folder.
    for (int i = 0; i < driveRoots_.size(); ++i)
        if (folder.startsWith(driveRoots_.at(i)) &&
            (best < 0 || driveRoots_.at(i).size() > driveRoots_.at(best).size()))
            best = i;
    if (best >= 0) {
        const QSignalBlocker block(drive1_);
        drive1_->setCurrentIndex(best);
        lastFolderOnDrive_[best] = folder;
    }
}

// Sorted ascending, whatever order the rows were selected in.
std::vector<int> BrowserPane::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : details_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Linear scan that returns the first match.
int BrowserPane::findRow(const QString& text) const
{
    const BrowserModel* model = browser_.model();
    // The parent-folder row (kind Up) never matches.
    for (int row = 0; row < model->count(); ++row)
        if (model->row(row).kind != BrowserModel::Kind::Up &&
            model->row(row).name.startsWith(text, Qt::CaseInsensitive))
            return row;
    return -1;
}

// Clears the selection, makes the whole row current and selected, then scrolls the visible view to
// it and gives that view the focus.
void BrowserPane::showRow(int row)
{
    const QModelIndex index = browser_.model()->index(row, 0);
    details_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
    currentView()->setFocus();
}

// Only file rows in the selection are dragged; with none, no drag starts. The paths travel
// newline-joined as UTF-8 under the model's own mime type, and exec blocks until the drop ends.
void BrowserPane::startDrag(QAbstractItemView* view)
{
    const QStringList paths = browser_.filePaths(selectedRows());
    if (paths.isEmpty())
        return;
    auto* drag = new QDrag(view);
    auto* data = new QMimeData;
    data->setData(BrowserModel::kDragMime, paths.join(QLatin1Char('\n')).toUtf8());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

// A press records its position and row, and a right press also sets contextRow_. The press still
// reaches the view so it can select. A release acts on the row recorded at the press, not on the
// row under the release.
bool BrowserPane::handleViewport(QAbstractItemView* view, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        pressPos_ = mouse->position().toPoint();
        const QModelIndex index = view->indexAt(pressPos_);
        // -1 when the press hit empty space below the rows.
        pressRow_ = index.isValid() ? index.row() : -1;
        if (mouse->button() == Qt::RightButton)
            contextRow_ = pressRow_;
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            emit contextMenuWanted(mouse->globalPosition().toPoint());
            // The right release is consumed, so the view sees no matching release.
            return true;
        }
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier &&
            browser_.isFolderRow(pressRow_)) {
            const int row = pressRow_;
            // Cleared before entering, so a later event can't act on a row of the old listing.
            pressRow_ = -1;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            browser_.enterRow(row);
            QApplication::restoreOverrideCursor();
            view->setFocus();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view->indexAt(mouse->position().toPoint());
        // A double click on a folder or on empty space is passed on.
        if (index.isValid() && browser_.isFileRow(index.row())) {
            emit addSelectionWanted();
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The hint is sent on every move, pressed or not.
        emit hintWanted(LoadText(Text::HintFilesToAdd));
        // A drag starts when the left button is held after a press on a file row and the pointer
        // has moved at least the start distance in Manhattan length. Example: with a distance of
        // 10, a press at (10,10) and a move to (16,14) give 6+4=10, so the drag starts.
        if ((mouse->buttons() & Qt::LeftButton) && browser_.isFileRow(pressRow_) &&
            (mouse->position().toPoint() - pressPos_).manhattanLength() >=
                QApplication::startDragDistance()) {
            // Cleared so that further moves during the same press start no second drag.
            pressRow_ = -1;
            startDrag(view);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Focus changes recolour the three filtered widgets and are passed on so those widgets still take
// the focus. Viewport events are consumed or passed according to handleViewport. F5 on either view
// relists the current folder.
bool BrowserPane::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        (watched == details_ || watched == list_ || watched == drive1_)) {
        showFocus(static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
        return false;
    }
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(list_)}) {
        if (watched == view->viewport())
            return handleViewport(view, event);
        if (watched == view && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
            browser_.refresh();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BrowserPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The browser follows folder changes only while the pane is shown.
    browser_.setFollowChanges(true);
}

void BrowserPane::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    browser_.setFollowChanges(false);
}

} // namespace sonolux
