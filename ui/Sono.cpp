#include "ui/Sono.h"

#include "core/AppHooks.h"
#include "core/AppState.h"
#include "core/Preferences.h"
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

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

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

QMenu* Sono::addMenu(QMenu* parent, const QString& name, int textNumber,
                     const QString& fixedCaption)
{
    QMenu* menu = parent ? parent->addMenu(QString()) : new QMenu(this);
    menu->setObjectName(name);
    menus_.insert(name, menu);
    captions_.insert(menu, Caption{textNumber, fixedCaption});
    if (parent)
        actions_.insert(name, menu->menuAction());
    return menu;
}

QAction* Sono::addItem(QMenu* menu, const QString& name, int textNumber,
                       const QString& fixedCaption)
{
    QAction* action = menu->addAction(QString());
    action->setObjectName(name);
    action->setEnabled(false); // enabled by the subsystem that serves it
    actions_.insert(name, action);
    captions_.insert(action, Caption{textNumber, fixedCaption});
    return action;
}

void Sono::buildMenus()
{
    QMenuBar* bar = menuBar();

    // File
    QMenu* file = addMenu(nullptr, QStringLiteral("mnuShell"), 1);
    bar->addMenu(file);
    addItem(file, QStringLiteral("mnuNew"), 2)->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addItem(file, QStringLiteral("mnuOpen"), 3)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    addItem(file, QStringLiteral("mnuSave"), 4)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QMenu* shortcut = addMenu(file, QStringLiteral("mnuShellShortCut"), 5);
    addItem(shortcut, indexed("mnuShellSLX", 0), 6);
    addItem(shortcut, indexed("mnuShellSLX", 1), 7);
    file->addSeparator();
    for (int i = 0; i < 5; ++i)
        addItem(file, indexed("mnuCommand", i), 8 + i);
    file->addSeparator();
    addItem(file, QStringLiteral("mnuTrayQuit"), 15);

    // Options
    QMenu* options = addMenu(nullptr, QStringLiteral("mnuOptions"), 0, QStringLiteral("&Options"));
    bar->addMenu(options);
    addItem(options, QStringLiteral("mnuLoop"), 60)->setCheckable(true);
    addItem(options, QStringLiteral("mnuShuffle"), 61)->setCheckable(true);
    addItem(options, QStringLiteral("mnuOntop"), 468)->setCheckable(true);
    options->addSeparator();
    addItem(options, QStringLiteral("mnuPattern"), 62);
    QMenu* setup = addMenu(options, QStringLiteral("mnuSetup"), 0, QStringLiteral("Configuration"));
    addItem(setup, QStringLiteral("mnuPanel"), 63);
    addItem(setup, QStringLiteral("mnuPrefs"), 0, QStringLiteral("Preferences..."));
    addItem(setup, QStringLiteral("mnuMciSetup"), 65);
    options->addSeparator();
    QMenu* speed = addMenu(options, QStringLiteral("mnuSpeed"), 66);
    for (int i = 0; i < 3; ++i)
        addItem(speed, indexed("mnuSpeed2", i), 67 + i)->setCheckable(true);
    speed->addSeparator();
    addItem(speed, indexed("mnuSpeed3", 0), 70);
    addItem(speed, indexed("mnuSpeed3", 1), 71);
    QMenu* mp3 = addMenu(options, QStringLiteral("mnuMP3"), 72);
    auto* priorities = new QActionGroup(this);
    for (int i = 0; i < 2; ++i) {
        QAction* item = addItem(mp3, indexed("mnuMP3Prior", i), 73 + i);
        item->setCheckable(true);
        priorities->addAction(item);
    }
    options->addSeparator();
    addItem(options, QStringLiteral("mnuMIXER"), 75);
    QMenu* property = addMenu(options, QStringLiteral("mnuProperty"), 76);
    addItem(property, indexed("mnuPMEDIA", 0), 0, QStringLiteral("Wave"));
    addItem(property, indexed("mnuPMEDIA", 1), 0, QStringLiteral("Midi"));
    addItem(property, indexed("mnuPMEDIA", 2), 0, QStringLiteral("Video"));
    addItem(property, indexed("mnuPMEDIA", 3), 77);
    addItem(options, QStringLiteral("mnuAssociate"), 505);

    // Karaoke: a menu-bar item of its own.
    QAction* karaoke = bar->addAction(QString());
    karaoke->setObjectName(QStringLiteral("mnuKaraoke"));
    karaoke->setEnabled(false);
    actions_.insert(karaoke->objectName(), karaoke);
    captions_.insert(karaoke, Caption{0, QStringLiteral("<< Karaoke Player >>")});

    // External programs
    QMenu* launch = addMenu(nullptr, QStringLiteral("mnuLaunch"), 501);
    bar->addMenu(launch);
    addItem(launch, indexed("mnuLaunch2", 0), 500);

    // Language: the same two words in both languages.
    QMenu* lang = addMenu(nullptr, QStringLiteral("mnuLang"), 0, QStringLiteral("Langage"));
    bar->addMenu(lang);
    auto* languages = new QActionGroup(this);
    const QString languageNames[] = {QStringLiteral("Français"), QStringLiteral("English")};
    for (int i = 0; i < 2; ++i) {
        QAction* item = addItem(lang, indexed("mnuLang2", i), 0, languageNames[i]);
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
    QMenu* help = addMenu(nullptr, QStringLiteral("mnuHelp"), 91);
    bar->addMenu(help);
    addItem(help, QStringLiteral("mnuHelpSom"), 92);
    QMenu* uninstall = addMenu(help, QStringLiteral("mnuUn"), 516);
    addItem(uninstall, indexed("mnuUnScan", 0), 517);
    QAction* removePrefs = addItem(uninstall, indexed("mnuUnScan", 1), 518);
    removePrefs->setEnabled(true);
    connect(removePrefs, &QAction::triggered, this, [this] {
        const auto answer =
            QMessageBox::question(this, windowTitle(), LoadText(513),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            RemoveAllPreferences();
    });
    help->addSeparator();
    addItem(help, QStringLiteral("mnuTrayAbout"), 14);

    // Pop-up menus, never in the menu bar.
    QMenu* list = addMenu(nullptr, QStringLiteral("mnuList"), 0, QStringLiteral("LISTE"));
    QMenu* selection = addMenu(list, QStringLiteral("mnuSelection"), 30);
    addItem(selection, QStringLiteral("mnuSupprSel"), 31);
    QMenu* copySel = addMenu(selection, QStringLiteral("mnuCopySel"), 32);
    addItem(copySel, indexed("mnuCopySel2", 0), 33);
    addItem(copySel, indexed("mnuCopySel2", 1), 34);
    QMenu* moveSel = addMenu(selection, QStringLiteral("mnuMoveSel"), 35);
    addItem(moveSel, indexed("mnuMoveSel2", 0), 33);
    addItem(moveSel, indexed("mnuMoveSel2", 1), 34);
    addItem(selection, QStringLiteral("mnuDelSel"), 36);
    QMenu* launch3 = addMenu(list, QStringLiteral("mnuLaunch3"), 501);
    addItem(launch3, indexed("mnuLaunch4", 0), 500);
    addItem(list, QStringLiteral("mnuPropDir2"), 90);
    QAction* sepSelection = list->addSeparator();
    sepSelection->setObjectName(QStringLiteral("mnuSepSelection"));
    actions_.insert(sepSelection->objectName(), sepSelection);
    QMenu* view = addMenu(list, QStringLiteral("mnuView"), 40);
    addItem(view, indexed("mnuView1", 2), 41)->setCheckable(true);
    addItem(view, indexed("mnuView1", 3), 42)->setCheckable(true);
    QMenu* sort = addMenu(list, QStringLiteral("mnuSort"), 43);
    for (int i = 0; i < 5; ++i)
        addItem(sort, indexed("mnuSortBy", i), 44 + i)->setCheckable(true);
    sort->addSeparator();
    addItem(sort, QStringLiteral("mnuSortNot"), 49)->setCheckable(true);
    sort->addSeparator();
    addItem(sort, indexed("mnuSortWay", 0), 50)->setCheckable(true);
    addItem(sort, indexed("mnuSortWay", 1), 51)->setCheckable(true);
    QAction* separator = list->addSeparator();
    separator->setObjectName(QStringLiteral("mnuSeparator"));
    actions_.insert(separator->objectName(), separator);
    addItem(list, QStringLiteral("mnuFind"), 52);

    QMenu* add = addMenu(nullptr, QStringLiteral("mnuAdd"), 0, QStringLiteral("Ajouter"));
    QMenu* addWhat = addMenu(add, QStringLiteral("mnuAddWhat"), 80);
    addItem(addWhat, QStringLiteral("mnuAddAll"), 81);
    addItem(addWhat, QStringLiteral("mnuAddSel"), 82);
    QMenu* finder = addMenu(add, QStringLiteral("mnuFinder"), 83);
    addItem(finder, QStringLiteral("mnuFindDir"), 84);
    addItem(finder, QStringLiteral("mnuFindDrive"), 85);
    addItem(add, QStringLiteral("mnuFormat"), 62);
    QMenu* view2 = addMenu(add, QStringLiteral("mnuView2"), 40);
    addItem(view2, indexed("mnuView3", 2), 41)->setCheckable(true);
    addItem(view2, indexed("mnuView3", 3), 42)->setCheckable(true);
    QMenu* sort2 = addMenu(add, QStringLiteral("mnuSort2"), 43);
    const int sort2Texts[] = {44, 46, 47, 48};
    for (int i = 0; i < 4; ++i)
        addItem(sort2, indexed("mnuSortBy2", i), sort2Texts[i])->setCheckable(true);
    addItem(add, QStringLiteral("mnuFind2"), 52);
    addItem(add, QStringLiteral("mnuPropDir"), 90);
    addItem(add, QStringLiteral("mnuHelpSel"), 91);

    QMenu* lyrics = addMenu(nullptr, QStringLiteral("mnuLyrics"), 0, QString());
    for (int i = 0; i < 3; ++i)
        addItem(lyrics, indexed("mnuAlign", i), 20 + i)->setCheckable(true);
    lyrics->addSeparator();
    addItem(lyrics, QStringLiteral("mnuGras"), 23)->setCheckable(true);
    addItem(lyrics, QStringLiteral("mnuItalic"), 24)->setCheckable(true);
    addItem(lyrics, QStringLiteral("mnuUnder"), 25)->setCheckable(true);

    const QString fileOpsTargets[] = {QStringLiteral("Répertoire MEDIA"),
                                      QStringLiteral("Choisir répertoire")};
    QMenu* copy = addMenu(nullptr, QStringLiteral("mnuCopy"), 0, QString());
    QMenu* move = addMenu(nullptr, QStringLiteral("mnuMove"), 0, QString());
    for (int i = 0; i < 2; ++i) {
        addItem(copy, indexed("mnuCOPY2", i), 0, fileOpsTargets[i]);
        addItem(move, indexed("mnuMOVE2", i), 0, fileOpsTargets[i]);
    }

    QMenu* tray = addMenu(nullptr, QStringLiteral("mnuTray"), 0, QString());
    addItem(tray, QStringLiteral("mnuShow"), 13);
    tray->addAction(actions_.value(QStringLiteral("mnuTrayAbout")));
    tray->addAction(actions_.value(QStringLiteral("mnuTrayQuit")));

    // A sub-menu is offered only while one of its items is: features that are
    // not installed leave whole sub-menus greyed instead of opening empty ones.
    for (QMenu* each : std::as_const(menus_)) {
        connect(each, &QMenu::aboutToShow, this, [each] { enableSubmenus(each); });
    }

    QAction* quit = actions_.value(QStringLiteral("mnuTrayQuit"));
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

QAction* Sono::menuAction(const QString& name) const
{
    return actions_.value(name, nullptr);
}

QMenu* Sono::menu(const QString& name) const
{
    return menus_.value(name, nullptr);
}

void Sono::setPlaylistPane(QWidget* pane)
{
    rightPane_->addWidget(pane);
    rightPane_->setCurrentWidget(pane);
}

void Sono::setBrowserPane(QWidget* pane)
{
    QWidget* page = leftTabs_->widget(0);
    page->layout()->addWidget(pane);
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
    const int language = LanguageOffset() / 1000;
    for (int i = 0; i < 2; ++i) {
        if (QAction* item = menuAction(indexed("mnuLang2", i)))
            item->setChecked(i == language);
    }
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
    if (appHooks().closeAll)
        appHooks().closeAll();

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
