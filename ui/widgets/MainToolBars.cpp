/*
 * Fills the main window's two toolbars with buttons that stand in for actions and menus owned by
 * Sono. A mirror button copies its target's enabled state and triggers it. A popup button opens a
 * menu at the pointer and is enabled only while something visible and enabled exists somewhere in
 * that menu tree. Each button keeps a tip number, or for karaoke a fixed tip text, as a property;
 * relabel() turns it into the button's text, tooltip and accessible name. Buttons are named
 * "<toolbar>.<key>" so that button() can find them by key.
 */
#include "ui/widgets/MainToolBars.h"

#include "core/TextTable.h"
#include "playlist/Playlist.h"
#include "resources/SkinArt.h"
#include "ui/Sono.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace sonolux {
namespace {

// Property names read by relabel(); a tip number of 0 makes it use the tipText property instead.
const char* kTipNumber = "tipNumber";
const char* kTipText = "tipText";

bool currentFileOpen()
{
    return !playlistStore().CurrentPath.isEmpty();
}

} // namespace

bool MenuOffersSomething(const QMenu* menu)
{
    // With no menu there is nothing to offer. Separators and hidden items are skipped, and a
    // submenu counts only if something inside it does, so a menu holding only separators or
    // disabled items offers nothing.
    if (!menu)
        return false;
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        if (item->menu() ? MenuOffersSomething(item->menu()) : item->isEnabled())
            return true;
    }
    return false;
}

void PopupAtPointer(QMenu* menu)
{
    const QPoint pointer = QCursor::pos();
    // The menu's top edge sits at the pointer, centred across it: a 200-pixel-wide menu with the
    // pointer at x 500 opens at x 400.
    menu->popup(pointer - QPoint(menu->sizeHint().width() / 2, 0));
}

MainToolBars::MainToolBars(Sono& sono) : QObject(&sono), sono_(sono)
{
    using A = MainAction;
    using M = MainMenu;
    QToolBar* left = sono.leftToolBar();
    mirror(left, "new", 437, sono.action(A::NewList));
    mirror(left, "open", 438, sono.action(A::OpenList));
    mirror(left, "save", 439, sono.action(A::SaveList));
    left->addSeparator();
    mirror(left, "scan", 440, sono.action(A::ScanFromFolder));
    mirror(left, "mixer", 75, sono.action(A::Mixer));
    popup(left, "multimedia", 441, sono.menu(M::MediaProperties), false);
    popup(left, "progext", 442, sono.menu(M::ExternalPrograms), false);
    left->addSeparator();
    popup(left, "copy", 443, sono.menu(M::Copy), true);
    popup(left, "move", 444, sono.menu(M::Move), true);
    mirror(left, "rename", 445, sono.action(A::RenameCurrentFile));
    mirror(left, "delete", 446, sono.action(A::TrashCurrentFile));
    mirror(left, "remove", 447, sono.action(A::RemoveCurrentEntry));
    left->addSeparator();
    // Tip number 0, so relabel() uses the fixed text set on the next line.
    QAction* karaoke = mirror(left, "karaoke", 0, sono.action(A::Karaoke));
    karaoke->setProperty(kTipText, QStringLiteral("Karaoke Player"));

    QToolBar* right = sono.rightToolBar();
    popup(right, "view", 451, sono.menu(M::ListView), false);
    popup(right, "sort", 452, sono.menu(M::ListSort), false);
    mirror(right, "find", 453, sono.action(A::ListFind));
    right->addSeparator();
    popup(right, "prefs", 219, sono.menu(M::Setup), false);
    mirror(right, "info", 448, sono.action(A::About));
    mirror(right, "help", 449, sono.action(A::HelpContents));
    mirror(right, "quit", 450, sono.action(A::Quit));

    for (QToolBar* bar : {left, right}) {
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        for (QAction* action : bar->actions()) {
            // Each tool button takes its action's object name, so the widgets can be found by the
            // same names as the actions.
            if (QWidget* widget = bar->widgetForAction(action))
                widget->setObjectName(action->objectName());
        }
    }
    relabel();
}

QAction* MainToolBars::add(QToolBar* bar, const char* key, int tip)
{
    QAction* action = bar->addAction(SkinArt::toolbarIcon(QString::fromLatin1(key)), QString());
    action->setObjectName(QStringLiteral("%1.%2").arg(bar->objectName(), QLatin1String(key)));
    action->setProperty(kTipNumber, tip);
    // Starts disabled; mirror and popup set the real state right after.
    action->setEnabled(false);
    return action;
}

QAction* MainToolBars::mirror(QToolBar* bar, const char* key, int tip, QAction* target)
{
    QAction* action = add(bar, key, tip);
    const auto follow = [action, target] { action->setEnabled(target->isEnabled()); };
    // Run once now, then again on every change of the target.
    follow();
    connect(target, &QAction::changed, action, follow);
    connect(action, &QAction::triggered, target, [target] {
        // The target's state is checked again on click, so a disabled target is never triggered
        // from the toolbar.
        if (target->isEnabled())
            target->trigger();
    });
    return action;
}

QAction* MainToolBars::popup(QToolBar* bar, const char* key, int tip, QMenu* menu,
                             bool needsCurrentFile)
{
    QAction* action = add(bar, key, tip);
    // Every item of the menu tree, however deep, may change what it offers.
    const auto follow = [action, menu] { action->setEnabled(MenuOffersSomething(menu)); };
    // A breadth-first walk of the menu tree, connecting every item at every depth, so a change
    // anywhere updates the button.
    QList<QMenu*> menus{menu};
    while (!menus.isEmpty()) {
        QMenu* each = menus.takeFirst();
        for (QAction* item : each->actions()) {
            connect(item, &QAction::changed, action, follow);
            if (item->menu())
                menus << item->menu();
        }
    }
    follow();
    connect(action, &QAction::triggered, menu, [menu, needsCurrentFile] {
        // Copy and move open only while a current file path is set; without one the click does
        // nothing, even though the button is enabled.
        if (needsCurrentFile && !currentFileOpen())
            return;
        PopupAtPointer(menu);
    });
    return action;
}

QAction* MainToolBars::button(const QString& key) const
{
    for (QToolBar* bar : {sono_.leftToolBar(), sono_.rightToolBar()}) {
        for (QAction* action : bar->actions()) {
            // Matched on the part after the dot, so button("save") finds "<toolbar>.save". The
            // left bar is searched first, and the first match wins.
            if (action->objectName().endsWith(QLatin1Char('.') + key))
                return action;
        }
    }
    return nullptr;
}

void MainToolBars::relabel()
{
    for (QToolBar* bar : {sono_.leftToolBar(), sono_.rightToolBar()}) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            const int number = action->property(kTipNumber).toInt();
            // A missing tipNumber property reads as 0, so that button gets its tipText property
            // instead.
            const QString tip = number ? LoadText(number) : action->property(kTipText).toString();
            // The text is what a screen reader says; the button shows the picture.
            action->setText(tip);
            action->setToolTip(tip);
            // The button would drop the "..." of a tip from the name it gives.
            if (QWidget* widget = bar->widgetForAction(action))
                widget->setAccessibleName(tip);
        }
    }
}

} // namespace sonolux
