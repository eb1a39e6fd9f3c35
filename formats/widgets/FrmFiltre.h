#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace sonolux {

class FormatFilter;

// The file formats dialog: the available and used types side by side, the
// saved sets, the MOD plug-in's 16 switches and the MP3 library switch.
// Closing hides it; the lists keep their content for the whole run.
class FrmFiltre : public QWidget
{
    Q_OBJECT
public:
    explicit FrmFiltre(FormatFilter& filter, QWidget* parent = nullptr);

    // Shows the dialog as it was left (centred on the work area the first time).
    void open();
    void relabel();
    // Refills both lists and the set names from the filter, and the check
    // boxes from its MOD table and switch.
    void reloadFromFilter();

    // Controls by name, for the installer and tests.
    QComboBox* setCombo() const { return combo1_; }
    QListWidget* availableList() const { return list1_; }
    QListWidget* usedList() const { return list2_; }
    QCheckBox* moduleCheck(int slot) const { return check2_[static_cast<std::size_t>(slot)]; }
    QCheckBox* mp3Check() const { return chkMp3Dll_; }
    QPushButton* button(const QString& name) const;
    QMenu* addRemoveMenu() const { return menu_; }

    // The four arrow commands (also the pop-up menu's items).
    void addSelected();
    void addAll();
    void removeSelected();
    void removeAll();
    // The buttons' commands.
    void saveSetAs();
    void deleteSet();
    void setDefault();
    void applyChanges();
    void cancelChanges();

signals:
    void mciWizardRequested();
    void fileAssociationRequested();
    // "MP3" or "MOD Plugin".
    void playerSetupRequested(const QString& tab);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshLists();
    void reloadSetNames();
    void showAddRemoveMenu(QListWidget* list, const QPoint& globalPos);

    FormatFilter& filter_;
    QComboBox* combo1_;
    QListWidget* list1_;
    QListWidget* list2_;
    QLabel* label1_;
    QLabel* label2_;
    std::array<QPushButton*, 4> addRem_{};
    std::array<QCheckBox*, 16> check2_{};
    QCheckBox* chkMp3Dll_;
    QLabel* label3_;
    QLabel* label4_;
    QPushButton* command1_[2];
    QPushButton* command2_;
    QPushButton* command3_;
    QPushButton* command4_;
    QPushButton* command5_;
    QPushButton* command6_;
    QPushButton* command7_;
    QPushButton* cmdModPlugin_;
    QMenu* menu_;
    QAction* mnuAdd_;
    QAction* mnuRem_;
    bool placed_ = false;
};

} // namespace sonolux
