#include "ui/Sono.h"

#include "core/AppState.h"
#include "core/PlaybackControl.h"
#include "core/Preferences.h"
#include "core/Seam.h"
#include "core/TextTable.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace sonolux {
namespace {

// True when the menu holds an enabled item (searching its sub-menus); sets
// each sub-menu's own entry accordingly.
bool enableSubmenus(QMenu* menu)
{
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
    setWindowIcon(QIcon(QStringLiteral(":/sonolux/icons/sonolux.svg")));
    buildMenus();
    buildPanes();
    relabel();
}

Sono::~Sono() = default;

QMenu* Sono::addMenu(QMenu* parent, MainMenu id, const char* name, int textNumber,
                     const QString& fixedCaption)
{
    QMenu* menu = parent ? parent->addMenu(QString()) : new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    menus_[static_cast<std::size_t>(id)] = menu;
    captions_.insert(menu, Caption{textNumber, fixedCaption});
    return menu;
}

QAction* Sono::addItem(QMenu* menu, MainAction id, const char* name, int textNumber,
                       const QString& fixedCaption)
{
    QAction* action = menu->addAction(QString());
    action->setObjectName(QLatin1String(name));
    action->setEnabled(false); // enabled by the subsystem that serves it
    actions_[static_cast<std::size_t>(id)] = action;
    captions_.insert(action, Caption{textNumber, fixedCaption});
    return action;
}

QAction* Sono::addSeparator(QMenu* menu, MainAction id, const char* name)
{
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
    QMenu* file = addMenu(nullptr, M::File, "mnuShell", 1);
    bar->addMenu(file);
    addItem(file, A::NewList, "mnuNew", 2)->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addItem(file, A::OpenList, "mnuOpen", 3)->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    addItem(file, A::SaveList, "mnuSave", 4)->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QMenu* shortcut = addMenu(file, M::Shortcut, "mnuShellShortCut", 5);
    addItem(shortcut, A::ShortcutOnDesktop, "mnuShellSLX(0)", 6);
    addItem(shortcut, A::ShortcutAtStartup, "mnuShellSLX(1)", 7);
    file->addSeparator();
    addItem(file, A::Stop, "mnuCommand(0)", 8);
    addItem(file, A::PauseResume, "mnuCommand(1)", 9);
    addItem(file, A::Play, "mnuCommand(2)", 10);
    addItem(file, A::Previous, "mnuCommand(3)", 11);
    addItem(file, A::Next, "mnuCommand(4)", 12);
    file->addSeparator();
    addItem(file, A::Quit, "mnuTrayQuit", 15);

    // Options
    QMenu* options = addMenu(nullptr, M::Options, "mnuOptions", 0, QStringLiteral("&Options"));
    bar->addMenu(options);
    addItem(options, A::Loop, "mnuLoop", 60)->setCheckable(true);
    addItem(options, A::Shuffle, "mnuShuffle", 61)->setCheckable(true);
    addItem(options, A::OnTop, "mnuOntop", 468)->setCheckable(true);
    options->addSeparator();
    addItem(options, A::FileFormats, "mnuPattern", 62);
    QMenu* setup = addMenu(options, M::Setup, "mnuSetup", 0, QStringLiteral("Configuration"));
    addItem(setup, A::PlayerSetup, "mnuPanel", 63);
    addItem(setup, A::Preferences, "mnuPrefs", 0, QStringLiteral("Preferences..."));
    addItem(setup, A::MciSetup, "mnuMciSetup", 65);
    options->addSeparator();
    QMenu* speed = addMenu(options, M::Speed, "mnuSpeed", 66);
    addItem(speed, A::SpeedSlow, "mnuSpeed2(0)", 67)->setCheckable(true);
    addItem(speed, A::SpeedNormal, "mnuSpeed2(1)", 68)->setCheckable(true);
    addItem(speed, A::SpeedFast, "mnuSpeed2(2)", 69)->setCheckable(true);
    speed->addSeparator();
    addItem(speed, A::SpeedSlower, "mnuSpeed3(0)", 70);
    addItem(speed, A::SpeedFaster, "mnuSpeed3(1)", 71);
    QMenu* mp3 = addMenu(options, M::Mp3Priority, "mnuMP3", 72);
    auto* priorities = new QActionGroup(this);
    priorities->addAction(addItem(mp3, A::Mp3PriorityNormal, "mnuMP3Prior(0)", 73));
    priorities->addAction(addItem(mp3, A::Mp3PriorityHigh, "mnuMP3Prior(1)", 74));
    for (QAction* item : priorities->actions())
        item->setCheckable(true);
    options->addSeparator();
    addItem(options, A::Mixer, "mnuMIXER", 75);
    QMenu* property = addMenu(options, M::MediaProperties, "mnuProperty", 76);
    addItem(property, A::MediaPropertiesWave, "mnuPMEDIA(0)", 0, QStringLiteral("Wave"));
    addItem(property, A::MediaPropertiesMidi, "mnuPMEDIA(1)", 0, QStringLiteral("Midi"));
    addItem(property, A::MediaPropertiesVideo, "mnuPMEDIA(2)", 0, QStringLiteral("Video"));
    addItem(property, A::MediaPropertiesAdvanced, "mnuPMEDIA(3)", 77);
    addItem(options, A::Associate, "mnuAssociate", 505);

    // Karaoke: a menu-bar item of its own.
    QAction* karaoke = bar->addAction(QString());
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
    QMenu* launch = addMenu(nullptr, M::ExternalPrograms, "mnuLaunch", 501);
    bar->addMenu(launch);
    addItem(launch, A::ExternalPrograms, "mnuLaunch2(0)", 500);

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
    QMenu* help = addMenu(nullptr, M::Help, "mnuHelp", 91);
    bar->addMenu(help);
    addItem(help, A::HelpContents, "mnuHelpSom", 92);
    QMenu* uninstall = addMenu(help, M::Uninstall, "mnuUn", 516);
    addItem(uninstall, A::ScanVerb, "mnuUnScan(0)", 517);
    QAction* removePrefs = addItem(uninstall, A::RemovePreferences, "mnuUnScan(1)", 518);
    removePrefs->setEnabled(true);
    connect(removePrefs, &QAction::triggered, this, [this] {
        const auto answer =
            QMessageBox::question(this, windowTitle(), LoadText(513),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            RemoveAllPreferences();
    });
    help->addSeparator();
    addItem(help, A::About, "mnuTrayAbout", 14);

    // Pop-up menus, never in the menu bar.
    QMenu* list = addMenu(nullptr, M::List, "mnuList", 0, QStringLiteral("LISTE"));
    QMenu* selection = addMenu(list, M::ListSelection, "mnuSelection", 30);
    addItem(selection, A::RemoveSelection, "mnuSupprSel", 31);
    QMenu* copySel = addMenu(selection, M::ListCopySelection, "mnuCopySel", 32);
    addItem(copySel, A::CopySelectionToMedia, "mnuCopySel2(0)", 33);
    addItem(copySel, A::CopySelectionToFolder, "mnuCopySel2(1)", 34);
    QMenu* moveSel = addMenu(selection, M::ListMoveSelection, "mnuMoveSel", 35);
    addItem(moveSel, A::MoveSelectionToMedia, "mnuMoveSel2(0)", 33);
    addItem(moveSel, A::MoveSelectionToFolder, "mnuMoveSel2(1)", 34);
    addItem(selection, A::TrashSelection, "mnuDelSel", 36);
    QMenu* launch3 = addMenu(list, M::ListExternalPrograms, "mnuLaunch3", 501);
    addItem(launch3, A::ListExternalPrograms, "mnuLaunch4(0)", 500);
    addItem(list, A::ListFolderProperties, "mnuPropDir2", 90);
    addSeparator(list, A::ListSelectionSeparator, "mnuSepSelection");
    QMenu* view = addMenu(list, M::ListView, "mnuView", 40);
    addItem(view, A::ListViewList, "mnuView1(2)", 41)->setCheckable(true);
    addItem(view, A::ListViewDetails, "mnuView1(3)", 42)->setCheckable(true);
    QMenu* sort = addMenu(list, M::ListSort, "mnuSort", 43);
    addItem(sort, A::SortByName, "mnuSortBy(0)", 44)->setCheckable(true);
    addItem(sort, A::SortByPath, "mnuSortBy(1)", 45)->setCheckable(true);
    addItem(sort, A::SortBySize, "mnuSortBy(2)", 46)->setCheckable(true);
    addItem(sort, A::SortByType, "mnuSortBy(3)", 47)->setCheckable(true);
    addItem(sort, A::SortByDate, "mnuSortBy(4)", 48)->setCheckable(true);
    sort->addSeparator();
    addItem(sort, A::SortNot, "mnuSortNot", 49)->setCheckable(true);
    sort->addSeparator();
    addItem(sort, A::SortAscending, "mnuSortWay(0)", 50)->setCheckable(true);
    addItem(sort, A::SortDescending, "mnuSortWay(1)", 51)->setCheckable(true);
    addSeparator(list, A::ListSeparator, "mnuSeparator");
    addItem(list, A::ListFind, "mnuFind", 52);

    QMenu* add = addMenu(nullptr, M::Add, "mnuAdd", 0, QStringLiteral("Ajouter"));
    QMenu* addWhat = addMenu(add, M::AddWhat, "mnuAddWhat", 80);
    addItem(addWhat, A::AddAll, "mnuAddAll", 81);
    addItem(addWhat, A::AddSelection, "mnuAddSel", 82);
    QMenu* finder = addMenu(add, M::Scan, "mnuFinder", 83);
    addItem(finder, A::ScanFolder, "mnuFindDir", 84);
    addItem(finder, A::ScanDrive, "mnuFindDrive", 85);
    addItem(add, A::BrowserFileFormats, "mnuFormat", 62);
    QMenu* view2 = addMenu(add, M::BrowserView, "mnuView2", 40);
    addItem(view2, A::BrowserViewList, "mnuView3(2)", 41)->setCheckable(true);
    addItem(view2, A::BrowserViewDetails, "mnuView3(3)", 42)->setCheckable(true);
    QMenu* sort2 = addMenu(add, M::BrowserSort, "mnuSort2", 43);
    addItem(sort2, A::BrowserSortByName, "mnuSortBy2(0)", 44)->setCheckable(true);
    addItem(sort2, A::BrowserSortBySize, "mnuSortBy2(1)", 46)->setCheckable(true);
    addItem(sort2, A::BrowserSortByType, "mnuSortBy2(2)", 47)->setCheckable(true);
    addItem(sort2, A::BrowserSortByDate, "mnuSortBy2(3)", 48)->setCheckable(true);
    addItem(add, A::BrowserFind, "mnuFind2", 52);
    addItem(add, A::BrowserFolderProperties, "mnuPropDir", 90);
    addItem(add, A::BrowserHelp, "mnuHelpSel", 91);

    QMenu* lyrics = addMenu(nullptr, M::Lyrics, "mnuLyrics", 0, QString());
    addItem(lyrics, A::AlignLeft, "mnuAlign(0)", 20)->setCheckable(true);
    addItem(lyrics, A::AlignCentre, "mnuAlign(1)", 21)->setCheckable(true);
    addItem(lyrics, A::AlignRight, "mnuAlign(2)", 22)->setCheckable(true);
    lyrics->addSeparator();
    addItem(lyrics, A::Bold, "mnuGras", 23)->setCheckable(true);
    addItem(lyrics, A::Italic, "mnuItalic", 24)->setCheckable(true);
    addItem(lyrics, A::Underline, "mnuUnder", 25)->setCheckable(true);

    const QString toMedia = QStringLiteral("Répertoire MEDIA");
    const QString toFolder = QStringLiteral("Choisir répertoire");
    QMenu* copy = addMenu(nullptr, M::Copy, "mnuCopy", 0, QString());
    addItem(copy, A::CopyToMedia, "mnuCOPY2(0)", 0, toMedia);
    addItem(copy, A::CopyToFolder, "mnuCOPY2(1)", 0, toFolder);
    QMenu* move = addMenu(nullptr, M::Move, "mnuMove", 0, QString());
    addItem(move, A::MoveToMedia, "mnuMOVE2(0)", 0, toMedia);
    addItem(move, A::MoveToFolder, "mnuMOVE2(1)", 0, toFolder);

    QMenu* tray = addMenu(nullptr, M::Tray, "mnuTray", 0, QString());
    addItem(tray, A::Restore, "mnuShow", 13);
    tray->addAction(action(A::About));
    tray->addAction(action(A::Quit));

    // A sub-menu is offered only while one of its items is: items nobody
    // serves leave whole sub-menus greyed instead of opening empty ones.
    for (QMenu* each : menus_) {
        connect(each, &QMenu::aboutToShow, this, [each] { enableSubmenus(each); });
    }

    QAction* quit = action(A::Quit);
    quit->setEnabled(true);
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void Sono::buildPanes()
{
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setChildrenCollapsible(false);

    leftTabs_ = new QTabWidget(splitter_);
    leftTabs_->setObjectName(QStringLiteral("TabStrip1"));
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

    rightPane_ = new QStackedWidget(splitter_);
    rightPane_->setObjectName(QStringLiteral("rightPane"));
    auto* empty = new QWidget(rightPane_);
    rightPane_->addWidget(empty);

    splitter_->addWidget(leftTabs_);
    splitter_->addWidget(rightPane_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);

    centre_ = new QWidget(this);
    auto* column = new QVBoxLayout(centre_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(splitter_, 1);
    setCentralWidget(centre_);
    statusBar()->setSizeGripEnabled(true);
}

QAction* Sono::action(MainAction item) const
{
    return actions_[static_cast<std::size_t>(item)];
}

QMenu* Sono::menu(MainMenu item) const
{
    return menus_[static_cast<std::size_t>(item)];
}

void Sono::setPlaylistPane(QWidget* pane)
{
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
    leftTabs_->widget(index)->layout()->addWidget(pane);
    leftTabs_->setTabEnabled(index, true);
}

void Sono::setDisplayPanel(QWidget* panel)
{
    static_cast<QVBoxLayout*>(centre_->layout())->insertWidget(0, panel, 0);
}

QTabWidget* Sono::leftTabs() const
{
    return leftTabs_;
}

QSplitter* Sono::splitter() const
{
    return splitter_;
}

int Sono::leftPaneWidth() const
{
    const QList<int> sizes = splitter_->sizes();
    return sizes.isEmpty() ? 0 : sizes.first();
}

void Sono::setLeftPaneWidth(int pixels)
{
    const int total = std::max(splitter_->width(), width());
    splitter_->setSizes({pixels, std::max(1, total - pixels)});
}

void Sono::relabel()
{
    for (auto it = captions_.cbegin(); it != captions_.cend(); ++it) {
        const QString text =
            it.value().textNumber ? LoadText(it.value().textNumber) : it.value().fixed;
        if (auto* menu = qobject_cast<QMenu*>(it.key()))
            menu->setTitle(text);
        else if (auto* action = qobject_cast<QAction*>(it.key()))
            action->setText(text);
    }
    leftTabs_->setTabText(0, LoadText(80));
    leftTabs_->setTabText(1, LoadText(251));
    leftTabs_->setTabText(2, LoadText(252));
    const bool english = LanguageOffset() / 1000 == 1;
    action(MainAction::LanguageFrench)->setChecked(!english);
    action(MainAction::LanguageEnglish)->setChecked(english);
}

void Sono::closeEvent(QCloseEvent* event)
{
    if (closingDone_) {
        event->accept();
        return;
    }
    closingDone_ = true;
    emit closing();

    // Stop playback and close every device before anything is stored.
    if (PlaybackControl* playback = Seam<PlaybackControl>::provider())
        playback->closeAll();

    WritePrefInt(QStringLiteral("NbRun"), ReadPrefInt(QStringLiteral("NbRun"), 0) + 1);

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
    WritePref(QStringLiteral("AppPath"), QApplication::applicationFilePath());

    event->accept();
    // Unloading: every other window goes with the main window.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
    emit closed();
    QApplication::quit();
}

} // namespace sonolux
