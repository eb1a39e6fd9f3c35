#include "app/widgets/ProgramSession.h"

#include "app/StartupDispatch.h"
#include "app/widgets/PreferencesInstaller.h"
#include "app/widgets/StartupSequence.h"
#include "browser/widgets/BrowserInstaller.h"
#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "formats/widgets/FormatsInstaller.h"
#include "karaoke/widgets/KaraokeInstaller.h"
#include "platform/Folders.h"
#include "platform/InstanceChannel.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playback/widgets/DisplayPanel.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "playlist/widgets/JList.h"
#include "playlist/widgets/PlaylistInstaller.h"
#include "tags/widgets/TagsInstaller.h"
#include "ui/Sono.h"
#include "ui/widgets/ToolBand.h"
#include "ui/widgets/WindowLife.h"
#include "video/widgets/VideoInstaller.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSlider>

namespace sonolux {
namespace {

void showDamagedSettingsNotice()
{
    const QString notice = RegistryStore::instance().takeDamageNotice();
    if (notice.isEmpty())
        return;
    const QStringList files = notice.split(QLatin1Char('\n'));
    const QString text =
        LanguageOffset() == 1000
            ? QStringLiteral("The settings file %1 was damaged. It has been kept as %2 and Sonolux "
                             "starts with its default settings.")
            : QStringLiteral(
                  "Le fichier de réglages %1 était endommagé. Il a été conservé sous le nom "
                  "%2 et Sonolux démarre avec ses réglages par défaut.");
    QMessageBox::information(nullptr, QStringLiteral("Orvane Sonolux"),
                             text.arg(files.value(0), files.value(1)));
}

} // namespace

ProgramSession::ProgramSession(const QStringList& argumentsAfterProgram)
    : arguments_(argumentsAfterProgram)
{}

ProgramSession::~ProgramSession()
{
    // The windows go before the lock, as in an orderly end.
    startup_.reset();
    sono_.reset();
    channel_.reset();
    instance_.reset();
}

bool ProgramSession::begin()
{
    // The language is needed for the very first message.
    SetLanguageOffset(1000 * ReadPrefInt(QStringLiteral("SonoLang"), 0));

    auto instance = std::make_unique<SingleInstance>();
    if (!instance->acquire()) {
        QApplication::restoreOverrideCursor();
        // What a file manager's "Open with" starts: the running instance
        // opens the file, and this start has nothing more to do.
        const QString argument = ArgumentFromArguments(arguments_, QDir::currentPath());
        if (InstanceChannel::handOver(instance->channelPath(),
                                      argument.isEmpty() ? QStringList() : QStringList{argument})) {
            handedOver_ = true;
            return false;
        }
        if (!endRequested_)
            QMessageBox::information(nullptr, QStringLiteral("Orvane Sonolux"),
                                     LoadText(Text::AlreadyRunning));
        return false;
    }
    instance_ = std::move(instance);
    showDamagedSettingsNotice();
    if (endRequested_)
        return false;

    CreateProgramSubfolders();
    appState() = AppState{};
    runState() = RunState{};
    LoadStartupFlags(appState(), runState());
    runState().NbRun = ReadPrefInt(QStringLiteral("NbRun"), 0);

    sono_ = std::make_unique<Sono>();
    // Each subsystem installs itself into the main window and provides its
    // seams; later ones are handed what earlier ones built.
    JList& playlistView = InstallPlaylist(*sono_);
    const InstalledPlayback playback = InstallPlayback(*sono_);
    playback.engine->setVideoWindow(InstallVideo(*sono_, *playback.transport));
    const InstalledTags tags = InstallTags(*sono_, playback);
    InstallKaraoke(*sono_, playback, tags);
    // The filter before the browser: the first folder listed shows the used types.
    InstallFormats(*sono_);
    InstallBrowser(*sono_, playlistView, playback.panel->positionSlider());
    // After the browser: applying the preferences refreshes its shortcuts.
    InstallPreferences(*sono_);
    // Last: the tray, the shapes and the About window work on what the others placed.
    WindowLife& life = InstallWindowLife(*sono_);
    life.setParts(playback.panel, sono_->vuMeterBox(), &playlistView, sono_->topBand());
    QObject::connect(&playback.engine->display(), &TrackDisplay::trayTipChanged, &life,
                     &WindowLife::setTrayTip);
    // Once the main window has stored what survives the run, another start
    // may begin: the lock goes with the window, not with the process.
    QObject::connect(sono_.get(), &Sono::closed, sono_.get(), [this] {
        channel_.reset();
        instance_.reset();
    });

    startup_ = std::make_unique<StartupSequence>(*sono_);
    channel_ = std::make_unique<InstanceChannel>();
    QObject::connect(channel_.get(), &InstanceChannel::argumentsReceived, startup_.get(),
                     [this](const QStringList& arguments) {
                         // Made absolute and unquoted by the start that sent it.
                         startup_->openHandedOver(
                             ChooseStartup(arguments.value(0), runState().NbRun, QString()));
                     });
    channel_->listen(instance_->channelPath());
    return true;
}

int ProgramSession::exitCode() const
{
    return handedOver_ || endRequested_ ? 0 : 1;
}

void ProgramSession::endUnattended()
{
    endRequested_ = true;
    if (sono_ && !sono_->hasClosed())
        sono_->closeUnattended();
}

bool ProgramSession::ended() const
{
    return endRequested_ || (sono_ && sono_->hasClosed());
}

void ProgramSession::run()
{
    startup_->prepareMainWindow();
    startup_->run(ChooseStartup(ArgumentFromArguments(arguments_, QDir::currentPath()),
                                runState().NbRun,
                                ReadPref(QStringLiteral("Start"), QStringLiteral("False"))));
}

} // namespace sonolux
