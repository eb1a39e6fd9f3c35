#pragma once

#include "core/PlayerSetupWindow.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace sonolux {

class PlaybackEngine;
class Transport;
class VuMeterView;

// The player setup window: the MPEG audio library's thread priorities, the
// MOD plug-in's options and the VU meter's look, one tab each.
//
// Each tab keeps a change mark, set by the user's own choices on it. Apply
// runs the marked tabs' actions in a fixed order (VU meter, MOD plug-in,
// MPEG priorities) and clears the marks. The window reads the stored
// settings when it is built: it is built anew for each opening.
class FrmEngine : public QDialog
{
    Q_OBJECT
public:
    FrmEngine(VuMeterView& meter, PlaybackEngine& engine, Transport& transport,
              QWidget* parent = nullptr);

    void showTab(PlayerSetupTab tab);
    PlayerSetupTab currentTab() const;
    bool marked(PlayerSetupTab tab) const { return marks_[std::size_t(tab)]; }

    // "&Appliquer".
    void apply();
    // The three actions, each for its own tab.
    void ApplyVuSettings();
    void SaveModSettings();
    void ApplyMp3Priorities();
    // "&Parcourir": choose the Image kind's picture.
    void browsePicture();
    // The "..." button of the MP3 (0) or MOD (1) tab: about the library.
    void showLibraryInformation(int which);

    QTabWidget* tabs() const { return tabs_; }
    QComboBox* cboMP3(int i) const { return cboMp3_.at(std::size_t(i)); }
    QCheckBox* chkMOD(int i) const { return chkMod_.at(std::size_t(i)); }
    QComboBox* cboMODRate() const { return cboModRate_; }
    QComboBox* cboVU(int i) const { return cboVu_.at(std::size_t(i)); }
    QRadioButton* optVU(int i) const { return optVu_.at(std::size_t(i)); }
    QPushButton* cmdVU() const { return cmdVu_; }
    QPushButton* cmdApply() const { return cmdApply_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QPushButton* cmdInfo(int i) const { return cmdInfo_.at(std::size_t(i)); }

signals:
    // After each of the three actions ran, with its tab.
    void tabApplied(PlayerSetupTab tab);

protected:
    // The picture chosen in a file dialog; empty when cancelled.
    virtual QString choosePicture();
    void showEvent(QShowEvent* event) override;

private:
    QWidget* libraryPage(QWidget* page, QWidget* box, const QString& caption,
                         const QString& captionName, int which, const QString& library);
    QWidget* buildMp3Tab();
    QWidget* buildModTab();
    QWidget* buildVuTab();
    void load();
    void mark(PlayerSetupTab tab) { marks_[std::size_t(tab)] = true; }

    VuMeterView& meter_;
    PlaybackEngine& engine_;
    Transport& transport_;
    QTabWidget* tabs_;
    std::array<QComboBox*, 2> cboMp3_{};
    std::array<QCheckBox*, 5> chkMod_{};
    QComboBox* cboModRate_ = nullptr;
    std::array<QComboBox*, 4> cboVu_{};
    std::array<QRadioButton*, 2> optVu_{};
    QPushButton* cmdVu_ = nullptr;
    std::array<QPushButton*, 2> cmdInfo_{};
    QPushButton* cmdApply_;
    QPushButton* cmdClose_;
    std::array<bool, 3> marks_{};
    bool centred_ = false;
};

} // namespace sonolux
