#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace sonolux {

// The MCI wizard: the extensions of [mci extensions] with the device type
// each is played by, the installed device types of [mci] with their driver
// and what plays through it, and the change of an extension's device type.
// It keeps nothing between openings; closing hides it.
class MCIsetup : public QWidget
{
    Q_OBJECT
public:
    explicit MCIsetup(QWidget* parent = nullptr);

    // Empties and fills both lists, selects the first extension, shows the wizard.
    void open();
    void fill();
    void relabel();

    QListWidget* extensionList() const { return list1_; }
    QComboBox* deviceCombo() const { return combo1_; }
    QLabel* driverLabel() const { return label1_; }
    QLabel* associationLabel() const { return label2_; }

    // Selecting an extension and choosing a device type, as the user does.
    void selectExtension(int row);
    void chooseDevice(int index);
    // "Appliquer les changements": asks, then writes the extension's new device type.
    void applyChange();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list1_;
    QComboBox* combo1_;
    QLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
    QPushButton* mp3apply_;
    QPushButton* command2_;
    bool placed_ = false;
};

} // namespace sonolux
