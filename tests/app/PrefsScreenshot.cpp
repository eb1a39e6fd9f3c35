// Draws the three pages of the preferences dialog to PNG files
// (prefs_screenshot <output-prefix> [language 0|1]), with a folder of
// pictures, two external programs and two shortcut folders, for looking at
// them as a user does.
#include "app/widgets/FrmPrefs.h"
#include "app/widgets/PreferencesInstaller.h"
#include "browser/ShortcutFolders.h"
#include "browser/widgets/BrowserInstaller.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "formats/widgets/FormatsInstaller.h"
#include "playlist/widgets/JList.h"
#include "playlist/widgets/PlaylistInstaller.h"
#include "ui/Sono.h"

#include "tests/support/fixtures/PictureFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>

// Every grab happens inside this one function, and `pictures` is removed only when `main` returns,
// so the dialog can list its files for all three pages.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    using namespace sonolux;
    // With no arguments the prefix is "prefs", so the pages are saved as prefs-0.png, prefs-1.png
    // and prefs-2.png.
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("prefs");
    // Only a second argument whose first character is '1' selects offset 1000; any other second
    // argument, or none, leaves it at 0.
    SetLanguageOffset(argc > 2 && argv[2][0] == '1' ? 1000 : 0);

    QTemporaryDir pictures;
    for (const char* name : {"Aurore.jpg", "carreaux.png", "sable.bmp", "vagues.gif"})
        test::WriteTestPicture(pictures.filePath(QLatin1String(name)), 48, 36);
    // Two sub-folders are made beside the four pictures, so the folder view shows both folders and
    // files.
    QDir(pictures.path()).mkdir(QStringLiteral("Anciens"));
    QDir(pictures.path()).mkdir(QStringLiteral("Vacances 2024"));
    WritePref(QStringLiteral("Program1"), QStringLiteral("/usr/bin/audacity"));
    WritePref(QStringLiteral("Program2"), QStringLiteral("/opt/Outils audio/bin/editeur-de-tags"));
    ShortcutFolders shortcuts;
    shortcuts.set(QStringLiteral("musique"), QDir::homePath() + QStringLiteral("/Musique"));
    shortcuts.set(QStringLiteral("karaoke"), QStringLiteral("/srv/Karaoké/Chansons"));
    // The shortcuts are stored here and then read back into the shared copy at the
    // `shortcutFolders() =` line, after the subsystems are installed.
    shortcuts.write();

    Sono sono;
    JList& playlistView = InstallPlaylist(sono);
    InstallFormats(sono);
    InstallBrowser(sono, playlistView, nullptr);
    InstallPreferences(sono);
    sono.relabel();
    shortcutFolders() = ShortcutFolders::read();
    sono.resize(900, 560);
    sono.show();
    // `prefs` is fetched only after the action has been triggered, and the code goes on to use it
    // without checking for null.
    sono.action(MainAction::Preferences)->trigger();
    FrmPrefs* prefs = preferencesWindow();
    prefs->showFolder(pictures.path());
    // Row 1 is the second entry of the file list, so a selected row appears in the picture.
    prefs->fileList()->setCurrentRow(1);
    prefs->shortcutList()->activated(1);
    for (int page = 0; page < 3; ++page) {
        prefs->tabs()->setCurrentIndex(page);
        // Pending events are processed after the tab switch, so the new page is laid out before it
        // is grabbed.
        app.processEvents();
        if (page == 0) {
            // The mouse over a box shows the hover frame.
            QCheckBox* box = prefs->check(PrefCheck::ShowStatus);
            // The event goes to the centre of the box, given in the box's own coordinates;
            // `mapToGlobal` supplies the matching screen position.
            const QPointF at(box->width() / 2.0, box->height() / 2.0);
            QMouseEvent move(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(box, &move);
            app.processEvents();
        }
        // `grab` renders the whole dialog, and the page index fills %1 in the file name.
        prefs->grab().save(prefix + QStringLiteral("-%1.png").arg(page));
    }
    return 0;
}
