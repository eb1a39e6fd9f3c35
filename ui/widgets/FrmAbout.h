#pragma once

#include <QDialog>

class QLabel;

namespace sonolux {

class FramedButton;

// The About window: the program's name, version and purpose, the outside
// libraries it is built on with their versions and licences, and two lines
// that open the read-me file and the licence texts. A fixed dialog without
// window buttons or a task-bar button, above other windows, centred on the
// work area; it closes by its cross or Escape, shrinking toward the
// notification area.
class FrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

    // "Version 1.11.0 (13/12/2026 - 1234567 bytes)" for the running program.
    static QString versionLine();
    // "Version 1.11.0 (<date> - <size> bytes)" for a program file.
    static QString versionLine(const QString& programFile);

    FramedButton* closeButton() const { return close_; }
    FramedButton* readMeLine() const { return readMe_; }
    FramedButton* licencesLine() const { return licences_; }
    QLabel* librariesTable() const { return libraries_; }

    void relabel();

public slots:
    void done(int result) override;

private:
    QLabel* name_;
    QLabel* description_;
    QLabel* version_;
    QLabel* comments_;
    QLabel* librariesTitle_;
    QLabel* libraries_;
    FramedButton* readMe_;
    FramedButton* licences_;
    FramedButton* close_;
};

// Opens the About window growing out of the notification area, unless it is
// already visible. Returns the window shown (or the one already visible).
FrmAbout* ShowAboutWindow(QWidget* mainWindow);

} // namespace sonolux
