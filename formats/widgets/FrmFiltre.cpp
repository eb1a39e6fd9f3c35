/*
 * Implements the file formats dialog as a view over a FormatFilter it does not own. Each add,
 * remove or set command calls the filter first and then rebuilds both lists from the filter's
 * AvailableTypes and UsedTypes, so the lists hold no state of their own. The combo box drives the
 * saved sets, and every change to a set is confirmed through formatsDialogs. Apply passes the
 * check boxes and the MP3 switch to the filter. Cancel, Escape and the close box all call the
 * filter's cancel and then hide the window, which is reused for the whole run.
 */
#include "formats/widgets/FrmFiltre.h"

#include "core/PlaybackControl.h"
#include "core/Seam.h"
#include "core/TextTable.h"
#include "formats/FormatFilter.h"
#include "formats/widgets/FormatsDialogs.h"
#include "platform/widgets/WorkArea.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace sonolux {
namespace {

// Put into the combo's edit field after a reload or a delete; it is never added as an item of the
// list.
const QString kAllText = QStringLiteral("[All]");

// The fixed 52 by 18 grid makes every name the same size, so with wrapping and Adjust the names
// reflow into as many columns as the width allows. Extended selection allows Ctrl and Shift picks
// for the arrow commands.
QListWidget* makeTypeList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Names flow top to bottom in columns, as a multi-column list does.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    list->setGridSize(QSize(52, 18));
    list->setMinimumSize(280, 190);
    list->setSortingEnabled(false); // the filter keeps its lists in order
    return list;
}

// Returns the texts in the order of selectedItems(); with nothing selected it returns an empty
// list, and that empty list is still passed on to the filter.
QStringList selectedTexts(const QListWidget* list)
{
    QStringList texts;
    for (const QListWidgetItem* item : list->selectedItems())
        texts.append(item->text());
    return texts;
}

} // namespace

FrmFiltre::FrmFiltre(FormatFilter& filter, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), filter_(filter)
{
    setObjectName(QStringLiteral("FrmFiltre"));

    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // Editable with NoInsert, so a typed name is never added as an item. saveSetAs reads it
    // through currentText(), and the item list changes only in reloadSetNames.
    combo1_->setEditable(true);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->setMinimumWidth(180);
    command2_ = new QPushButton(this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command3_ = new QPushButton(this);
    command3_->setObjectName(QStringLiteral("Command3"));
    command7_ = new QPushButton(this);
    command7_->setObjectName(QStringLiteral("Command7"));

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    list1_ = makeTypeList(this, "List1");
    list2_ = makeTypeList(this, "List2");
    label1_->setBuddy(list1_);
    label2_->setBuddy(list2_);

    const char* arrows[] = {">", ">>>", "<", "<<<"};
    auto* arrowColumn = new QVBoxLayout;
    arrowColumn->addStretch();
    // Index order matters: 0 adds the selection, 1 adds all, 2 removes the selection and 3 removes
    // all. The connects below and the arrowTexts in relabel follow this order.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QLatin1String(arrows[i]), this);
        button->setObjectName(QStringLiteral("cmdAddRem(%1)").arg(i));
        button->setFixedWidth(44);
        addRem_[static_cast<std::size_t>(i)] = button;
        arrowColumn->addWidget(button);
    }
    arrowColumn->addStretch();
    connect(addRem_[0], &QPushButton::clicked, this, &FrmFiltre::addSelected);
    connect(addRem_[1], &QPushButton::clicked, this, &FrmFiltre::addAll);
    connect(addRem_[2], &QPushButton::clicked, this, &FrmFiltre::removeSelected);
    connect(addRem_[3], &QPushButton::clicked, this, &FrmFiltre::removeAll);

    // The MOD plug-in panel.
    auto* modPanel = new QGroupBox(this);
    modPanel->setObjectName(QStringLiteral("PicMODplug"));
    label3_ = new QLabel(QStringLiteral("MOD Plugin"), modPanel);
    label3_->setObjectName(QStringLiteral("Label3"));
    cmdModPlugin_ = new QPushButton(QStringLiteral("..."), modPanel);
    cmdModPlugin_->setObjectName(QStringLiteral("CmdModPlugin"));
    cmdModPlugin_->setFixedWidth(32);
    auto* modGrid = new QGridLayout(modPanel);
    modGrid->addWidget(label3_, 0, 0, 1, 3);
    modGrid->addWidget(cmdModPlugin_, 0, 3, Qt::AlignRight);
    // One box per slot, captioned from kSlotTypes, in rows of four under the caption row. For
    // example, slot 5 goes to row 1 + 5 / 4 = 2 and column 5 % 4 = 1.
    for (int i = 0; i < FormatFilter::kSlotCount; ++i) {
        auto* box = new QCheckBox(
            QLatin1String(FormatFilter::kSlotTypes[static_cast<std::size_t>(i)]), modPanel);
        box->setObjectName(QStringLiteral("Check2(%1)").arg(i));
        check2_[static_cast<std::size_t>(i)] = box;
        modGrid->addWidget(box, 1 + i / 4, i % 4);
    }
    // The installer maps this text to the MOD plug-in tab; only "MP3" selects the MP3 tab.
    connect(cmdModPlugin_, &QPushButton::clicked, this,
            [this] { emit playerSetupRequested(QStringLiteral("MOD Plugin")); });

    // The MPEG audio library panel.
    auto* mp3Panel = new QGroupBox(this);
    mp3Panel->setObjectName(QStringLiteral("picMP3"));
    label4_ = new QLabel(QStringLiteral("MP3 (libmpg123)"), mp3Panel);
    label4_->setObjectName(QStringLiteral("Label4"));
    command4_ = new QPushButton(QStringLiteral("..."), mp3Panel);
    command4_->setObjectName(QStringLiteral("Command4"));
    command4_->setFixedWidth(32);
    chkMp3Dll_ = new QCheckBox(mp3Panel);
    chkMp3Dll_->setObjectName(QStringLiteral("chkMp3Dll"));
    auto* mp3Grid = new QGridLayout(mp3Panel);
    mp3Grid->addWidget(label4_, 0, 0);
    mp3Grid->addWidget(command4_, 0, 1, Qt::AlignRight);
    mp3Grid->addWidget(chkMp3Dll_, 1, 0, 1, 2);
    connect(command4_, &QPushButton::clicked, this,
            [this] { emit playerSetupRequested(QStringLiteral("MP3")); });

    command5_ = new QPushButton(this);
    command5_->setObjectName(QStringLiteral("Command5"));
    command6_ = new QPushButton(this);
    command6_->setObjectName(QStringLiteral("Command6"));
    command1_[0] = new QPushButton(this);
    command1_[0]->setObjectName(QStringLiteral("Command1(0)"));
    // Bold and default, so Enter in the dialog triggers Apply.
    QFont bold = command1_[0]->font();
    bold.setBold(true);
    command1_[0]->setFont(bold);
    command1_[0]->setDefault(true);
    command1_[1] = new QPushButton(this);
    command1_[1]->setObjectName(QStringLiteral("Command1(1)"));
    // Escape goes through cancelChanges, so it discards edits exactly as the Cancel button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &FrmFiltre::cancelChanges);

    connect(command2_, &QPushButton::clicked, this, &FrmFiltre::saveSetAs);
    connect(command3_, &QPushButton::clicked, this, &FrmFiltre::deleteSet);
    connect(command7_, &QPushButton::clicked, this, &FrmFiltre::setDefault);
    connect(command5_, &QPushButton::clicked, this, &FrmFiltre::mciWizardRequested);
    connect(command6_, &QPushButton::clicked, this, &FrmFiltre::fileAssociationRequested);
    connect(command1_[0], &QPushButton::clicked, this, &FrmFiltre::applyChanges);
    connect(command1_[1], &QPushButton::clicked, this, &FrmFiltre::cancelChanges);
    // activated fires only on a user choice, not on setEditText from code. Choosing a set replaces
    // the used types in the filter, and both lists are then rebuilt.
    connect(combo1_, &QComboBox::activated, this, [this](int index) {
        filter_.chooseSet(combo1_->itemText(index));
        refreshLists();
    });

    // Double clicks move one type across.
    connect(list1_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        filter_.addUsed({item->text()});
        refreshLists();
    });
    connect(list2_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        filter_.removeUsed({item->text()});
        refreshLists();
    });

    // The pop-up menu of both lists.
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("mnuADDREM"));
    // Menu titles start empty; relabel fills them in the current language.
    QMenu* add = menu_->addMenu(QString());
    add->setObjectName(QStringLiteral("mnuADD"));
    // The submenu's own action is kept so showAddRemoveMenu can disable the whole Add or Remove
    // branch at once.
    mnuAdd_ = add->menuAction();
    QAction* sel = add->addAction(QString(), this, &FrmFiltre::addSelected);
    sel->setObjectName(QStringLiteral("mnuSEL"));
    QAction* all = add->addAction(QString(), this, &FrmFiltre::addAll);
    all->setObjectName(QStringLiteral("mnuALL"));
    QMenu* rem = menu_->addMenu(QString());
    rem->setObjectName(QStringLiteral("mnuREM"));
    mnuRem_ = rem->menuAction();
    QAction* sel2 = rem->addAction(QString(), this, &FrmFiltre::removeSelected);
    sel2->setObjectName(QStringLiteral("mnuSEL2"));
    QAction* all2 = rem->addAction(QString(), this, &FrmFiltre::removeAll);
    all2->setObjectName(QStringLiteral("mnuALL2"));
    // Mouse events of an item view arrive at its viewport, not at the list itself, so the filter
    // is installed there.
    list1_->viewport()->installEventFilter(this);
    list2_->viewport()->installEventFilter(this);

    // Layout: sets on top, the two lists with the arrows, the two panels,
    // then the buttons.
    auto* top = new QHBoxLayout;
    top->addWidget(combo1_, 1);
    top->addWidget(command2_);
    top->addWidget(command3_);
    top->addWidget(command7_);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(label1_);
    leftColumn->addWidget(list1_, 1);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(label2_);
    rightColumn->addWidget(list2_, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(leftColumn, 1);
    lists->addLayout(arrowColumn);
    lists->addLayout(rightColumn, 1);

    auto* panels = new QHBoxLayout;
    panels->addWidget(modPanel, 2);
    auto* sideColumn = new QVBoxLayout;
    sideColumn->addWidget(mp3Panel);
    sideColumn->addWidget(command5_);
    sideColumn->addWidget(command6_);
    sideColumn->addStretch();
    panels->addLayout(sideColumn, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1_[0]);
    buttons->addWidget(command1_[1]);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(lists, 1);
    column->addLayout(panels);
    column->addLayout(buttons);

    // The labels come first and then the content; the filter must already be loaded at this point.
    relabel();
    reloadFromFilter();
}

// findChild searches all descendants, so it also finds buttons inside the two panels, such as
// "CmdModPlugin". It returns null when no button has the given object name.
QPushButton* FrmFiltre::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

// Runs at construction and on every languageChanged signal from the main window.
void FrmFiltre::relabel()
{
    setWindowTitle(LoadText(Text::FileFormats));
    command2_->setText(LoadText(Text::SaveAs));
    command3_->setText(LoadText(Text::Delete));
    command7_->setText(LoadText(Text::SetDefault));
    label1_->setText(LoadText(Text::Available));
    label2_->setText(LoadText(Text::Used));
    list1_->setAccessibleName(LoadText(Text::Available));
    list2_->setAccessibleName(LoadText(Text::Used));
    combo1_->setAccessibleName(LoadText(Text::FileFormats));
    // A combo box's name is its current item for screen readers here and it
    // has no caption beside it: its description says what it is, and the
    // field to type a set's name in has the same name.
    combo1_->setAccessibleDescription(LoadText(Text::FileFormats));
    combo1_->lineEdit()->setAccessibleName(LoadText(Text::FileFormats));
    chkMp3Dll_->setText(LoadText(Text::UseIncludedMp3Player));
    command5_->setText(LoadText(Text::MciWizard));
    command6_->setText(LoadText(Text::FileAssociation));
    command1_[0]->setText(LoadText(Text::Apply));
    command1_[1]->setText(LoadText(Text::Cancel));
    // The two "..." buttons take their screen reader names from the panel captions, which are
    // fixed text and not looked up in the text table.
    cmdModPlugin_->setAccessibleName(label3_->text());
    command4_->setAccessibleName(label4_->text());
    // Builds each arrow's tooltip from two texts. For example, index 2 gives the Remove text, then
    // " - ", then the Selection text.
    const int arrowTexts[] = {Text::Selection, Text::All, Text::Selection, Text::All};
    for (int i = 0; i < 4; ++i) {
        const QString what = LoadText(i < 2 ? Text::Add : Text::Remove) + QStringLiteral(" - ") +
                             LoadText(arrowTexts[i]);
        addRem_[static_cast<std::size_t>(i)]->setToolTip(what);
        addRem_[static_cast<std::size_t>(i)]->setAccessibleName(what);
    }
    mnuAdd_->setText(LoadText(Text::Add));
    mnuRem_->setText(LoadText(Text::Remove));
    // Looks the actions up by the object names set in the constructor; renaming one there makes
    // this lookup return null.
    findChild<QAction*>(QStringLiteral("mnuSEL"))->setText(LoadText(Text::Selection));
    findChild<QAction*>(QStringLiteral("mnuALL"))->setText(LoadText(Text::All));
    findChild<QAction*>(QStringLiteral("mnuSEL2"))->setText(LoadText(Text::Selection));
    findChild<QAction*>(QStringLiteral("mnuALL2"))->setText(LoadText(Text::All));
}

void FrmFiltre::reloadFromFilter()
{
    reloadSetNames();
    // Overrides the text that reloadSetNames has just restored, so a full reload always shows
    // kAllText.
    combo1_->setEditText(kAllText);
    const auto& table = filter_.ModExtensionTable();
    // A slot's box is checked when the filter's MOD table has a non-empty entry at that index.
    for (int i = 0; i < FormatFilter::kSlotCount; ++i)
        check2_[static_cast<std::size_t>(i)]->setChecked(
            !table[static_cast<std::size_t>(i)].isEmpty());
    chkMp3Dll_->setChecked(filter_.mp3LibrarySwitch());
    refreshLists();
}

void FrmFiltre::reloadSetNames()
{
    // The edit text is saved first because clearing the combo and adding names to it changes the
    // edit field; adding to an empty combo selects the first name.
    const QString text = combo1_->currentText();
    combo1_->clear();
    combo1_->addItems(filter_.savedSetNames());
    combo1_->setEditText(text);
}

// Rebuilds both lists from scratch, so any selection is lost after each command.
void FrmFiltre::refreshLists()
{
    list1_->clear();
    list1_->addItems(filter_.AvailableTypes());
    list2_->clear();
    list2_->addItems(filter_.UsedTypes());
}

void FrmFiltre::open()
{
    // Sized and centred only on the first opening; after that the window reopens where the user
    // left it.
    if (!placed_) {
        adjustSize();
        CentreOnWorkArea(this);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void FrmFiltre::addSelected()
{
    filter_.addUsed(selectedTexts(list1_));
    refreshLists();
}

void FrmFiltre::addAll()
{
    filter_.addAllAvailable();
    refreshLists();
}

void FrmFiltre::removeSelected()
{
    filter_.removeUsed(selectedTexts(list2_));
    refreshLists();
}

void FrmFiltre::removeAll()
{
    filter_.clearUsed();
    refreshLists();
}

void FrmFiltre::saveSetAs()
{
    const QString name = combo1_->currentText();
    // An empty name does nothing.
    if (name.isEmpty())
        return;
    FormatsDialogs& ask = formatsDialogs();
    const int found = filter_.findSet(name);
    // An existing name asks whether to replace it; a new name asks whether to save it. Either "no"
    // leaves the filter unchanged.
    if (found >= 0) {
        if (!ask.question(this, windowTitle(), name + LoadText(Text::AlreadyExistsReplace)))
            return;
    } else if (!ask.question(this, windowTitle(),
                             LoadText(Text::SaveSetUnderTitle) + name + QStringLiteral(" ?"))) {
        return;
    }
    filter_.saveSet(name);
    // The list of names is refreshed and the saved name is put back into the edit field.
    reloadSetNames();
    combo1_->setEditText(name);
}

void FrmFiltre::deleteSet()
{
    const QString name = combo1_->currentText();
    // A name that is not a saved set, such as kAllText, is ignored without any message.
    if (filter_.findSet(name) < 0)
        return;
    if (!formatsDialogs().question(this, windowTitle(),
                                   LoadText(Text::DeleteTheTitle) + name + QStringLiteral(" ?")))
        return;
    filter_.deleteSet(name);
    reloadSetNames();
    combo1_->setEditText(kAllText);
}

void FrmFiltre::setDefault()
{
    const QString name = combo1_->currentText();
    const int found = filter_.findSet(name);
    FormatsDialogs& ask = formatsDialogs();
    // When the text is not a saved set, the question offers all types as the default; on "yes" the
    // default set becomes an empty string.
    if (found < 0) {
        if (ask.question(this, windowTitle(), LoadText(Text::UseAllTypesByDefault)))
            filter_.setDefaultSet(QString());
        return;
    }
    // Uses the name as the filter's list stores it at that index, not the text as typed.
    const QString stored = filter_.savedSetNames().at(found);
    if (ask.question(this, windowTitle(),
                     LoadText(Text::DoYouWant) + stored + LoadText(Text::ToBeDefaultList)))
        filter_.setDefaultSet(stored);
}

void FrmFiltre::applyChanges()
{
    // An empty used list stops the apply with a warning, and the dialog stays open.
    if (filter_.UsedTypes().isEmpty()) {
        formatsDialogs().message(this, QMessageBox::Warning, windowTitle(),
                                 LoadText(Text::ChooseAtLeastOneType));
        return;
    }
    // Hidden before applying, so any message shown while applying has no dialog behind it.
    hide();
    // Value-initialised to all false, then filled slot by slot from the boxes.
    std::array<bool, FormatFilter::kSlotCount> checks{};
    for (int i = 0; i < FormatFilter::kSlotCount; ++i)
        checks[static_cast<std::size_t>(i)] = check2_[static_cast<std::size_t>(i)]->isChecked();
    // Only a track that plays is closed; a paused one keeps the device it
    // was opened on until the next track opens.
    filter_.apply(checks, chkMp3Dll_->isChecked(), [] {
        PlaybackControl* playback = Seam<PlaybackControl>::provider();
        if (playback && playback->isPlaying())
            playback->closeAll();
    });
}

void FrmFiltre::cancelChanges()
{
    // The filter restores its own state; refreshing the lists here makes the next open show the
    // restored state.
    filter_.cancel();
    refreshLists();
    hide();
}

void FrmFiltre::closeEvent(QCloseEvent* event)
{
    // The close is ignored so the window object survives for reuse; it is hidden through the same
    // path as Cancel.
    event->ignore();
    cancelChanges();
}

void FrmFiltre::showAddRemoveMenu(QListWidget* list, const QPoint& globalPos)
{
    // Only the branch that fits the clicked list is enabled: Add for the available list, Remove
    // for the used list.
    mnuAdd_->setEnabled(list == list1_);
    mnuRem_->setEnabled(list == list2_);
    menu_->popup(globalPos);
}

bool FrmFiltre::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The filter is installed only on the two viewports, so any watched object other than
            // the first viewport is taken as the used list.
            QListWidget* list = watched == list1_->viewport() ? list1_ : list2_;
            showAddRemoveMenu(list, mouse->globalPosition().toPoint());
            // Returns true to consume the right-button release, so the list does not also handle
            // it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sonolux
