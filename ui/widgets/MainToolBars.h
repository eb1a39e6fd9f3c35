#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QToolBar;

namespace sonolux {

class Sono;

// The buttons of the main window's two top tool bars, tbrLeft and tbrRight.
// A button that runs a menu item follows that item's enabled state; one
// that pops up a menu is enabled while the menu offers something. So a
// feature not installed yet leaves its button visible but greyed.
class MainToolBars : public QObject
{
    Q_OBJECT
public:
    explicit MainToolBars(Sono& sono);

    // The button with this picture key ("open", "quit"...); null when none.
    QAction* button(const QString& key) const;
    // Tips and accessible names in the current language.
    void relabel();

private:
    struct Button;
    QAction* add(QToolBar* bar, const char* key, int tip);
    QAction* mirror(QToolBar* bar, const char* key, int tip, QAction* target);
    QAction* popup(QToolBar* bar, const char* key, int tip, QMenu* menu, bool needsCurrentFile);

    Sono& sono_;
};

// True when the menu, or one of its sub-menus, has an enabled item.
bool MenuOffersSomething(const QMenu* menu);
// Pops a menu up centred under the mouse pointer.
void PopupAtPointer(QMenu* menu);

} // namespace sonolux
