/*
 * Implements the MCI wizard, which reads and writes two INI files in the Windows folder. In
 * win.ini, the [mci extensions] section maps each file extension to a device type. In system.ini,
 * the [mci] section maps each device type to a driver. fill reloads both lists each time the
 * wizard opens. Selecting an extension looks up its device type and selects it in the combo;
 * chooseDevice then shows that device's driver and description in a clickable label. applyChange
 * writes the combo's device type for the current extension right away, once the user confirms.
 */
#include "formats/widgets/MCIsetup.h"

#include "core/TextTable.h"
#include "formats/MciRegistrations.h"
#include "formats/widgets/FormatsDialogs.h"
#include "platform/Folders.h"
#include "platform/IniProfile.h"
#include "platform/widgets/WorkArea.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace sonolux {
namespace {

// These are the INI section names: kExtensions is read from win.ini and kMci from system.ini.
const QString kExtensions = QStringLiteral("mci extensions");
const QString kMci = QStringLiteral("mci");

QString winIni()
{
    // The file name is appended with no separator, so WindowsFolder() must end with one.
    return WindowsFolder() + QStringLiteral("win.ini");
}

QString systemIni()
{
    return WindowsFolder() + QStringLiteral("system.ini");
}

} // namespace

MCIsetup::MCIsetup(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MCIsetup"));
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    // Sorted, so the list does not keep the order of the INI file; row 0 after fill is the first
    // name in alphabetical order.
    list1_->setSortingEnabled(true);
    list1_->setSelectionMode(QAbstractItemView::SingleSelection);
    list1_->setFlow(QListView::TopToBottom);
    list1_->setWrapping(true);
    list1_->setResizeMode(QListView::Adjust);
    list1_->setGridSize(QSize(60, 18));
    list1_->setMinimumSize(380, 150);

    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(false);
    combo1_->setMinimumWidth(160);
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFrameShape(QFrame::StyledPanel);
    label1_->setFrameShadow(QFrame::Sunken);
    label1_->setMinimumHeight(24);
    label1_->setCursor(Qt::PointingHandCursor);
    // A click on this label shows its full text in a message box; see eventFilter.
    label1_->installEventFilter(this);

    auto* helpPanel = new QFrame(this);
    helpPanel->setObjectName(QStringLiteral("Picture1"));
    helpPanel->setFrameShape(QFrame::StyledPanel);
    helpPanel->setFrameShadow(QFrame::Sunken);
    label3_ = new QLabel(helpPanel);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setWordWrap(true);
    auto* helpLayout = new QVBoxLayout(helpPanel);
    helpLayout->addWidget(label3_);

    mp3apply_ = new QPushButton(this);
    mp3apply_->setObjectName(QStringLiteral("MP3apply"));
    command2_ = new QPushButton(this);
    command2_->setObjectName(QStringLiteral("Command2"));
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape and the Close button only hide the wizard. Nothing is undone, because applyChange has
    // already written to the file.
    connect(escape, &QShortcut::activated, this, &QWidget::hide);

    // Each change of the current row runs selectExtension; fill blocks this while it rebuilds the
    // list.
    connect(list1_, &QListWidget::currentRowChanged, this, &MCIsetup::selectExtension);
    connect(combo1_, &QComboBox::activated, this, &MCIsetup::chooseDevice);
    connect(mp3apply_, &QPushButton::clicked, this, &MCIsetup::applyChange);
    connect(command2_, &QPushButton::clicked, this, &QWidget::hide);

    // A combo box's name is its current item for screen readers here; the
    // caption beside it says what it is.
    label2_->setBuddy(combo1_);
    auto* deviceRow = new QHBoxLayout;
    deviceRow->addWidget(combo1_);
    deviceRow->addWidget(label2_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mp3apply_);
    buttons->addWidget(command2_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(list1_, 1);
    column->addLayout(deviceRow);
    column->addWidget(label1_);
    column->addWidget(helpPanel);
    column->addLayout(buttons);
    relabel();
}

void MCIsetup::relabel()
{
    setWindowTitle(LoadText(Text::MciWizard));
    label3_->setText(LoadText(Text::MciWizardAdvice));
    mp3apply_->setText(LoadText(Text::ApplyChanges));
    command2_->setText(LoadText(Text::Close));
    list1_->setAccessibleName(LoadText(Text::MciWizard));
    combo1_->setAccessibleName(LoadText(Text::AssociatedWithFiles));
    // A selected extension is looked up again so its labels are rebuilt in the new language. If
    // its device type is missing, this also shows the missing driver message again.
    if (list1_->currentItem())
        selectExtension(list1_->currentRow());
    else
        label2_->setText(LoadText(Text::AssociatedWithFiles));
}

void MCIsetup::fill()
{
    // Blocks signals so that clearing and refilling the list do not run selectExtension for each
    // change; row 0 is then selected explicitly below.
    const QSignalBlocker blockList(list1_);
    combo1_->clear();
    list1_->clear();
    QStringList devices = IniKeyNames(systemIni(), kMci);
    // The device types are sorted case-insensitively. The combo is not editable, so the user can
    // pick only an installed device type.
    devices.sort(Qt::CaseInsensitive);
    combo1_->addItems(devices);
    list1_->addItems(IniKeyNames(winIni(), kExtensions));
    label1_->clear();
    label2_->setText(LoadText(Text::AssociatedWithFiles));
    // With an empty extensions section, nothing is selected and the labels keep their defaults.
    if (list1_->count() > 0) {
        list1_->setCurrentRow(0);
        selectExtension(0);
    }
}

void MCIsetup::open()
{
    fill();
    if (!placed_) {
        adjustSize();
        // On the first opening, the width is at least 460 pixels.
        resize(std::max(width(), 460), height());
        CentreOnWorkArea(this);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void MCIsetup::selectExtension(int row)
{
    QListWidgetItem* item = list1_->item(row);
    if (!item)
        return;
    const QString extension = item->text();
    const QString device = ReadIniString(winIni(), kExtensions, extension);
    int found = -1;
    for (int i = 0; i < combo1_->count(); ++i)
        if (combo1_->itemText(i).compare(device, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    if (found >= 0) {
        label2_->setText(LoadText(Text::AssociatedWithFiles) + extension.toUpper());
        combo1_->setCurrentIndex(found);
        // setCurrentIndex does not emit activated, so the driver label is updated by calling
        // chooseDevice directly.
        chooseDevice(found);
        return;
    }
    // When no installed device type matches, the user is told, both labels show a warning and the
    // combo keeps its previous choice.
    formatsDialogs().message(this, QMessageBox::Information, windowTitle(),
                             LoadText(Text::MciDriverMissing) + device + QStringLiteral(") !"));
    label1_->setText(QStringLiteral("Attention : ") + device +
                     LoadText(Text::NotAnInstalledMciDriver));
    label2_->setText(LoadText(Text::FilesOfType) + extension +
                     LoadText(Text::NotCorrectlyConfigured));
}

void MCIsetup::chooseDevice(int index)
{
    // Guards against an index outside the combo's items, such as -1.
    if (index < 0 || index >= combo1_->count())
        return;
    const QString driver = ReadIniString(systemIni(), kMci, combo1_->itemText(index));
    // The label shows the driver read from [mci] followed by MciDriverDescription for that driver.
    label1_->setText(driver + MciDriverDescription(driver));
}

void MCIsetup::applyChange()
{
    QListWidgetItem* item = list1_->currentItem();
    // Does nothing without a selected extension or a chosen device type.
    if (!item || combo1_->currentIndex() < 0)
        return;
    const QString extension = item->text();
    const QString device = combo1_->currentText();
    if (!formatsDialogs().question(this, windowTitle(),
                                   LoadText(Text::ConfirmAssociation) + extension +
                                       LoadText(Text::To) + device + QStringLiteral(" ?")))
        return;
    // Written to win.ini as soon as the user confirms; the wizard keeps no undo.
    WriteIniString(winIni(), kExtensions, extension, device);
}

void MCIsetup::closeEvent(QCloseEvent* event)
{
    // Ignored and then hidden, so the widget survives for the next open.
    event->ignore();
    hide();
}

bool MCIsetup::eventFilter(QObject* watched, QEvent* event)
{
    // Only a release on a label that has text is consumed; a click on an empty label passes on to
    // the base filter.
    if (watched == label1_ && event->type() == QEvent::MouseButtonRelease &&
        !label1_->text().isEmpty()) {
        formatsDialogs().message(this, QMessageBox::Information, windowTitle(), label1_->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sonolux
