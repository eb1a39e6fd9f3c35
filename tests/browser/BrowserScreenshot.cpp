// Draws the main window with the browser pane on a folder to a PNG.
#include "browser/FolderBrowser.h"
#include "browser/FolderScan.h"
#include "browser/widgets/BrowserInstaller.h"
#include "browser/widgets/BrowserPane.h"
#include "browser/widgets/FrmWait.h"
#include "formats/widgets/FormatsInstaller.h"
#include "playlist/widgets/JList.h"
#include "playlist/widgets/PlaylistInstaller.h"
#include "ui/Sono.h"

#include <QApplication>

// Takes up to three arguments: the output PNG (browser.png by default), a folder to show in the
// browser, and a folder to scan with the scan window.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    using namespace sonolux;
    const QString output =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("browser.png");
    Sono sono;
    JList& playlistView = InstallPlaylist(sono);
    InstallFormats(sono);
    InstallBrowser(sono, playlistView, nullptr);
    if (argc > 2)
        browserPane()->browser().BrowseFolder(QString::fromLocal8Bit(argv[2]));
    sono.resize(900, 560);
    sono.setLeftPaneWidth(430);
    sono.show();
    // One pass of the event loop lets the shown window lay out and paint before it is grabbed.
    app.processEvents();
    sono.grab().save(output);
    // With a third argument: the scan window over that folder, as it runs.
    if (argc > 3) {
        FrmWait* wait = scanWindow();
        QObject::connect(wait->scan(), &FolderScan::entriesAdded, wait, [wait, output] {
            // The static flag keeps only the first entriesAdded batch; later batches are ignored.
            // The name is derived from the output, so browser.png becomes browser-scan.png.
            static bool taken = false;
            if (!taken) {
                taken = true;
                wait->grab().save(
                    QString(output).replace(QStringLiteral(".png"), QStringLiteral("-scan.png")));
            }
        });
        ScanFolderWithWindow(QString::fromLocal8Bit(argv[3]), true);
    }
    return 0;
}
