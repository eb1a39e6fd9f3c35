#pragma once

#include <QStringList>

namespace sonolux {

class BrowserPane;
class FolderBrowser;
class FrmWait;
class Sono;

// Puts the folder browser on the tab "Ajouter", attaches its commands (add,
// scan, view, sort, find) to the main window's items, takes drops from the
// file manager on the playlist and the position slider, and serves the
// folder scan of the start-up (appHooks().scanFolder). The format filter
// must be installed first.
void InstallBrowser(Sono& sono);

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
