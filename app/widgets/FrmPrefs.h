#pragma once

#include "app/PreferencesForm.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace sonolux {

class HoverFrameWatch;
class WallpaperPreview;

// The preferences dialog: the start-up and display flags ("Général"), the
// wallpaper ("Apparence"), the external programs and the shortcut folders
// ("Divers"). Its values and what its buttons store live in PreferencesForm;
// the window only shows them and passes the user's gestures on.
class FrmPrefs : public QWidget
{
    Q_OBJECT
public:
    explicit FrmPrefs(PreferencesEffects effects, QWidget* parent = nullptr);

    // Reads the values afresh and shows the first page, centred.
    void open();
    void relabel();

    PreferencesForm& form() { return form_; }

    // "OK", "Appliquer", "Annuler".
    void accept();
    void applyNow();
    void cancel();

    // The wallpaper chooser: the folder and file lists follow.
    void showVolume(int index);
    void showFolder(const QString& folder);
    void pickPicture(const QString& fileName);
    // External program `index`: the open dialog, then stored at once.
    void chooseProgram(int index);
    void addShortcut();
    void removeShortcut();

    // Controls, for the installer and tests.
    QTabWidget* tabs() const { return tabStrip1_; }
    QCheckBox* check(PrefCheck which) const;
    QComboBox* volumeList() const { return drive1_; }
    QTreeWidget* folderList() const { return dir1_; }
    QListWidget* fileList() const { return file1_; }
    QWidget* preview() const;
    QString folderShown() const { return folder_; }
    QLabel* programLabel(int index) const { return lblLaunch_.at(static_cast<std::size_t>(index)); }
    QPushButton* programButton(int index) const
    {
        return cmdLaunch_.at(static_cast<std::size_t>(index));
    }
    QComboBox* shortcutList() const { return combo1_; }
    QLabel* shortcutPath() const { return lblShort_; }
    QPushButton* button(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildAppearancePage();
    QWidget* buildOtherPage();
    void showValues();
    void fillShortcutList();
    void showShortcut(int index);
    void followStart();

    PreferencesForm form_;
    QTabWidget* tabStrip1_;
    std::array<QCheckBox*, static_cast<std::size_t>(PrefCheck::Count)> checks_{};
    QLabel* label4_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label2_ = nullptr;
    QComboBox* drive1_ = nullptr;
    QStringList driveRoots_;
    QTreeWidget* dir1_ = nullptr;
    QListWidget* file1_ = nullptr;
    WallpaperPreview* picture1_ = nullptr;
    QString folder_;
    std::array<QLabel*, 2> label1_{};
    QLabel* picLaunch_ = nullptr;
    std::array<QLabel*, PreferencesForm::kProgramCount> lblLaunch_{};
    std::array<QPushButton*, PreferencesForm::kProgramCount> cmdLaunch_{};
    QComboBox* combo1_ = nullptr;
    QLabel* lblShort_ = nullptr;
    std::array<QPushButton*, 2> command2_{};
    std::array<QPushButton*, 3> command1_{};
    HoverFrameWatch* frames_ = nullptr;
    bool placed_ = false;
};

} // namespace sonolux
