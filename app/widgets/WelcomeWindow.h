#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace sonolux {

// The welcome window "Tips" shown before the main window when Sonolux starts
// without an argument. Mode 1: a loading notice; mode 2: the recent
// playlists to choose from; mode 3: the first run's greeting (with the
// first-run message window beside it); any other value: as 3, quietly.
class WelcomeWindow : public QDialog
{
    Q_OBJECT
public:
    WelcomeWindow(int mode, QWidget* parent = nullptr);

    int mode() const { return mode_; }
    // The recent playlists offered, in list order, as stored paths.
    QStringList offeredPlaylists() const { return offered_; }
    QComboBox* recentList() const { return combo_; }
    QPushButton* continueButton() const { return continue_; }
    QPushButton* openButton() const { return open_; }

    // Sets the captions from the text table again (language switch).
    void relabel();

    // Escape and the window manager's close act as "Continuer" wherever the
    // user has a choice: leaving the window must never leave Sonolux with
    // no window at all.
    void reject() override;

signals:
    // "Ouvrir": the chosen recent playlist.
    void openRequested(const QString& playlistPath);
    // "Continuer" (or Enter).
    void continueRequested();

private:
    void fillRecentList();
    void applyMode();
    void chooseRecent();
    void chooseContinue();

    int mode_;
    QStringList offered_;
    QLabel* logo_ = nullptr;
    QLabel* version_ = nullptr;
    QFrame* recentPanel_ = nullptr;
    QComboBox* combo_ = nullptr;
    QPushButton* continue_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* hiddenDefault_ = nullptr;
    bool answered_ = false; // a choice was made; later keys change nothing
};

} // namespace sonolux
