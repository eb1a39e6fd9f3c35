#pragma once

#include "ui/MainActions.h"

#include <QMainWindow>
#include <QMap>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace sonolux {

class CommandBand;
class MainToolBars;
class SplitArea;
class ToolBand;

// The left pane's tabs.
enum class LeftTab
{
    Browser = 0,
    Lyrics = 1,
    Properties = 2
};

// The main window. It owns the complete menu bar and the pop-up menus, each
// item reachable by its MainAction, and the panes that subsystems fill. An
// item stays disabled until the subsystem that serves it enables it when it
// installs itself.
//
// Below the menu bar it has four bands: the tool-bar band BarParent1 with
// tbrLeft and tbrRight, the split area (the left pane's tabs and the
// playlist), the control band FCommand with the panel FCommand1 (the
// display and the VU meter box) and the status bar.
class Sono : public QMainWindow
{
    Q_OBJECT
public:
    explicit Sono(QWidget* parent = nullptr);
    ~Sono() override;

    QAction* action(MainAction item) const;
    // A menu of the menu bar, a sub-menu or a pop-up menu.
    QMenu* menu(MainMenu item) const;

    // The right pane: the playlist view JList.
    void setPlaylistPane(QWidget* pane);
    // The left pane's first tab ("Ajouter"): the folder browser.
    void setBrowserPane(QWidget* pane);
    // Puts pane into a tab of the left pane and offers the tab.
    void setTabPane(LeftTab tab, QWidget* pane);
    // The display picLCD in the control panel: time digits, title, sliders, transport.
    void setDisplayPanel(QWidget* panel);
    // The VU meter, placed in the VU box beside the display.
    void setVuMeterPane(QWidget* pane);
    // A small picture on the VU box, at `at` in the box's pixels.
    void addVuBoxPicture(QWidget* picture, const QPoint& at);
    QWidget* vuMeterBox() const;
    QTabWidget* leftTabs() const;
    SplitArea* splitArea() const { return picSplitter_; }
    ToolBand* topBand() const { return barParent1_; }
    CommandBand* commandBand() const { return fCommand_; }
    // FCommand1: the control panel, which the mini view keeps.
    QWidget* controlPanel() const;
    QToolBar* leftToolBar() const { return tbrLeft_; }
    QToolBar* rightToolBar() const { return tbrRight_; }
    MainToolBars* toolBars() const { return toolBars_; }

    // Lays the bands out for the window's size; also after ShowStatus or
    // ShowTrans changed.
    void layoutMainWindow();
    // Folds the window down to the control panel, or unfolds it.
    void toggleFold();

    // The status bar's hint line; written only when the text differs.
    void setHint(const QString& text);
    QString hint() const;

    // A size at which every column of the playlist shows, within `available`.
    QSize firstStartSize(const QSize& available) const;

    // Sets every caption the text table gives this window, in the current language.
    void relabel();

    // Closing with nobody to ask (a termination signal, the session ending):
    // windows holding unsaved work keep it in a recovery file instead of
    // asking, and nothing stops the end.
    void closeUnattended();
    // The closing sequence has run: everything that survives the run is stored.
    bool hasClosed() const { return closingDone_; }

    // The width of the left pane in pixels.
    int leftPaneWidth() const;
    void setLeftPaneWidth(int pixels);

signals:
    // The bands were laid out: the window's shape follows.
    void laidOut();
    // The "about" panel of the status bar was clicked.
    void aboutWanted();
    // After the language changed and the window relabelled itself.
    void languageChanged();
    // At the start of the closing sequence, before devices are closed.
    void closing();
    // At its end: everything that survives the run is stored.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildPanes();
    void buildStatusBar();
    void setMenuPictures();
    void orderFocus();
    void showDateAndTime();
    bool releaseWindowsWithWork();
    QAction* addItem(QMenu* menu, MainAction id, const char* name, int textNumber,
                     const QString& fixedCaption = QString());
    QAction* addSeparator(QMenu* menu, MainAction id, const char* name);
    QMenu* addMenu(QMenu* parent, MainMenu id, const char* name, int textNumber,
                   const QString& fixedCaption = QString());

    struct Caption
    {
        int textNumber = 0; // 0: fixed caption
        QString fixed;
    };
    std::array<QAction*, static_cast<std::size_t>(MainAction::Count)> actions_{};
    std::array<QMenu*, static_cast<std::size_t>(MainMenu::Count)> menus_{};
    QMap<QObject*, Caption> captions_;
    QTabWidget* leftTabs_ = nullptr;
    QStackedWidget* rightPane_ = nullptr;
    QWidget* centre_ = nullptr;
    ToolBand* barParent1_ = nullptr;
    QToolBar* tbrLeft_ = nullptr;
    QToolBar* tbrRight_ = nullptr;
    SplitArea* picSplitter_ = nullptr;
    CommandBand* fCommand_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* time_ = nullptr;
    QToolButton* about_ = nullptr;
    QTimer* clock_ = nullptr;
    MainToolBars* toolBars_ = nullptr;
    bool closingDone_ = false;
    bool unattended_ = false;
    bool releasing_ = false; // a window with unsaved work is being closed
};

} // namespace sonolux
