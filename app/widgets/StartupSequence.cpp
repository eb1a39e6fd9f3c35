#include "app/widgets/StartupSequence.h"

#include "app/widgets/FirstRunMessage.h"
#include "app/widgets/WelcomeWindow.h"
#include "core/AppState.h"
#include "core/FolderScanner.h"
#include "core/PlaybackControl.h"
#include "core/PlaylistFiles.h"
#include "core/Preferences.h"
#include "core/Seam.h"
#include "core/TextTable.h"
#include "platform/Folders.h"
#include "platform/PathHelpers.h"
#include "ui/Decoration.h"
#include "ui/Sono.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace sonolux {
namespace {

void OpenPlaylistFile(const QString& path)
{
    if (PlaylistFiles* files = Seam<PlaylistFiles>::provider())
        files->openPlaylistFile(path);
}

void OpenCurrentAndPlay()
{
    if (PlaybackControl* playback = Seam<PlaybackControl>::provider())
        playback->openCurrentAndPlay();
}

} // namespace

StartupSequence::StartupSequence(Sono& sono, QObject* parent) : QObject(parent), sono_(sono) {}

void StartupSequence::prepareMainWindow()
{
    const AppState& app = appState();
    sono_.relabel();
    sono_.statusBar()->setVisible(app.ShowStatus);
    sono_.action(MainAction::Mp3PriorityNormal)->setChecked(app.MP3 == 32);
    sono_.action(MainAction::Mp3PriorityHigh)->setChecked(app.MP3 == 128);
    appState().Loop = ReadPrefBool(QStringLiteral("Loop"), true);
    sono_.action(MainAction::Loop)->setChecked(appState().Loop);
    sono_.action(MainAction::Shuffle)
        ->setChecked(ReadPrefBool(QStringLiteral("Shuffle"), false, false));
    placeMainWindow();
}

void StartupSequence::placeMainWindow()
{
    const auto pixels = [](const QString& name, int defaultTwips) {
        bool ok = false;
        const double twips = ReadPref(name, QString::number(defaultTwips)).toDouble(&ok);
        return static_cast<int>((ok ? twips : defaultTwips) / kTwipsPerPixel);
    };
    sono_.setLeftPaneWidth(ReadPrefInt(QStringLiteral("JTabW"), 316, 316));
    // The user's wallpaper; a file that does not load leaves ours.
    const QString wallpaper = ReadPref(QStringLiteral("Picture"), QString());
    if (!wallpaper.isEmpty())
        Wallpaper::load(wallpaper);
    // The first start opens wide enough for every column of the playlist,
    // as far as the screen allows.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize available = primary ? primary->availableSize() : QSize(1280, 800);
    const QSize first = sono_.firstStartSize(available - QSize(40, 60));
    QRect wanted(pixels(QStringLiteral("SonoLeft"), 240), pixels(QStringLiteral("SonoTop"), 300),
                 pixels(QStringLiteral("SonoWidth"), first.width() * kTwipsPerPixel),
                 pixels(QStringLiteral("SonoHeight"), 7440));
    if (wanted.right() > available.width())
        wanted.moveLeft(std::max(0, (available.width() - wanted.width()) / 2));
    wanted.setWidth(std::max(wanted.width(), 320));
    wanted.setHeight(std::max(wanted.height(), 240));
    // A position stored on a screen that is gone must not hide the window.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableVirtualGeometry();
        if (!area.intersects(wanted))
            wanted.moveTopLeft(area.topLeft() + QPoint(16, 20));
    }
    sono_.resize(wanted.size());
    sono_.move(wanted.topLeft());
}

void StartupSequence::run(const StartupChoice& choice)
{
    AppState& app = appState();
    RunState& run = runState();
    switch (choice.target) {
    case StartupTarget::OpenPlaylist: {
        app.CurrentPlaylist = choice.argument;
        const bool keepMinimize = app.StartMinimize;
        const bool keepTaskBar = app.ShowTaskBar;
        app.StartMinimize = true;
        app.ShowTaskBar = false;
        QApplication::restoreOverrideCursor();
        sono_.showMinimized();
        OpenPlaylistFile(app.CurrentPlaylist);
        // A message of the opening may have waited through a termination request.
        if (!app.StartLaunch && !sono_.hasClosed())
            OpenCurrentAndPlay();
        app.StartMinimize = keepMinimize;
        app.ShowTaskBar = keepTaskBar;
        // Minimised only for the time of the opening, unless the user wants
        // playlists to start minimised.
        showMainWindow();
        break;
    }
    case StartupTarget::ScanFolder:
        run.ScanFolder = choice.argument;
        run.ScanCancel = false;
        QApplication::restoreOverrideCursor();
        // The scan window returns once the tree is in the playlist (or the
        // user cancelled); the main window was never shown, so it comes now.
        if (FolderScanner* scanner = Seam<FolderScanner>::provider())
            scanner->scanFolder(run.ScanFolder);
        revealMainWindow();
        // A folder handed to the program is music to hear: what the scan
        // found starts playing, as a file handed over does.
        if (PlaylistFiles* files = Seam<PlaylistFiles>::provider();
            files && files->entryCount() > 0 && !sono_.hasClosed())
            OpenCurrentAndPlay();
        break;
    case StartupTarget::MissingPath: {
        QApplication::restoreOverrideCursor();
        showMainWindow();
        showMissingPath(choice.argument);
        break;
    }
    case StartupTarget::PlayFile:
        run.MiniView = true;
        QApplication::restoreOverrideCursor();
        if (PlaylistFiles* files = Seam<PlaylistFiles>::provider())
            files->addPlaylistItem(choice.argument);
        showMainWindow();
        sono_.repaint();
        OpenCurrentAndPlay();
        break;
    case StartupTarget::Welcome:
        run.WelcomeMode = choice.welcomeMode;
        showWelcome(choice.welcomeMode);
        break;
    }
}

void StartupSequence::showMissingPath(const QString& path)
{
    // Said over the main window without holding anything up.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Orvane Sonolux"),
                                LoadText(Text::FileNotFound) + QLatin1Char('\n') + path,
                                QMessageBox::Ok, &sono_);
    box->setObjectName(QStringLiteral("MissingPathMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void StartupSequence::openHandedOver(const StartupChoice& choice)
{
    if (sono_.hasClosed())
        return;
    // A window waiting for the user (a scan, a question) is answered first:
    // a scan started inside another would run in its loop.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(250, this, [this, choice] { openHandedOver(choice); });
        return;
    }
    AppState& app = appState();
    switch (choice.target) {
    case StartupTarget::OpenPlaylist:
        app.CurrentPlaylist = choice.argument;
        OpenPlaylistFile(app.CurrentPlaylist);
        if (!app.StartLaunch)
            OpenCurrentAndPlay();
        break;
    case StartupTarget::ScanFolder:
        runState().ScanFolder = choice.argument;
        runState().ScanCancel = false;
        if (FolderScanner* scanner = Seam<FolderScanner>::provider())
            scanner->scanFolder(choice.argument);
        break;
    case StartupTarget::PlayFile:
        if (PlaylistFiles* files = Seam<PlaylistFiles>::provider())
            files->addPlaylistItemAndPlay(choice.argument);
        break;
    case StartupTarget::MissingPath: {
        showMissingPath(choice.argument);
        break;
    }
    case StartupTarget::Welcome:
        break;
    }
    // A start still on its welcome window goes on to the main window.
    if (welcome_ || message_)
        showMainWindow();
    revealMainWindow();
}

void StartupSequence::showWelcome(int mode)
{
    if (mode == 1) {
        // The loading notice would cover the main window's loading, which is
        // over by now: it would be shown and hidden again before it could be
        // drawn, costing a window and its icons for nothing.
        QApplication::restoreOverrideCursor();
        showMainWindow();
        return;
    }
    welcome_ = new WelcomeWindow(mode);
    welcome_->setAttribute(Qt::WA_DeleteOnClose);
    QApplication::restoreOverrideCursor();

    connect(welcome_, &WelcomeWindow::continueRequested, this, [this] {
        appState().CurrentPlaylist.clear();
        showMainWindow();
    });
    connect(welcome_, &WelcomeWindow::openRequested, this, [this](const QString& playlist) {
        appState().CurrentPlaylist = playlist;
        if (appState().StartMinimize)
            sono_.showMinimized();
        OpenPlaylistFile(playlist);
        showMainWindow();
    });

    if (mode == 3) {
        message_ = new FirstRunMessage;
        message_->setAttribute(Qt::WA_DeleteOnClose);
        connect(message_, &FirstRunMessage::languageChosen, this, [this] {
            if (welcome_)
                welcome_->relabel();
            sono_.relabel();
            emit sono_.languageChanged();
        });
    }

    welcome_->show();
    if (message_) {
        // Centred across the screen, its bottom just above the welcome window.
        message_->adjustSize();
        const QRect tips = welcome_->frameGeometry();
        const QSize size = message_->frameGeometry().size();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        int x = screen.x() + (screen.width() - size.width()) / 2;
        int y = tips.top() - 4 - size.height();
        x = std::max(x, screen.left());
        y = std::max(y, screen.top());
        message_->move(x, y);
        message_->show();
    }
}

void StartupSequence::showMainWindow()
{
    // Ended meanwhile (a termination request while start-up waited).
    if (sono_.hasClosed())
        return;
    if (welcome_) {
        welcome_->hide();
        welcome_->deleteLater();
    }
    if (message_) {
        message_->hide();
        message_->deleteLater();
    }
    const AppState& app = appState();
    const RunState& run = runState();
    if (!(app.StartMinimize && !app.CurrentPlaylist.isEmpty()) && run.ScanFolder.isEmpty())
        revealMainWindow();
    // Sonolux's first start greets the user with its welcome playlist, unless
    // a playlist was asked for.
    if (run.NbRun == 0 && app.CurrentPlaylist.isEmpty()) {
        const QString welcomeList = FindAsset(QStringLiteral("welcome.slx"));
        if (FileExists(welcomeList)) {
            appState().CurrentPlaylist = welcomeList;
            OpenPlaylistFile(welcomeList);
        }
    }
}

void StartupSequence::revealMainWindow()
{
    if (sono_.hasClosed())
        return;
    if (!sono_.isVisible() || sono_.isMinimized())
        sono_.showNormal();
    sono_.raise();
    sono_.activateWindow();
}

} // namespace sonolux
