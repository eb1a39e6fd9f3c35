#pragma once

#include "ui/MainActions.h"

#include <QMainWindow>
#include <QMap>

#include <array>

class QAction;
class QMenu;
class QSplitter;
class QTabWidget;
class QStackedWidget;

namespace sonolux {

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
    // The display panel above the panes: time digits, title, sliders, transport.
    void setDisplayPanel(QWidget* panel);
    QTabWidget* leftTabs() const;
    QSplitter* splitter() const;

    // Sets every caption the text table gives this window, in the current language.
    void relabel();

    // The width of the left pane in pixels.
    int leftPaneWidth() const;
    void setLeftPaneWidth(int pixels);

signals:
    // After the language changed and the window relabelled itself.
    void languageChanged();
    // At the start of the closing sequence, before devices are closed.
    void closing();
    // At its end: everything that survives the run is stored.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildPanes();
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
    QSplitter* splitter_ = nullptr;
    QTabWidget* leftTabs_ = nullptr;
    QStackedWidget* rightPane_ = nullptr;
    QWidget* centre_ = nullptr;
    bool closingDone_ = false;
};

} // namespace sonolux
