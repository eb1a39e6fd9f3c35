/*
 * Builds and runs the main window: its menus and actions, the left tab pages, the playlist stack,
 * the hand-placed bands and the status bar with its clock, hint line and about button. The
 * constructor's order matters: menus come first so that setMenuPictures and the tool bars find
 * their actions, then the panes and status bar, and relabel last, which captions the menus and
 * actions recorded in captions_ in the current language. layoutMainWindow places the bands through
 * MainWindowLayout whenever the central widget resizes; subsystems plug in their widgets through
 * the set...Pane methods and take their actions through action(). Closing first asks the other
 * windows holding unsaved work to let it go, then stores the window's place and quits the
 * application.
 */
#include "ui/Sono.h"

#include "core/AppState.h"
#include "core/PlaybackControl.h"
#include "core/Preferences.h"
#include "core/Seam.h"
#include "core/TextTable.h"
#include "core/UnsavedWork.h"
#include "resources/SkinArt.h"
#include "ui/MainWindowLayout.h"
#include "ui/widgets/CommandBand.h"
#include "ui/widgets/MainToolBars.h"
#include "ui/widgets/SplitArea.h"
#include "ui/widgets/ToolBand.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace sonolux {
namespace {

// True when the menu holds an enabled item (searching its sub-menus); sets
// each sub-menu's own entry accordingly.
bool enableSubmenus(QMenu* menu)
{
    // Separators are skipped, so a menu holding only separators counts as empty. A sub-menu's
    // entry is set before it is read back, so an item whose sub-menu has nothing enabled no longer
    // counts towards its parent.
    bool any = false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (QMenu* sub = action->menu())
            action->setEnabled(enableSubmenus(sub));
        any = any || action->isEnabled();
    }
    return any;
}

} // namespace

Sono::Sono(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Sono"));
    setWindowTitle(QStringLiteral("Orvane Sonolux"));
    setWindowIcon(SkinArt::appIcon());
    buildMenus();
    setMenuPictures();
    buildPanes();
    // The tool bars are given the whole window after the menus and panes exist; relabel, which
    // runs next, captions them as well through toolBars_.
    toolBars_ = new MainToolBars(*this);
    relabel();
}

Sono::~Sono() = default;

QMenu* Sono::addMenu(QMenu* parent, MainMenu id, const char* name, int textNumber,
                     const QString& fixedCaption)
{
    // Without a parent the menu is a top-level QMenu owned by the window: either a bar menu the
    // caller adds to the bar, or a pop-up. Its title stays empty until relabel reads the caption
    // recorded here.
    QMenu* menu = parent ? parent->addMenu(QString()) : new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    menus_[static_cast<std::size_t>(id)] = menu;
    captions_.insert(menu, Caption{textNumber, fixedCaption});
    return menu;
}

QAction* Sono::addItem(QMenu* menu, MainAction id, const char* name, int textNumber,
                       const QString& fixedCaption)
{
    // The text stays empty until relabel; captions_ records whether it comes from the text table,
    // for a non-zero number, or from the fixed string.
    QAction* action = menu->addAction(QString());
    action->setObjectName(QLatin1String(name));
    action->setEnabled(false); // enabled by the subsystem that serves it
    actions_[static_cast<std::size_t>(id)] = action;
    captions_.insert(action, Caption{textNumber, fixedCaption});
    return action;
}

QAction* Sono::addSeparator(QMenu* menu, MainAction id, const char* name)
{
    // Separators are registered as actions too, so a subsystem can show or hide them together with
    // the items they divide; they get no caption.
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    actions_[static_cast<std::size_t>(id)] = separator;
    return separator;
}

void Sono::buildMenus()
{
    using A = MainAction;
    using M = MainMenu;
    QMenuBar* bar = menuBar();

    // File
    QMenu* file = addMenu(nullptr, M::File, "mnuShell", Text::FileMenu);
    bar->addMenu(file);
    addItem(file, A::NewList, "mnuNew", Text::NewList)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addItem(file, A::OpenList, "mnuOpen", Text::Open)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    addItem(file, A::SaveList, "mnuSave", Text::SaveAs)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QMenu* shortcut = addMenu(file, M::Shortcut, "mnuShellShortCut", Text::PlaceShortcut);
    addItem(shortcut, A::ShortcutOnDesktop, "mnuShellSLX(0)", Text::OnDesktop);
    addItem(shortcut, A::ShortcutAtStartup, "mnuShellSLX(1)", Text::AtStartUp);
    file->addSeparator();
    addItem(file, A::Stop, "mnuCommand(0)", Text::Stop);
    addItem(file, A::PauseResume, "mnuCommand(1)", Text::PauseOnOff);
    addItem(file, A::Play, "mnuCommand(2)", Text::Play);
    addItem(file, A::Previous, "mnuCommand(3)", Text::Previous);
    addItem(file, A::Next, "mnuCommand(4)", Text::Next);
    file->addSeparator();
    addItem(file, A::Quit, "mnuTrayQuit", Text::Quit);

    // Options
    QMenu* options = addMenu(nullptr, M::Options, "mnuOptions", 0, QStringLiteral("&Options"));
    bar->addMenu(options);
    addItem(options, A::Loop, "mnuLoop", Text::LoopMode)->setCheckable(true);
    addItem(options, A::Shuffle, "mnuShuffle", Text::ShuffleMode)->setCheckable(true);
    addItem(options, A::OnTop, "mnuOntop", Text::OnTop)->setCheckable(true);
    options->addSeparator();
    addItem(options, A::FileFormats, "mnuPattern", Text::FileFormats);
    QMenu* setup = addMenu(options, M::Setup, "mnuSetup", 0, QStringLiteral("Configuration"));
    addItem(setup, A::PlayerSetup, "mnuPanel", Text::PlayerSetup);
    addItem(setup, A::Preferences, "mnuPrefs", 0, QStringLiteral("Preferences..."));
    addItem(setup, A::MciSetup, "mnuMciSetup", Text::MciWizard);
    options->addSeparator();
    QMenu* speed = addMenu(options, M::Speed, "mnuSpeed", Text::Speed);
    addItem(speed, A::SpeedSlow, "mnuSpeed2(0)", Text::SpeedSlow)->setCheckable(true);
    addItem(speed, A::SpeedNormal, "mnuSpeed2(1)", Text::SpeedNormal)->setCheckable(true);
    addItem(speed, A::SpeedFast, "mnuSpeed2(2)", Text::SpeedFast)->setCheckable(true);
    speed->addSeparator();
    addItem(speed, A::SpeedSlower, "mnuSpeed3(0)", Text::SpeedSlower);
    addItem(speed, A::SpeedFaster, "mnuSpeed3(1)", Text::SpeedFaster);
    QMenu* mp3 = addMenu(options, M::Mp3Priority, "mnuMP3", Text::Mp3Priority);
    // A QActionGroup is exclusive by default, so checking one priority unchecks the other; both
    // items are made checkable once they are grouped.
    auto* priorities = new QActionGroup(this);
    priorities->addAction(
        addItem(mp3, A::Mp3PriorityNormal, "mnuMP3Prior(0)", Text::PriorityNormal));
    priorities->addAction(addItem(mp3, A::Mp3PriorityHigh, "mnuMP3Prior(1)", Text::PriorityHigh));
    for (QAction* item : priorities->actions())
        item->setCheckable(true);
    options->addSeparator();
    addItem(options, A::Mixer, "mnuMIXER", Text::Mixer);
    QMenu* property =
        addMenu(options, M::MediaProperties, "mnuProperty", Text::MultimediaProperties);
    addItem(property, A::MediaPropertiesWave, "mnuPMEDIA(0)", 0, QStringLiteral("Wave"));
    addItem(property, A::MediaPropertiesMidi, "mnuPMEDIA(1)", 0, QStringLiteral("Midi"));
    addItem(property, A::MediaPropertiesVideo, "mnuPMEDIA(2)", 0, QStringLiteral("Video"));
    addItem(property, A::MediaPropertiesAdvanced, "mnuPMEDIA(3)", Text::AdvancedMedia);
    addItem(options, A::Associate, "mnuAssociate", Text::FileAssociation);

    // Karaoke: a menu-bar item of its own.
    QAction* karaoke = bar->addAction(QString());
    // Karaoke and Karaoke Maker are plain actions on the bar itself rather than menus, so they are
    // registered by hand with fixed captions.
    karaoke->setObjectName(QStringLiteral("mnuKaraoke"));
    karaoke->setEnabled(false);
    actions_[static_cast<std::size_t>(A::Karaoke)] = karaoke;
    captions_.insert(karaoke, Caption{0, QStringLiteral("<< Karaoke Player >>")});
    QAction* maker = bar->addAction(QString());
    maker->setObjectName(QStringLiteral("mnuKOK"));
    maker->setEnabled(false);
    actions_[static_cast<std::size_t>(A::KaraokeMaker)] = maker;
    captions_.insert(maker, Caption{0, QStringLiteral("<< Karaoke Maker >>")});

    // External programs
    QMenu* launch = addMenu(nullptr, M::ExternalPrograms, "mnuLaunch", Text::LaunchWith);
    bar->addMenu(launch);
    addItem(launch, A::ExternalPrograms, "mnuLaunch2(0)", Text::SelectExternalPrograms);

    // Language: the same two words in both languages.
    QMenu* lang = addMenu(nullptr, M::Language, "mnuLang", 0, QStringLiteral("Langage"));
    bar->addMenu(lang);
    auto* languages = new QActionGroup(this);
    const struct
    {
        MainAction id;
        const char* name;
        QString caption;
    } languageItems[] = {{A::LanguageFrench, "mnuLang2(0)", QStringLiteral("Français")},
                         {A::LanguageEnglish, "mnuLang2(1)", QStringLiteral("English")}};
    // Index i is the number SwitchLanguage takes: 0 for French and 1 for English, in the order of
    // languageItems. Unlike the other items these are enabled here, and a switch relabels the
    // whole window before languageChanged goes out.
    for (int i = 0; i < 2; ++i) {
        QAction* item =
            addItem(lang, languageItems[i].id, languageItems[i].name, 0, languageItems[i].caption);
        item->setCheckable(true);
        item->setEnabled(true);
        languages->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] {
            SwitchLanguage(i);
            relabel();
            emit languageChanged();
        });
    }

    // Help
    QMenu* help = addMenu(nullptr, M::Help, "mnuHelp", Text::HelpMenu);
    bar->addMenu(help);
    addItem(help, A::HelpContents, "mnuHelpSom", Text::HelpSummary);
    QMenu* uninstall = addMenu(help, M::Uninstall, "mnuUn", Text::Uninstall);
    addItem(uninstall, A::ScanVerb, "mnuUnScan(0)", Text::AddRemove);
    QAction* removePrefs =
        addItem(uninstall, A::RemovePreferences, "mnuUnScan(1)", Text::RemovePreferences);
    removePrefs->setEnabled(true);
    // The question defaults to No, so pressing Enter keeps the preferences.
    connect(removePrefs, &QAction::triggered, this, [this] {
        const auto answer =
            QMessageBox::question(this, windowTitle(), LoadText(Text::ConfirmRemovePreferences),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            RemoveAllPreferences();
    });
    help->addSeparator();
    addItem(help, A::About, "mnuTrayAbout", Text::About);

    // Pop-up menus, never in the menu bar.
    QMenu* list = addMenu(nullptr, M::List, "mnuList", 0, QStringLiteral("LISTE"));
    QMenu* selection = addMenu(list, M::ListSelection, "mnuSelection", Text::SelectionMenu);
    addItem(selection, A::RemoveSelection, "mnuSupprSel", Text::RemoveFromList);
    QMenu* copySel = addMenu(selection, M::ListCopySelection, "mnuCopySel", Text::CopyTo);
    addItem(copySel, A::CopySelectionToMedia, "mnuCopySel2(0)", Text::MediaFolder);
    addItem(copySel, A::CopySelectionToFolder, "mnuCopySel2(1)", Text::PickFolder);
    QMenu* moveSel = addMenu(selection, M::ListMoveSelection, "mnuMoveSel", Text::MoveTo);
    addItem(moveSel, A::MoveSelectionToMedia, "mnuMoveSel2(0)", Text::MediaFolder);
    addItem(moveSel, A::MoveSelectionToFolder, "mnuMoveSel2(1)", Text::PickFolder);
    addItem(selection, A::TrashSelection, "mnuDelSel", Text::SendToRecycleBin);
    QMenu* launch3 = addMenu(list, M::ListExternalPrograms, "mnuLaunch3", Text::LaunchWith);
    addItem(launch3, A::ListExternalPrograms, "mnuLaunch4(0)", Text::SelectExternalPrograms);
    addItem(list, A::ListFolderProperties, "mnuPropDir2", Text::AdvancedProperties);
    addSeparator(list, A::ListSelectionSeparator, "mnuSepSelection");
    QMenu* view = addMenu(list, M::ListView, "mnuView", Text::ViewMenu);
    addItem(view, A::ListViewList, "mnuView1(2)", Text::ListView)->setCheckable(true);
    addItem(view, A::ListViewDetails, "mnuView1(3)", Text::DetailsView)->setCheckable(true);
    QMenu* sort = addMenu(list, M::ListSort, "mnuSort", Text::SortBy);
    addItem(sort, A::SortByName, "mnuSortBy(0)", Text::ColumnName)->setCheckable(true);
    addItem(sort, A::SortByPath, "mnuSortBy(1)", Text::ColumnPath)->setCheckable(true);
    addItem(sort, A::SortBySize, "mnuSortBy(2)", Text::ColumnSize)->setCheckable(true);
    addItem(sort, A::SortByType, "mnuSortBy(3)", Text::ColumnType)->setCheckable(true);
    addItem(sort, A::SortByDate, "mnuSortBy(4)", Text::ColumnDate)->setCheckable(true);
    sort->addSeparator();
    addItem(sort, A::SortNot, "mnuSortNot", Text::DoNotSort)->setCheckable(true);
    sort->addSeparator();
    addItem(sort, A::SortAscending, "mnuSortWay(0)", Text::SortForward)->setCheckable(true);
    addItem(sort, A::SortDescending, "mnuSortWay(1)", Text::SortReverse)->setCheckable(true);
    addSeparator(list, A::ListSeparator, "mnuSeparator");
    addItem(list, A::ListFind, "mnuFind", Text::Find);

    QMenu* add = addMenu(nullptr, M::Add, "mnuAdd", 0, QStringLiteral("Ajouter"));
    QMenu* addWhat = addMenu(add, M::AddWhat, "mnuAddWhat", Text::Add);
    addItem(addWhat, A::AddAll, "mnuAddAll", Text::All);
    addItem(addWhat, A::AddSelection, "mnuAddSel", Text::Selection);
    QMenu* finder = addMenu(add, M::Scan, "mnuFinder", Text::Scan);
    addItem(finder, A::ScanFolder, "mnuFindDir", Text::SelectedFolder);
    addItem(finder, A::ScanDrive, "mnuFindDrive", Text::CurrentDrive);
    addItem(add, A::BrowserFileFormats, "mnuFormat", Text::FileFormats);
    QMenu* view2 = addMenu(add, M::BrowserView, "mnuView2", Text::ViewMenu);
    addItem(view2, A::BrowserViewList, "mnuView3(2)", Text::ListView)->setCheckable(true);
    addItem(view2, A::BrowserViewDetails, "mnuView3(3)", Text::DetailsView)->setCheckable(true);
    QMenu* sort2 = addMenu(add, M::BrowserSort, "mnuSort2", Text::SortBy);
    addItem(sort2, A::BrowserSortByName, "mnuSortBy2(0)", Text::ColumnName)->setCheckable(true);
    addItem(sort2, A::BrowserSortBySize, "mnuSortBy2(1)", Text::ColumnSize)->setCheckable(true);
    addItem(sort2, A::BrowserSortByType, "mnuSortBy2(2)", Text::ColumnType)->setCheckable(true);
    addItem(sort2, A::BrowserSortByDate, "mnuSortBy2(3)", Text::ColumnDate)->setCheckable(true);
    addItem(add, A::BrowserFind, "mnuFind2", Text::Find);
    addItem(add, A::BrowserFolderProperties, "mnuPropDir", Text::AdvancedProperties);
    addItem(add, A::BrowserHelp, "mnuHelpSel", Text::HelpMenu);

    QMenu* lyrics = addMenu(nullptr, M::Lyrics, "mnuLyrics", 0, QString());
    addItem(lyrics, A::AlignLeft, "mnuAlign(0)", Text::AlignLeft)->setCheckable(true);
    addItem(lyrics, A::AlignCentre, "mnuAlign(1)", Text::AlignCenter)->setCheckable(true);
    addItem(lyrics, A::AlignRight, "mnuAlign(2)", Text::AlignRight)->setCheckable(true);
    lyrics->addSeparator();
    addItem(lyrics, A::Bold, "mnuGras", Text::Bold)->setCheckable(true);
    addItem(lyrics, A::Italic, "mnuItalic", Text::Italic)->setCheckable(true);
    addItem(lyrics, A::Underline, "mnuUnder", Text::Underline)->setCheckable(true);

    const QString toMedia = QStringLiteral("Répertoire MEDIA");
    const QString toFolder = QStringLiteral("Choisir répertoire");
    QMenu* copy = addMenu(nullptr, M::Copy, "mnuCopy", 0, QString());
    addItem(copy, A::CopyToMedia, "mnuCOPY2(0)", 0, toMedia);
    addItem(copy, A::CopyToFolder, "mnuCOPY2(1)", 0, toFolder);
    QMenu* move = addMenu(nullptr, M::Move, "mnuMove", 0, QString());
    addItem(move, A::MoveToMedia, "mnuMOVE2(0)", 0, toMedia);
    addItem(move, A::MoveToFolder, "mnuMOVE2(1)", 0, toFolder);

    QMenu* tray = addMenu(nullptr, M::Tray, "mnuTray", 0, QString());
    addItem(tray, A::Restore, "mnuShow", Text::Restore);
    // The tray menu reuses the File menu's About and Quit actions, so whatever enables or captions
    // them there does so here too.
    tray->addAction(action(A::About));
    tray->addAction(action(A::Quit));

    // The tool bar's own items, served like the menus' by their subsystems
    // and captioned with their tips.
    const struct
    {
        MainAction id;
        const char* name;
        int textNumber;
    } ownItems[] = {{A::ScanFromFolder, "tbrScan", Text::ScanFrom},
                    {A::RenameCurrentFile, "tbrRename", Text::RenameCurrentFile},
                    {A::TrashCurrentFile, "tbrDelete", Text::TrashCurrentFile},
                    {A::RemoveCurrentEntry, "tbrRemove", Text::RemoveCurrentFile}};
    for (const auto& item : ownItems) {
        // No menu holds these actions, so the window itself owns them; the tool bars show them.
        auto* own = new QAction(this);
        own->setObjectName(QLatin1String(item.name));
        own->setEnabled(false);
        actions_[static_cast<std::size_t>(item.id)] = own;
        captions_.insert(own, Caption{item.textNumber, QString()});
    }

    // Two items of the menu bar itself, hidden until the open track has a
    // tag to edit or is a CD track.
    const struct
    {
        MainAction id;
        const char* name;
        const char* caption;
    } barItems[] = {{A::TagEditor, "mnuID3", "<< ID3 Tag Edit >>"},
                    {A::CdInformation, "mnuCDInfo", "<< CD Informations >>"}};
    for (const auto& item : barItems) {
        auto* own = new QAction(this);
        own->setObjectName(QLatin1String(item.name));
        own->setEnabled(false);
        own->setVisible(false);
        bar->addAction(own);
        actions_[static_cast<std::size_t>(item.id)] = own;
        captions_.insert(own, Caption{0, QString::fromLatin1(item.caption)});
    }

    // A sub-menu is offered only while one of its items is: items nobody
    // serves leave whole sub-menus greyed instead of opening empty ones.
    for (QMenu* each : menus_) {
        // This runs after every menu exists: each MainMenu entry is made by an addMenu call above,
        // so no slot is null. Only the entries of sub-menus inside the shown menu change; the
        // shown menu's own entry stays as it is.
        connect(each, &QMenu::aboutToShow, this, [each] { enableSubmenus(each); });
    }

    // Quit is the one File item enabled here. It closes the window, and closeEvent then runs the
    // whole shut-down.
    QAction* quit = action(A::Quit);
    quit->setEnabled(true);
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void Sono::setMenuPictures()
{
    // The File menu: the playlist commands and the transport.
    const struct
    {
        MainAction item;
        int image;
    } pictures[] = {{MainAction::NewList, 1},     {MainAction::OpenList, 2},
                    {MainAction::SaveList, 3},    {MainAction::Stop, 5},
                    {MainAction::PauseResume, 6}, {MainAction::Play, 7},
                    {MainAction::Previous, 8},    {MainAction::Next, 9}};
    // The numbers pick pictures from the skin's menu set; items not listed get no icon.
    for (const auto& picture : pictures)
        action(picture.item)->setIcon(SkinArt::menuIcon(picture.image));
}

void Sono::buildPanes()
{
    leftTabs_ = new QTabWidget;
    leftTabs_->setObjectName(QStringLiteral("TabStrip1"));
    // setTabPane turns a LeftTab into an index, so it relies on this page order: browser, lyrics,
    // properties. Each page gets a margin-free vertical layout for the pane added later.
    for (const char* name : {"picBrowser", "picLyrics", "picProperties"}) {
        auto* page = new QWidget(leftTabs_);
        page->setObjectName(QLatin1String(name));
        page->setLayout(new QVBoxLayout);
        page->layout()->setContentsMargins(0, 0, 0, 0);
        leftTabs_->addTab(page, QString());
    }
    // Lyrics and track properties arrive with their own subsystems.
    leftTabs_->setTabEnabled(1, false);
    leftTabs_->setTabEnabled(2, false);

    rightPane_ = new QStackedWidget;
    rightPane_->setObjectName(QStringLiteral("rightPane"));
    // A blank first page keeps the stack's current widget non-null until setPlaylistPane adds the
    // playlist; firstStartSize finds no view on it and falls back to its default list width.
    auto* empty = new QWidget(rightPane_);
    rightPane_->addWidget(empty);

    // The bands are placed by layoutMainWindow, not by a layout: the window
    // may fold down to the control panel, which no layout's minimum allows.
    centre_ = new QWidget(this);
    centre_->setObjectName(QStringLiteral("SonoInner"));
    // Every resize of the central widget runs layoutMainWindow through eventFilter.
    centre_->installEventFilter(this);
    barParent1_ = new ToolBand(QStringLiteral("BarParent1"), centre_);
    tbrLeft_ = new QToolBar(barParent1_);
    tbrLeft_->setObjectName(QStringLiteral("tbrLeft"));
    tbrRight_ = new QToolBar(barParent1_);
    tbrRight_->setObjectName(QStringLiteral("tbrRight"));
    for (QToolBar* bar : {tbrLeft_, tbrRight_}) {
        bar->setIconSize(QSize(16, 16));
        bar->setMovable(false);
        bar->setFloatable(false);
    }
    // The split area takes the tab widget as its left pane and the stack as its list.
    picSplitter_ = new SplitArea(leftTabs_, rightPane_, centre_);
    fCommand_ = new CommandBand(centre_);
    setCentralWidget(centre_);

    // A double click on either band folds or unfolds the window.
    connect(barParent1_, &ToolBand::doubleClicked, this, &Sono::toggleFold);
    connect(fCommand_, &CommandBand::doubleClicked, this, &Sono::toggleFold);
    // The bands themselves have no hint: moving over them clears the line.
    connect(barParent1_, &ToolBand::hovered, this, [this] { setHint(QString()); });
    connect(fCommand_, &CommandBand::hovered, this, [this] { setHint(QString()); });
    connect(picSplitter_, &SplitArea::hovered, this, [this] { setHint(QString()); });
    // Mouse tracking makes the tab bar report moves with no button held, which eventFilter uses to
    // clear the hint.
    leftTabs_->tabBar()->setMouseTracking(true);
    leftTabs_->tabBar()->installEventFilter(this);
    buildStatusBar();
}

void Sono::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    info_ = new QLabel(QStringLiteral("Zone d'information"), bar);
    info_->setObjectName(QStringLiteral("info"));
    info_->setMinimumWidth(40);
    // An ignored horizontal policy with stretch 1 lets a long hint be cut off instead of widening
    // the status bar; the label keeps at least 40 pixels.
    info_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(info_, 1);
    date_ = new QLabel(bar);
    date_->setObjectName(QStringLiteral("date"));
    time_ = new QLabel(bar);
    time_->setObjectName(QStringLiteral("time"));
    for (QLabel* label : {date_, time_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(6, 0, 6, 0);
        bar->addPermanentWidget(label);
    }
    about_ = new QToolButton(bar);
    about_->setObjectName(QStringLiteral("about"));
    about_->setAutoRaise(true);
    about_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    about_->setFocusPolicy(Qt::TabFocus);
    bar->addPermanentWidget(about_);
    // The button announces itself first, then runs the About item, but only once some subsystem
    // has enabled it.
    connect(about_, &QToolButton::clicked, this, [this] {
        emit aboutWanted();
        if (QAction* about = action(MainAction::About); about && about->isEnabled())
            about->trigger();
    });
    clock_ = new QTimer(this);
    // Single-shot: showDateAndTime starts it again on each run with the wait to the next minute,
    // so each tick lines up with the minute's turn.
    clock_->setSingleShot(true);
    connect(clock_, &QTimer::timeout, this, &Sono::showDateAndTime);
    // Filled at once, so the labels are not blank before the first minute ends.
    showDateAndTime();
}

void Sono::showDateAndTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    // A language offset from 1000 to 1999 means English; any other means French. The short date
    // goes on the label and the long one into the accessible name.
    const QLocale locale(LanguageOffset() / 1000 == 1 ? QLocale::English : QLocale::French);
    const QString date = locale.toString(now.date(), QLocale::ShortFormat);
    const QString time = now.time().toString(QStringLiteral("HH:mm"));
    if (date_->text() != date)
        date_->setText(date);
    if (time_->text() != time)
        time_->setText(time);
    date_->setAccessibleName(locale.toString(now.date(), QLocale::LongFormat));
    time_->setAccessibleName(time);
    // Again at the start of the next minute.
    const int ms = 60000 - (now.time().second() * 1000 + now.time().msec()) + 50;
    clock_->start(ms);
}

void Sono::setHint(const QString& text)
{
    // An equal text is not set again, so moving across bands that clear an already empty hint
    // leaves the label alone.
    if (info_->text() != text)
        info_->setText(text);
}

QString Sono::hint() const
{
    return info_->text();
}

void Sono::layoutMainWindow()
{
    QStatusBar* status = statusBar();
    const bool showStatus = appState().ShowStatus;
    // The inner area counts the status bar, so its height is added back to the central widget's.
    const int statusHeight = status->isVisible() ? status->height() : 0;

    BandSizes sizes;
    sizes.inner = QSize(centre_->width(), centre_->height() + statusHeight);
    sizes.toolBarHeight = tbrLeft_->sizeHint().height();
    sizes.leftBarWidth = tbrLeft_->sizeHint().width();
    sizes.rightBarWidth = tbrRight_->sizeHint().width();
    sizes.statusHeight = statusHeight;
    // This pass follows whether the status bar shows now, not the preference; the preference is
    // applied at the end.
    sizes.showStatus = status->isVisible();
    sizes.panel = fCommand_->panelSize();
    // panelTop and listMinimum keep their defaults of 4 and 6.
    sizes.leftPaneWidth = picSplitter_->paneWidth();
    const BandGeometry g = MainWindowLayout::bands(sizes);

    barParent1_->setGeometry(g.topBand);
    tbrLeft_->setGeometry(g.leftBar);
    tbrRight_->setGeometry(g.rightBar);
    picSplitter_->setGeometry(g.splitArea);
    // A zero split height means the window is folded to the panel, and the split area is hidden.
    picSplitter_->setVisible(!g.splitArea.isEmpty());
    fCommand_->setGeometry(g.commandBand);
    fCommand_->placePanel(g.panel);
    // Folded, the panel covers the top band.
    fCommand_->raise();

    // Changing the visibility resizes the central widget, whose Resize event runs this method
    // again with the new state, so the preference takes effect on that second pass.
    if (status->isVisible() != showStatus)
        status->setVisible(showStatus); // lays the window out again
    fCommand_->update();
    emit laidOut();
}

void Sono::toggleFold()
{
    // Folding works only for a normal window; a minimized, maximized or full-screen one ignores
    // the double click.
    if (isMinimized() || isMaximized() || isFullScreen())
        return;
    QStatusBar* status = statusBar();
    // A hidden status bar is reckoned at its size hint, so the folded height with the bar is known
    // even while it is off.
    const int statusHeight = status->isVisible() ? status->height() : status->sizeHint().height();
    const int inner = centre_->height() + (status->isVisible() ? status->height() : 0);
    // Whatever part of the window's height lies outside the inner area, such as the menu bar, is
    // carried as frameTwips.
    const int frameTwips = (height() - inner) * MainWindowLayout::kTwipsPerPixel;
    // Example: a 112-pixel command band, a 20-pixel status bar shown and a 40-pixel frame give a
    // folded height of 132 × 15 + 600 = 2580 twips, or 172 pixels. At that height, with a 25-pixel
    // tool bar, the toggle asks for 2580 + 30 × 15 - 40 = 2990 twips. That rounds to 199 pixels,
    // and 199 × 15 = 2985 is neither folded height, so the next toggle folds again.
    const int twips = MainWindowLayout::toggledHeightTwips(
        height() * MainWindowLayout::kTwipsPerPixel, frameTwips, fCommand_->height(), statusHeight,
        tbrLeft_->sizeHint().height() + 5, appState().ShowStatus);
    resize(width(), MainWindowLayout::pixelsFromTwips(twips));
}

QSize Sono::firstStartSize(const QSize& available) const
{
    // 640 pixels is the list width whenever the current page holds no table or tree to measure, as
    // with the blank first page.
    int listWidth = 640;
    QWidget* pane = rightPane_->currentWidget();
    // The list's columns: a table's header, or a tree's.
    QAbstractItemView* view = nullptr;
    QHeaderView* header = nullptr;
    // The current page may be the view itself or may contain it; a table is looked for before a
    // tree.
    if (pane) {
        auto* table = qobject_cast<QTableView*>(pane);
        if (!table)
            table = pane->findChild<QTableView*>();
        if (table) {
            view = table;
            header = table->horizontalHeader();
        } else {
            auto* tree = qobject_cast<QTreeView*>(pane);
            if (!tree)
                tree = pane->findChild<QTreeView*>();
            if (tree) {
                view = tree;
                header = tree->header();
            }
        }
    }
    if (view && header) {
        // The list is as wide as its columns' total length, plus a vertical scroll bar, both frame
        // edges and 4 pixels.
        listWidth = header->length() + view->verticalScrollBar()->sizeHint().width() +
                    2 * view->frameWidth() + 4;
    }
    const int width = picSplitter_->paneWidth() + MainWindowLayout::kSplitGap + listWidth;
    // The width is the left pane, the gap and the list, cut to the available width. The height is
    // 496 pixels unless the screen offers less.
    return QSize(std::min(width, available.width()), std::min(496, available.height()));
}

void Sono::showEvent(QShowEvent* event)
{
    // The tab order is rebuilt on every show, before the base class shows the window, so panes
    // added since the last show take their place.
    orderFocus();
    QMainWindow::showEvent(event);
}

void Sono::orderFocus()
{
    // The tab key goes through the bands from top to bottom: the left pane,
    // the playlist, the control panel, the status bar; inside a band the
    // order the subsystems gave stays.
    const QWidget* bands[] = {barParent1_, picSplitter_->pane(), picSplitter_->list(), fCommand_,
                              statusBar()};
    // One bucket per band, in the order of bands.
    QList<QWidget*> ordered[std::size(bands)];
    QWidget* widget = this;
    // The walk follows the focus chain from the window round to itself, and the 5000-step bound
    // ends it if the chain does not return. Only widgets reachable by Tab are taken, each into the
    // first band that contains it; widgets outside every band are not reordered.
    for (int guard = 0; guard < 5000; ++guard) {
        widget = widget->nextInFocusChain();
        if (widget == this)
            break;
        if (!(widget->focusPolicy() & Qt::TabFocus))
            continue;
        for (std::size_t band = 0; band < std::size(bands); ++band) {
            if (bands[band]->isAncestorOf(widget)) {
                ordered[band] << widget;
                break;
            }
        }
    }
    QWidget* previous = nullptr;
    // Chaining each widget to the one before it across the buckets puts whole bands in sequence
    // and keeps the chain's order inside each band.
    for (const QList<QWidget*>& band : ordered) {
        for (QWidget* each : band) {
            if (previous)
                setTabOrder(previous, each);
            previous = each;
        }
    }
}

bool Sono::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centre_ && event->type() == QEvent::Resize)
        layoutMainWindow();
    else if (watched == leftTabs_->tabBar() && event->type() == QEvent::MouseMove)
        setHint(QString());
    // Both events go on to the base class; the filter only watches and never consumes them.
    return QMainWindow::eventFilter(watched, event);
}

QAction* Sono::action(MainAction item) const
{
    // There is no bounds check: the item must be one of the listed entries, not Count.
    return actions_[static_cast<std::size_t>(item)];
}

QMenu* Sono::menu(MainMenu item) const
{
    return menus_[static_cast<std::size_t>(item)];
}

void Sono::setPlaylistPane(QWidget* pane)
{
    // The blank first page stays in the stack underneath; the new pane becomes the current page,
    // which is the one firstStartSize measures.
    rightPane_->addWidget(pane);
    rightPane_->setCurrentWidget(pane);
}

void Sono::setBrowserPane(QWidget* pane)
{
    setTabPane(LeftTab::Browser, pane);
}

void Sono::setTabPane(LeftTab tab, QWidget* pane)
{
    const int index = static_cast<int>(tab);
    // The tab index is the LeftTab value, so it must follow the page order of buildPanes. A second
    // pane for the same tab goes below the first in the page's vertical layout.
    leftTabs_->widget(index)->layout()->addWidget(pane);
    leftTabs_->setTabEnabled(index, true);
}

void Sono::setDisplayPanel(QWidget* panel)
{
    fCommand_->setDisplay(panel);
    // The display sets the panel's size and with it the command band's height, so the bands are
    // placed again.
    layoutMainWindow();
}

void Sono::setVuMeterPane(QWidget* pane)
{
    fCommand_->setVuMeterPane(pane);
}

void Sono::addVuBoxPicture(QWidget* picture, const QPoint& at)
{
    fCommand_->addVuBoxPicture(picture, at);
}

QWidget* Sono::vuMeterBox() const
{
    return fCommand_->vuMeterBox();
}

QWidget* Sono::controlPanel() const
{
    return fCommand_->panel();
}

QTabWidget* Sono::leftTabs() const
{
    return leftTabs_;
}

int Sono::leftPaneWidth() const
{
    return picSplitter_->paneWidth();
}

void Sono::setLeftPaneWidth(int pixels)
{
    picSplitter_->setPaneWidth(pixels);
}

void Sono::relabel()
{
    for (auto it = captions_.cbegin(); it != captions_.cend(); ++it) {
        // A non-zero text number is looked up in the current language, and zero uses the fixed
        // caption, so items such as the language names read the same in both languages.
        const QString text =
            it.value().textNumber ? LoadText(it.value().textNumber) : it.value().fixed;
        // captions_ holds menus and actions alike; the cast picks setTitle for a menu and setText
        // for an action.
        if (auto* menu = qobject_cast<QMenu*>(it.key()))
            menu->setTitle(text);
        else if (auto* action = qobject_cast<QAction*>(it.key()))
            action->setText(text);
    }
    // Tab 0, the browser, takes the Add text.
    leftTabs_->setTabText(0, LoadText(Text::Add));
    leftTabs_->setTabText(1, LoadText(Text::Lyrics));
    leftTabs_->setTabText(2, LoadText(Text::Properties));
    // toolBars_ is checked before use, since it may not exist yet.
    if (toolBars_)
        toolBars_->relabel();
    // The "about" panel: a short word, the full sentence as its tip.
    about_->setText(LanguageOffset() / 1000 == 1 ? QStringLiteral("About")
                                                 : QStringLiteral("À propos"));
    about_->setToolTip(LoadText(Text::AboutProgram));
    about_->setAccessibleName(LoadText(Text::AboutProgram));
    info_->setAccessibleName(LanguageOffset() / 1000 == 1 ? QStringLiteral("Information area")
                                                          : QStringLiteral("Zone d'information"));
    // Run again so the date takes the new language's format at once; this also restarts the minute
    // timer.
    showDateAndTime();
    const bool english = LanguageOffset() / 1000 == 1;
    // The hint line's first words, until a hint replaces them.
    const QString infoFr = QStringLiteral("Zone d'information");
    const QString infoEn = QStringLiteral("Information area");
    // The hint line is translated only while it shows the starting words in either language; a
    // real hint is left as it is.
    if (info_->text() == infoFr || info_->text() == infoEn)
        setHint(english ? infoEn : infoFr);
    // Both items are set, so the exclusive language group always shows the language in use,
    // however it was chosen.
    action(MainAction::LanguageFrench)->setChecked(!english);
    action(MainAction::LanguageEnglish)->setChecked(english);
}

void Sono::closeUnattended()
{
    // Set first, so a releaseWindowsWithWork already waiting on a question sees it once the
    // question is closed, keeps that window's work for recovery and closes the window again.
    unattended_ = true;
    if (releasing_) {
        // A window is asking the user about its work; the answer will not
        // come. Its question goes, and the closing under way keeps the work.
        if (QWidget* question = QApplication::activeModalWidget())
            question->close();
        return;
    }
    // With no release under way the ordinary close runs, and releaseWindowsWithWork keeps each
    // window's work for recovery because unattended_ is set.
    close();
}

bool Sono::releaseWindowsWithWork()
{
    // releasing_ tells closeUnattended that a question may be open.
    releasing_ = true;
    bool released = true;
    // Questions run event loops, in which other windows may go.
    QList<QPointer<QWidget>> windows;
    // Guarded pointers: a window deleted during a question reads as null, so the cast below skips
    // it, or it counts as gone after close().
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : windows) {
        auto* work = dynamic_cast<UnsavedWork*>(window.data());
        if (!work || window == this || !window->isVisible())
            continue;
        // Unattended, the work is kept before the close, so the window need not ask.
        if (unattended_)
            work->keepForRecovery();
        // A window that closes, or that is deleted while closing, counts as released.
        if (window->close() || !window)
            continue;
        // The termination request came while the user was being asked.
        if (unattended_) {
            work->keepForRecovery();
            if (window->close() || !window)
                continue;
        }
        // If the user keeps the work in one window, the windows after it are not asked and the
        // program stays open.
        released = false;
        break;
    }
    releasing_ = false;
    return released;
}

void Sono::closeEvent(QCloseEvent* event)
{
    // A close event after the shut-down has run is accepted at once, without asking or storing
    // again.
    if (closingDone_) {
        event->accept();
        return;
    }
    // A window whose user keeps the work keeps the program too.
    if (!releaseWindowsWithWork()) {
        event->ignore();
        return;
    }
    closingDone_ = true;
    // closing goes out before playback stops and anything is stored.
    emit closing();

    // Stop playback and close every device before anything is stored.
    if (PlaybackControl* playback = Seam<PlaybackControl>::provider())
        playback->closeAll();

    // NbRun counts the program's runs, starting from 0 when it is absent.
    WritePrefInt(QStringLiteral("NbRun"), ReadPrefInt(QStringLiteral("NbRun"), 0) + 1);

    // A minimized window stores neither its place nor the pane width. Only a normal window stores
    // its place: left and top from the outer frame, width and height from the window's inside, all
    // in twips; a window 800 pixels wide stores 12000.
    if (!isMinimized()) {
        if (!isMaximized() && !isFullScreen()) {
            const QRect frame = frameGeometry();
            WritePref(QStringLiteral("SonoLeft"), TwipsText(frame.x() * kTwipsPerPixel));
            WritePref(QStringLiteral("SonoTop"), TwipsText(frame.y() * kTwipsPerPixel));
            WritePref(QStringLiteral("SonoWidth"), TwipsText(width() * kTwipsPerPixel));
            WritePref(QStringLiteral("SonoHeight"), TwipsText(height() * kTwipsPerPixel));
        }
        WritePrefInt(QStringLiteral("JTabW"), leftPaneWidth());
    }
    // Stored on every close, including a minimized one.
    WritePref(QStringLiteral("AppPath"), QApplication::applicationFilePath());

    event->accept();
    // Unloading: every other window goes with the main window.
    const auto windows = QApplication::topLevelWidgets();
    // Every other visible top-level window is closed after the event is accepted; their unsaved
    // work was already dealt with in releaseWindowsWithWork.
    for (QWidget* window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
    emit closed();
    // closed is emitted before the application's event loop is told to end.
    QApplication::quit();
}

} // namespace sonolux
