#pragma once

#include <QStringList>

class QWidget;

namespace sonolux {

class BrowserPane;
class FolderBrowser;
class FrmWait;
class JList;
class Sono;

// Puts the folder browser on the tab "Ajouter", attaches its commands (add,
// scan, view, sort, find) to the main window's items, takes drops from the
// file manager on the playlist view and the position slider (when there is
// one), and provides the FolderScanner seam for the start-up's folder scan.
// The format filter must be installed first.
void InstallBrowser(Sono& sono, JList& playlistView, QWidget* positionSlider);

BrowserPane* browserPane();
FrmWait* scanWindow();

// The commands of the running program.
void AddFromBrowser(bool selectionOnly);
// Adds the files and scans the folders, in the given order.
void AddDroppedFiles(const QStringList& paths);
// Asks for a folder and scans it ("Scanner à partir de...").
void ScanFromChosenFolder();
// Scans a folder tree with the scan window; returns when it ended.
void ScanFolderWithWindow(const QString& folder, bool hideMainWindow);

} // namespace sonolux
