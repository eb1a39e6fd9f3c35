#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QStackedWidget;
class QToolBar;
class QTreeView;

namespace sonolux {

class FolderBrowser;

// The browser pane of the tab "Ajouter": the volume list Drive1, the
// shortcut drop-down Combo1, the path box LstBrowse with its history, the
// label LblBrowse, the tool bar tbrFolder and the list ListView1 (list and
// details views over one model and one selection).
//
// Gestures of the list: releasing the left button over a folder row enters
// it; a double click on a file row adds the selection; dragging file rows
// carries them to the playlist; releasing the right button asks for the
// context menu (contextMenuWanted); F5 lists the folder again.
class BrowserPane : public QWidget
{
    Q_OBJECT
public:
    enum ViewMode
    {
        ListMode = 2,
        DetailsMode = 3
    };

    explicit BrowserPane(FolderBrowser& browser, QWidget* parent = nullptr);

    FolderBrowser& browser() { return browser_; }
    QComboBox* driveList() const { return drive1_; }
    QComboBox* shortcutList() const { return combo1_; }
    QComboBox* pathBox() const { return lstBrowse_; }
    QLabel* folderLabel() const { return lblBrowse_; }
    QToolBar* toolBar() const { return tbrFolder_; }
    QTreeView* detailsView() const { return details_; }
    QListView* listView() const { return list_; }
    QAbstractItemView* currentView() const;

    void setViewMode(ViewMode mode);
    ViewMode viewMode() const { return mode_; }

    // The volumes: the home folder, every mounted volume that holds files,
    // the audio CD's track folder when a disc is present.
    void fillDriveList();
    // Shortcut names, then "media" and "winmedia".
    void fillShortcutList();
    // Chooses the volume at index (message 320 when it is not available).
    void chooseDrive(int index);
    void chooseShortcut(int index);
    // Enter in the path box.
    void pathBoxEntered();

    std::vector<int> selectedRows() const;
    // The row under the point where the right button went down; -1: none.
    int contextRow() const { return contextRow_; }
    // Finds a row whose name begins with text (case ignored); -1 when none.
    int findRow(const QString& text) const;
    void showRow(int row);
    void relabel();

    // The menus the tool bar's first two buttons pop up.
    void setToolMenus(QMenu* view, QMenu* sort);

signals:
    void addSelectionWanted();
    void addAllWanted();
    void findWanted();
    void contextMenuWanted(const QPoint& globalPos);
    void hintWanted(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void folderShown(const QString& folder);
    bool handleViewport(QAbstractItemView* view, QEvent* event);
    void startDrag(QAbstractItemView* view);

    FolderBrowser& browser_;
    QComboBox* drive1_;
    QComboBox* combo1_;
    QStringList combo2_; // the shortcuts' folders, parallel to combo1_
    QComboBox* lstBrowse_;
    QLabel* lblBrowse_;
    QToolBar* tbrFolder_;
    QWidget* barParent3_;
    QStackedWidget* stack_;
    QTreeView* details_;
    QListView* list_;
    ViewMode mode_ = DetailsMode;
    QMenu* viewMenu_ = nullptr;
    QMenu* sortMenu_ = nullptr;
    QPoint pressPos_;
    int pressRow_ = -1;
    int contextRow_ = -1;
    QStringList driveRoots_;
    QStringList lastFolderOnDrive_;
};

} // namespace sonolux
