/*
 * Creates the preferences window as a child of the main window and hands it the effects of
 * applying its values: reloading the wallpaper, showing or hiding the status bar, redrawing the
 * layout and refreshing the browser's shortcuts. It also ties the window to the Preferences action
 * and to language changes.
 */
#include "app/widgets/PreferencesInstaller.h"

#include "app/widgets/FrmPrefs.h"
#include "app/widgets/PreferencesDialogs.h"
#include "browser/widgets/BrowserInstaller.h"
#include "browser/widgets/BrowserPane.h"
#include "core/AppState.h"
#include "core/TextTable.h"
#include "ui/Decoration.h"
#include "ui/Sono.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QStatusBar>

namespace sonolux {
namespace {

// QPointer becomes null once the window is deleted, so preferencesWindow never hands out a
// dangling pointer.
QPointer<FrmPrefs> dialog;

PreferencesEffects effectsOn(Sono& sono)
{
    PreferencesEffects effects;
    // sono is captured by reference, so these callbacks depend on the main window outliving them.
    effects.setWallpaper = [&sono](const QString& picture) {
        // A failed load returns false and redraws nothing.
        if (!Wallpaper::load(picture))
            return false;
        // Every surface that tiles the wallpaper draws it again.
        for (QWidget* window : QApplication::topLevelWidgets())
            window->update();
        sono.layoutMainWindow();
        sono.update();
        return true;
    };
    effects.flagsApplied = [&sono] {
        // Reads ShowStatus from appState at call time, so this must run after the flags have been
        // stored.
        sono.statusBar()->setVisible(appState().ShowStatus);
        sono.layoutMainWindow();
        sono.update();
    };
    effects.shortcutsApplied = [] {
        // With no browser pane installed, there is nothing to refresh.
        if (BrowserPane* pane = browserPane())
            pane->fillShortcutList();
    };
    effects.shortcutsNotSaved = [](const QString& file) {
        // The table has no text for this failure.
        const QString text = LanguageOffset() == 1000
                                 ? QStringLiteral("The shortcut folders could not be saved to %1. "
                                                  "They are kept until Sonolux closes.")
                                 : QStringLiteral("Les répertoires-raccourcis n'ont pas pu être "
                                                  "enregistrés dans %1. Ils sont gardés jusqu'à "
                                                  "la fermeture de Sonolux.");
        // Parented to the preferences window, or to no window at all if it has been deleted.
        preferencesDialogs().message(dialog, QMessageBox::Warning, LoadText(Text::PreferencesTitle),
                                     text.arg(file));
    };
    return effects;
}

} // namespace

FrmPrefs* preferencesWindow()
{
    return dialog;
}

FrmPrefs* InstallPreferences(Sono& sono)
{
    dialog = new FrmPrefs(effectsOn(sono), &sono);
    QObject::connect(&sono, &Sono::languageChanged, dialog, &FrmPrefs::relabel);
    QAction* item = sono.action(MainAction::Preferences);
    // The menu item is enabled only once the window exists.
    item->setEnabled(true);
    QObject::connect(item, &QAction::triggered, dialog, &FrmPrefs::open);
    return dialog;
}

} // namespace sonolux
