#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace sonolux {

class FolderScan;
class Playlist;

// The scan window: the folder being scanned, the playlist's entry count and
// "Annuler". It runs one scan of a folder tree into the playlist and closes
// itself at the end; "Annuler" (or Escape) stops the scan at once, keeping
// what was added. While it is shown the main window is hidden when the scan
// was started from the program, and left as it was for a dropped folder;
// the window is modal, so no other window, menu or tray gesture can change
// the playlist or the track meanwhile.
class FrmWait : public QWidget
{
    Q_OBJECT
public:
    FrmWait(Playlist& playlist, QWidget* mainWindow);
    ~FrmWait() override;

    // Shows the window and starts the scan of root; returns at once.
    void start(const QString& root, bool hideMainWindow);
    // The same, returning only when the scan ended or was cancelled.
    void runToEnd(const QString& root, bool hideMainWindow);

    void cancel();
    bool scanning() const;
    FolderScan* scan() const { return scan_; }
    QLabel* folderLabel() const { return lblScan_; }
    QLabel* countLabel() const { return label2_; }
    QPushButton* cancelButton() const { return command1_; }

    void relabel();

signals:
    void scanEnded(bool cancelled);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void unload(bool cancelled);

    Playlist& playlist_;
    QPointer<QWidget> mainWindow_;
    FolderScan* scan_;
    QLabel* lblScan_;
    QLabel* label2_;
    QPushButton* command1_;
    QString caption_;
    bool hidMainWindow_ = false;
};

} // namespace sonolux
