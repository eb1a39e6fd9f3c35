#pragma once

#include <QMainWindow>
#include <QMap>

class QAction;
class QMenu;
class QSplitter;
class QTabWidget;
class QStackedWidget;

namespace sonolux {

// The main window. It owns the complete menu bar and the pop-up menus, each
// item reachable by its control name ("mnuOpen", "mnuSortBy(2)", ...), and
// the two panes that subsystems fill. An item whose feature is not installed
// stays disabled; a subsystem enables the items it serves when it attaches.
class Sono : public QMainWindow
{
    Q_OBJECT
public:
    explicit Sono(QWidget* parent = nullptr);
    ~Sono() override;

    // A menu item by control name; nullptr when there is none of that name.
    QAction* menuAction(const QString& name) const;
    // A menu (menu bar or pop-up) by control name: "mnuShell", "mnuOptions",
    // "mnuList", "mnuView", "mnuSort", "mnuSelection", "mnuAdd", ...
    QMenu* menu(const QString& name) const;

    // The right pane: the playlist view JList.
    void setPlaylistPane(QWidget* pane);
    // The left pane's first tab ("Ajouter"): the folder browser.
    void setBrowserPane(QWidget* pane);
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
    QAction* addItem(QMenu* menu, const QString& name, int textNumber,
                     const QString& fixedCaption = QString());
    QMenu* addMenu(QMenu* parent, const QString& name, int textNumber,
                   const QString& fixedCaption = QString());

    struct Caption
    {
        int textNumber = 0; // 0: fixed caption
        QString fixed;
    };
    QMap<QString, QAction*> actions_;
    QMap<QString, QMenu*> menus_;
    QMap<QObject*, Caption> captions_;
    QSplitter* splitter_ = nullptr;
    QTabWidget* leftTabs_ = nullptr;
    QStackedWidget* rightPane_ = nullptr;
    QWidget* centre_ = nullptr;
    bool closingDone_ = false;
};

} // namespace sonolux
