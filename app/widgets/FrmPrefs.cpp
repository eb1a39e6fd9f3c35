/*
 * Provides the widget side of the preferences dialog. FrmPrefs builds three pages: general check
 * boxes, a wallpaper chooser, and external programs with shortcut folders. Every change goes to a
 * PreferencesForm, whose questions are answered through preferencesDialogs() with this window as
 * parent. open() reloads the form and pushes its values into the widgets with signals blocked, so
 * showing them writes nothing back. Toggles, picture picks, program choices and shortcut edits
 * then reach the form. OK and Apply call the form's apply(); Cancel and closing only forget the
 * chosen picture. Path labels keep the full path in a "fullText" property and show it elided,
 * redone on every resize through the event filter.
 */
#include "app/widgets/FrmPrefs.h"

#include "app/widgets/PreferencesDialogs.h"
#include "app/widgets/WallpaperPreview.h"
#include "browser/FolderReader.h"
#include "browser/MountedVolumes.h"
#include "browser/widgets/VolumeList.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "platform/PathHelpers.h"
#include "platform/widgets/WorkArea.h"
#include "resources/SkinArt.h"
#include "ui/widgets/HoverFrameWatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace sonolux {
namespace {

// The pictures the wallpaper chooser lists. PNG, and JPEG under its long
// name, are what pictures here mostly are.
const QStringList kPictureTypes = {QStringLiteral("bmp"), QStringLiteral("gif"),
                                   QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("png")};

// The full folder path of each folder-tree item is stored under this role and read back when the
// item is activated.
constexpr int kFolderPathRole = Qt::UserRole;

// The heading gets its text later, in relabel(), so it can follow a language switch.
QLabel* heading(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QStringList sortedNames(QStringList names)
{
    // Ordering is case-insensitive, with a case-sensitive tie-break so that names differing only
    // in case keep a fixed order. For example, "b", "a", "A" sort to "A", "a", "b".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// A path box: the text as it is, sunken, cut with "..." in the middle when long.
QLabel* pathLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setBackgroundRole(QPalette::Base);
    label->setAutoFillBackground(true);
    label->setMinimumWidth(300);
    // The label only displays a path. It cannot be selected or edited.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // Long paths are cut in the middle to the room there is.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

void setElidedPath(QLabel* label, const QString& path)
{
    // The full path is kept apart from the shown text, so a later resize can elide again from the
    // whole path rather than from the cut one.
    label->setProperty("fullText", path);
    // The room is at least 40 pixels, so a label not yet laid out still shows some characters. For
    // example, a contents width of 300 leaves 294 pixels for the text.
    const int room = std::max(40, label->contentsRect().width() - 6);
    label->setText(label->fontMetrics().elidedText(path, Qt::ElideMiddle, room));
    label->setToolTip(path);
}

QString fullPath(const QLabel* label)
{
    // Empty for a label that was never given a path.
    return label->property("fullText").toString();
}

} // namespace

// The lambdas capture this, so every question is parented to this window. windowTitle() is read at
// call time, so the title follows the current language.
FrmPrefs::FrmPrefs(PreferencesEffects effects, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      form_(PreferencesQuestions{
                [this](const QString& title) {
                    return preferencesDialogs().chooseFolder(this, title);
                },
                [this](const QString& title, const QString& prompt, const QString& proposed) {
                    return preferencesDialogs().askText(this, title, prompt, proposed);
                },
                [this](const QString& text) {
                    return preferencesDialogs().question(this, windowTitle(), text);
                }},
            std::move(effects))
{
    setObjectName(QStringLiteral("FrmPrefs"));
    // While shown, the dialog blocks input to every other window of the application.
    setWindowModality(Qt::ApplicationModal);
    // The hover-frame watcher must exist before relabel(), which registers each check box with it.
    frames_ = new HoverFrameWatch(this);

    tabStrip1_ = new QTabWidget(this);
    tabStrip1_->setObjectName(QStringLiteral("TabStrip1"));
    // The tab captions are left empty here; relabel() fills them in.
    tabStrip1_->addTab(buildGeneralPage(), QString());
    tabStrip1_->addTab(buildAppearancePage(), QString());
    tabStrip1_->addTab(buildOtherPage(), QString());

    command1_[0] = new QPushButton(QStringLiteral("&OK"), this);
    command1_[0]->setObjectName(QStringLiteral("Command1(0)"));
    command1_[1] = new QPushButton(this);
    command1_[1]->setObjectName(QStringLiteral("Command1(1)"));
    command1_[2] = new QPushButton(this);
    command1_[2]->setObjectName(QStringLiteral("Command1(2)"));
    // Enter and Escape both leave without storing.
    command1_[2]->setDefault(true);
    for (QPushButton* button : command1_)
        button->setMinimumWidth(88);
    // OK stores and hides, Apply stores and stays open, and Cancel hides without storing.
    connect(command1_[0], &QPushButton::clicked, this, &FrmPrefs::accept);
    connect(command1_[1], &QPushButton::clicked, this, &FrmPrefs::applyNow);
    connect(command1_[2], &QPushButton::clicked, this, &FrmPrefs::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : command1_)
        buttons->addWidget(button);
    auto* column = new QVBoxLayout(this);
    column->addWidget(tabStrip1_, 1);
    column->addLayout(buttons);

    // relabel() touches widgets on all three pages, so it can only run after every page is built.
    relabel();
}

QWidget* FrmPrefs::buildGeneralPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PicFrame(0)"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(6);
    label4_ = heading(page, "Label4");
    column->addWidget(label4_);
    // Each box is kept in checks_ at its enum value, so check() finds it. The Count marker turns
    // into the video-files heading instead of a box.
    for (PrefCheck which : GeneralPageOrder()) {
        if (which == PrefCheck::Count) {
            column->addSpacing(8);
            label5_ = heading(page, "Label5");
            column->addWidget(label5_);
            continue;
        }
        auto* box = new QCheckBox(page);
        box->setObjectName(QLatin1String(PrefCheckOf(which).controlName));
        checks_[static_cast<std::size_t>(which)] = box;
        // A toggle reaches the form at once. Only Start affects another box, through
        // followStart().
        connect(box, &QCheckBox::toggled, this, [this, which](bool on) {
            form_.setChecked(which, on);
            if (which == PrefCheck::Start)
                followStart();
        });
        // Each box is as wide as its caption, so the hover frame fits it.
        if (which == PrefCheck::StartMinimize) {
            // The 24-pixel indent shows the box as depending on the Start box above it.
            auto* indented = new QHBoxLayout;
            indented->addSpacing(24);
            indented->addWidget(box);
            indented->addStretch();
            column->addLayout(indented);
        } else {
            column->addWidget(box, 0, Qt::AlignLeft);
        }
    }
    column->addStretch();
    return page;
}

QWidget* FrmPrefs::buildAppearancePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PicFrame(1)"));
    label2_ = heading(page, "Label2");

    drive1_ = new QComboBox(page);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    // activated fires only on the user's choice, so the index set inside showFolder() does not
    // loop back here.
    connect(drive1_, &QComboBox::activated, this, &FrmPrefs::showVolume);

    dir1_ = new QTreeWidget(page);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setHeaderHidden(true);
    dir1_->setRootIsDecorated(false);
    dir1_->setIndentation(12);
    dir1_->setItemsExpandable(false); // the path is always open down to the folder
    dir1_->setMinimumHeight(150);
    // A double click (or Enter) opens a folder, as a folder list does.
    connect(dir1_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // A null item is ignored.
        if (item)
            showFolder(item->data(0, kFolderPathRole).toString());
    });

    file1_ = new QListWidget(page);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setMinimumHeight(110);
    // The picture changes as the user moves through the list. showFolder() blocks this signal
    // while refilling, so entering a folder picks no picture.
    connect(file1_, &QListWidget::currentTextChanged, this, &FrmPrefs::pickPicture);

    picture1_ = new WallpaperPreview(page);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setMinimumSize(190, 150);

    // ShowTrans is not in GeneralPageOrder, so its box is made here. relabel() and showValues()
    // expect a box for every PrefChecks entry.
    checks_[static_cast<std::size_t>(PrefCheck::ShowTrans)] = new QCheckBox(page);
    QCheckBox* chkTrans = check(PrefCheck::ShowTrans);
    chkTrans->setObjectName(QStringLiteral("chkTrans"));
    connect(chkTrans, &QCheckBox::toggled, this,
            [this](bool on) { form_.setChecked(PrefCheck::ShowTrans, on); });

    auto* lists = new QVBoxLayout;
    lists->addWidget(drive1_);
    lists->addWidget(dir1_, 3);
    lists->addWidget(file1_, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(picture1_, 1);
    side->addWidget(chkTrans, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->addLayout(lists, 3);
    row->addLayout(side, 2);
    auto* column = new QVBoxLayout(page);
    column->addWidget(label2_);
    column->addLayout(row, 1);
    return page;
}

QWidget* FrmPrefs::buildOtherPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PicFrame(2)"));
    label1_[0] = heading(page, "Label1(0)");
    picLaunch_ = new QLabel(page);
    picLaunch_->setObjectName(QStringLiteral("PicLaunch"));
    picLaunch_->setPixmap(SkinArt::toolbarIcon("progext").pixmap(QSize(16, 16)));
    auto* title = new QHBoxLayout;
    title->addWidget(picLaunch_);
    title->addWidget(label1_[0], 1);

    auto* programs = new QGridLayout;
    programs->setHorizontalSpacing(4);
    programs->setVerticalSpacing(3);
    programs->setColumnStretch(1, 1);
    // One row per external program: its one-based number, the path label and the "..." button.
    // Each button passes its own index to chooseProgram().
    for (int i = 0; i < PreferencesForm::kProgramCount; ++i) {
        auto* number = new QLabel(QString::number(i + 1), page);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        QLabel* label = pathLabel(page, QStringLiteral("LblLaunch(%1)").arg(i));
        auto* button = new QPushButton(QStringLiteral("..."), page);
        button->setObjectName(QStringLiteral("CmdLaunch(%1)").arg(i));
        button->setFixedWidth(32);
        // i is captured by value, so each button keeps its own row index.
        connect(button, &QPushButton::clicked, this, [this, i] { chooseProgram(i); });
        lblLaunch_[static_cast<std::size_t>(i)] = label;
        cmdLaunch_[static_cast<std::size_t>(i)] = button;
        number->setBuddy(button);
        programs->addWidget(number, i, 0);
        programs->addWidget(label, i, 1);
        programs->addWidget(button, i, 2);
    }

    label1_[1] = heading(page, "Label1(1)");
    combo1_ = new QComboBox(page);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setMinimumWidth(160);
    // The user's index goes to showShortcut(), which lets the form validate it.
    connect(combo1_, &QComboBox::activated, this, &FrmPrefs::showShortcut);
    command2_[0] = new QPushButton(page);
    command2_[0]->setObjectName(QStringLiteral("Command2(0)"));
    command2_[1] = new QPushButton(page);
    command2_[1]->setObjectName(QStringLiteral("Command2(1)"));
    connect(command2_[0], &QPushButton::clicked, this, &FrmPrefs::addShortcut);
    connect(command2_[1], &QPushButton::clicked, this, &FrmPrefs::removeShortcut);
    lblShort_ = pathLabel(page, QStringLiteral("LblShort"));
    // The filter re-elides these labels on resize and shows a program's full path on double-click.
    for (QLabel* label : lblLaunch_)
        label->installEventFilter(this);
    lblShort_->installEventFilter(this);
    auto* shortcutRow = new QHBoxLayout;
    shortcutRow->addWidget(combo1_, 1);
    shortcutRow->addWidget(command2_[0]);
    shortcutRow->addWidget(command2_[1]);

    auto* column = new QVBoxLayout(page);
    column->addLayout(title);
    column->addLayout(programs);
    column->addSpacing(10);
    column->addWidget(label1_[1]);
    column->addLayout(shortcutRow);
    column->addWidget(lblShort_);
    column->addStretch();
    return page;
}

QCheckBox* FrmPrefs::check(PrefCheck which) const
{
    // PrefCheck::Count, or anything beyond it, gives nullptr rather than reading past the array.
    return which < PrefCheck::Count ? checks_[static_cast<std::size_t>(which)] : nullptr;
}

QWidget* FrmPrefs::preview() const
{
    return picture1_;
}

QPushButton* FrmPrefs::button(const QString& name) const
{
    // Buttons are found by object name, for example "Command1(2)" or "CmdLaunch(0)".
    return findChild<QPushButton*>(name);
}

// Every caption comes from LoadText, so calling this again after a language switch retranslates
// the whole dialog.
void FrmPrefs::relabel()
{
    setWindowTitle(LoadText(Text::PreferencesTitle));
    tabStrip1_->setTabText(0, LoadText(Text::GeneralPage));
    tabStrip1_->setTabText(1, LoadText(Text::AppearancePage));
    tabStrip1_->setTabText(2, LoadText(Text::OtherPage));
    // Each page's accessible name follows its tab text.
    for (int page = 0; page < 3; ++page)
        tabStrip1_->widget(page)->setAccessibleName(tabStrip1_->tabText(page));
    label4_->setText(LoadText(Text::GeneralPage));
    label5_->setText(LoadText(Text::VideoFiles));
    // The loop dereferences each box, so it relies on ShowTrans having been made on the appearance
    // page.
    for (const PrefCheckInfo& info : PrefChecks()) {
        QCheckBox* box = check(info.check);
        box->setText(LoadText(info.textNumber));
        // The frame stands two pixels out of the caption, whatever its language.
        frames_->watch(box, box->sizeHint().width() + 4, true);
    }

    label2_->setText(LoadText(Text::SelectWallpaper));
    // Lists have no caption of their own: each is named for what it chooses.
    drive1_->setAccessibleName(LoadText(Text::CurrentDrive));
    dir1_->setAccessibleName(LoadText(Text::SelectedFolder));
    file1_->setAccessibleName(LoadText(Text::SelectWallpaper));
    picture1_->setAccessibleName(LoadText(Text::Wallpaper));

    label1_[0]->setText(LoadText(Text::SelectExternalApps));
    picLaunch_->setAccessibleName(LoadText(Text::SelectExternalApps));
    for (int i = 0; i < PreferencesForm::kProgramCount; ++i) {
        // For example, i = 0 gives the caption followed by " 1".
        const QString what = LoadText(Text::SelectExternalApps) + QStringLiteral(" %1").arg(i + 1);
        programButton(i)->setToolTip(what);
        programButton(i)->setAccessibleName(what);
        programLabel(i)->setAccessibleName(what);
    }
    label1_[1]->setText(LoadText(Text::SelectShortcutFolders));
    combo1_->setAccessibleName(LoadText(Text::SelectShortcutFolders));
    lblShort_->setAccessibleName(LoadText(Text::SelectShortcutFolders));
    command2_[0]->setText(LoadText(Text::Add));
    command2_[1]->setText(LoadText(Text::Delete));

    command1_[1]->setText(LoadText(Text::Apply));
    command1_[2]->setText(LoadText(Text::Cancel));
}

void FrmPrefs::open()
{
    // The form is reloaded on each opening, so values stored elsewhere since the last opening are
    // shown.
    form_.load();
    showValues();
    // The dialog always opens on the first page.
    tabStrip1_->setCurrentIndex(0);
    // Size and centring are fixed only on the first opening. Later openings keep the window where
    // the user left it.
    if (!placed_) {
        adjustSize();
        setFixedSize(size());
        CentreOnWorkArea(this);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void FrmPrefs::showValues()
{
    for (const PrefCheckInfo& info : PrefChecks()) {
        // The blocker keeps setChecked from echoing back through toggled. The dependent box is
        // then updated once, by followStart().
        const QSignalBlocker quiet(check(info.check));
        check(info.check)->setChecked(form_.checked(info.check));
    }
    followStart();
    for (int i = 0; i < PreferencesForm::kProgramCount; ++i) {
        setElidedPath(programLabel(i), form_.programLabel(i));
        programLabel(i)->setAccessibleDescription(form_.programLabel(i));
    }
    fillShortcutList();
    // -1 clears the selection, empties the path label and disables "Supprimer".
    showShortcut(-1);

    // The chooser opens where the wallpaper in use lies, else at home.
    driveRoots_ = FillVolumeList(drive1_);
    // The preview starts empty: the stored picture is not shown until the user picks one.
    picture1_->clear();
    const QString stored = ReadPref(QStringLiteral("Picture"), QString());
    const QString folder = stored.isEmpty() ? QString() : FolderOf(stored);
    // Home is used when no picture is stored or its folder no longer exists.
    showFolder(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath());
}

void FrmPrefs::followStart()
{
    check(PrefCheck::StartMinimize)->setEnabled(form_.enabled(PrefCheck::StartMinimize));
}

void FrmPrefs::showVolume(int index)
{
    // Out-of-range indexes, such as -1 from an empty list, are ignored.
    if (index < 0 || index >= driveRoots_.size())
        return;
    const QString root = driveRoots_.at(index);
    // The check repeats after each retry until the volume answers or the user gives up.
    while (!VolumeReady(root)) {
        if (!preferencesDialogs().retry(this, windowTitle(), LoadText(Text::DriveNotAvailable))) {
            // The list goes back to the volume of the folder still shown.
            showFolder(folder_);
            // Returning here leaves the chooser on the folder it was already showing.
            return;
        }
    }
    showFolder(root);
}

void FrmPrefs::showFolder(const QString& folder)
{
    // cleanPath followed by AddBackslash gives a path ending in '/'. That is the form compared
    // with folder_ and joined with names below.
    const QString shown = AddBackslash(QDir::cleanPath(folder));
    const FolderContents contents =
        ReadFolder(QFile::encodeName(shown), kPictureTypes, FolderReadOptions{});
    // An unreadable folder is still entered when nothing is shown yet, or when it is the folder
    // already shown. Otherwise the view stays as it was.
    if (!contents.readable && !folder_.isEmpty() && shown != folder_)
        return; // a folder that cannot be read is not entered
    folder_ = shown;

    // The folder list: the path from the root down, then the sub-folders.
    dir1_->clear();
    QStyle* style = QApplication::style();
    const QIcon open = style->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* parent = nullptr;
    QString path = QStringLiteral("/");
    // One tree item per path part, each carrying its own path. For example, "/home/user/" gives
    // items "/", "home" and "user" with paths "/", "/home/" and "/home/user/".
    const QStringList parts = folder_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = -1; i < parts.size(); ++i) {
        if (i >= 0)
            path += parts.at(i) + QLatin1Char('/');
        const QString name = i < 0 ? QStringLiteral("/") : parts.at(i);
        auto* item =
            parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(dir1_, {name});
        item->setIcon(0, open);
        item->setData(0, kFolderPathRole, path);
        parent = item;
    }
    QStringList subfolders;
    for (const SubfolderEntry& entry : contents.subfolders)
        subfolders << QFile::decodeName(entry.name);
    // Sub-folders hang under the deepest item, with the closed icon and a path that ends in '/'.
    for (const QString& name : sortedNames(subfolders)) {
        auto* item = new QTreeWidgetItem(parent, {name});
        item->setIcon(0, closed);
        item->setData(0, kFolderPathRole, folder_ + name + QLatin1Char('/'));
    }
    dir1_->expandAll();
    dir1_->setCurrentItem(parent);
    dir1_->scrollToItem(parent);

    // The file list: the pictures of the folder.
    QStringList pictures;
    for (const MediaFileEntry& file : contents.files)
        pictures << file.name;
    {
        // Blocked so that refilling the list picks no picture and no selection is reported.
        const QSignalBlocker quiet(file1_);
        file1_->clear();
        file1_->addItems(sortedNames(pictures));
    }

    // The volume list follows: the longest root that holds the folder.
    int best = -1;
    // The longest matching root wins. With roots "/" and "/media/usb/" and folder
    // "/media/usb/Pics/", "/media/usb/" is chosen. With no match, best stays -1 and the combo
    // shows nothing.
    for (int i = 0; i < driveRoots_.size(); ++i)
        if (folder_.startsWith(driveRoots_.at(i)) &&
            (best < 0 || driveRoots_.at(i).size() > driveRoots_.at(best).size()))
            best = i;
    const QSignalBlocker quiet(drive1_);
    drive1_->setCurrentIndex(best);
}

void FrmPrefs::pickPicture(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    // folder_ ends with '/', so appending the file name gives the full path.
    const QString path = folder_ + fileName;
    // The form only remembers the picture. It is stored and set as wallpaper at apply().
    form_.choosePicture(path);
    picture1_->showPicture(path);
}

void FrmPrefs::chooseProgram(int index)
{
    // The chooser starts in the process's current directory.
    const QString path = preferencesDialogs().chooseProgram(
        this, LoadText(Text::SelectExternalApps), QDir::currentPath());
    if (path.isEmpty())
        return;
    form_.setProgram(index, path);
    // The label shows the form's shortened path, not the text the chooser returned.
    setElidedPath(programLabel(index), form_.programLabel(index));
    programLabel(index)->setAccessibleDescription(form_.programLabel(index));
}

void FrmPrefs::fillShortcutList()
{
    combo1_->clear();
    // The names appear in the form's order. The caller restores the selection afterwards.
    combo1_->addItems(form_.shortcuts().names);
}

void FrmPrefs::showShortcut(int index)
{
    form_.selectShortcut(index);
    // The combo follows the index the form kept, which is -1 when the requested one was out of
    // range.
    combo1_->setCurrentIndex(form_.selectedShortcut());
    setElidedPath(lblShort_, form_.selectedShortcutPath());
    lblShort_->setAccessibleDescription(form_.selectedShortcutPath());
    command2_[1]->setEnabled(form_.selectedShortcut() >= 0);
}

void FrmPrefs::addShortcut()
{
    if (!form_.addShortcut())
        return;
    fillShortcutList();
    // The added or replaced shortcut is the last entry, and the form has already selected it.
    showShortcut(form_.selectedShortcut());
}

void FrmPrefs::removeShortcut()
{
    if (!form_.removeShortcut())
        return;
    fillShortcutList();
    showShortcut(-1);
}

void FrmPrefs::accept()
{
    form_.apply();
    // hide() rather than close(): closing would pass through closeEvent and cancel.
    hide();
}

void FrmPrefs::applyNow()
{
    form_.apply();
    // Apply leaves the dialog open, so the user can keep editing.
    update();
}

void FrmPrefs::cancel()
{
    form_.cancel();
    hide();
}

void FrmPrefs::closeEvent(QCloseEvent* event)
{
    // Closing never destroys the window. It acts like "Annuler", and the dialog can be opened
    // again.
    event->ignore();
    cancel();
}

void FrmPrefs::keyPressEvent(QKeyEvent* event)
{
    // Escape presses "Annuler" wherever the focus is, as a dialog's does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        command1_[2]->click();
        return;
    }
    // Enter presses the button that has the focus, else the default button
    // ("Annuler"); in a list it has already opened the item.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(focus)) {
            button->click();
            return;
        }
        // In an item view, Enter reaches the view, which has already opened the item.
        if (!qobject_cast<QAbstractItemView*>(focus)) {
            command1_[2]->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool FrmPrefs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // Re-elided from the full path kept in the property, so widening a label brings back the
        // hidden middle.
        if (auto* label = qobject_cast<QLabel*>(watched))
            setElidedPath(label, fullPath(label));
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QLabel* label : lblLaunch_) {
            // A double-click on an empty program label is passed on.
            if (watched == label && !fullPath(label).isEmpty()) {
                preferencesDialogs().message(this, QMessageBox::Information, windowTitle(),
                                             fullPath(label));
                // The double-click is consumed so the label does nothing further with it.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sonolux
