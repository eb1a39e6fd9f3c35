/*
 * Builds playback into the main window and wires it up. InstallPlayback creates the track display,
 * the engine over the stored playlist and the transport, all parented to the main window, and
 * exposes them to the PlaybackControl seam through TransportControl. It then starts the MPEG
 * library, reports a missing sound output and routes library errors according to whether the
 * transport is unattended. It installs the display panel, and enables each transport menu item and
 * window shortcut with a connection to the transport. Stored modes are applied and the VU meter
 * installed last; the engine, transport and panel are returned for the installers that follow.
 */
#include "playback/widgets/PlaybackInstaller.h"

#include "core/AppState.h"
#include "core/PlaybackControl.h"
#include "core/Preferences.h"
#include "core/Seam.h"
#include "core/TextTable.h"
#include "media/mp3/Mp3Library.h"
#include "media/output/OutputStage.h"
#include "platform/PathHelpers.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playback/widgets/DisplayPanel.h"
#include "playback/widgets/VuMeterInstaller.h"
#include "playlist/Playlist.h"
#include "ui/Sono.h"

#include <QAction>
#include <QMessageBox>
#include <QShortcut>
#include <QSlider>
#include <QStatusBar>

namespace sonolux {
namespace {

// The playback seam the playlist, the start-up and the main window use.
class TransportControl : public QObject, public PlaybackControl
{
public:
    TransportControl(PlaybackEngine& engine, Transport& transport, QObject* parent)
        : QObject(parent), engine_(engine), transport_(transport)
    {}
    void openCurrentAndPlay() override
    {
        engine_.OpenCurrent();
        // Play runs after OpenCurrent, so it acts on the entry just opened.
        engine_.Play();
    }
    void closeAll() override { engine_.CloseAll(); }
    bool isPlaying() const override { return engine_.isPlaying(); }
    void command(TransportCommand which) override { transport_.command(which); }

private:
    PlaybackEngine& engine_;
    Transport& transport_;
    // Held as a member, so the provision lasts exactly as long as this control.
    SeamProvision<PlaybackControl> provision_{this};
};

// Enables a menu item and runs `run` when it is chosen.
template <class Run> void serve(Sono& sono, MainAction item, QObject* context, Run run)
{
    QAction* action = sono.action(item);
    action->setEnabled(true);
    // Passing a context object ends the connection when that object is destroyed, so run never
    // fires after its context is gone.
    QObject::connect(action, &QAction::triggered, context, run);
}

} // namespace

InstalledPlayback InstallPlayback(Sono& sono)
{
    Playlist& playlist = playlistStore();
    auto* display = new TrackDisplay(&sono);
    auto* engine = new PlaybackEngine(playlist, *display, &sono);
    auto* transport = new Transport(*engine, &sono);
    // Parented to the transport and not stored anywhere: Qt deletes it together with the
    // transport.
    new TransportControl(*engine, *transport, transport);

    // The MPEG audio library, with the stored thread priorities.
    Mp3Library::instance().initmp3(0, ReadPrefInt(QStringLiteral("DecodePriority"), 3) - 2,
                                   ReadPrefInt(QStringLiteral("OutputPriority"), 1) - 2, 0, 0);

    // Opening the sound output now tells at once, and only once, when the
    // machine has none: Sonolux then plays into a silent sink instead of failing.
    const QString noSound = OutputStage::instance().takeNotice();
    // An empty notice means the output opened. Otherwise the notice is logged and the status bar
    // shows the localised text for 20000 ms, which is twenty seconds.
    if (!noSound.isEmpty()) {
        qWarning("%s", qPrintable(noSound));
        sono.statusBar()->showMessage(LoadText(Text::NoSoundOutput), 20000);
    }

    // A file the user started gets the library's message box; while the
    // list plays on by itself the error goes to the status bar, beside the
    // entry's " [Erreur]" caption, so boxes never pile up unattended.
    QObject::connect(engine, &PlaybackEngine::libraryError, &sono,
                     [&sono, transport](const QString& title, const QString& text) {
                         // Chosen separately for each error as it arrives, from the transport's
                         // state at that moment.
                         if (transport->unattended())
                             sono.statusBar()->showMessage(FileNameOf(title) +
                                                           QStringLiteral(" : ") + text);
                         else
                             QMessageBox::information(&sono, title, text);
                     });

    // The display panel.
    auto* panel = new DisplayPanel(*transport, &sono);
    sono.setDisplayPanel(panel);
    panel->readMasterVolume();
    panel->setMenus(sono.menu(MainMenu::File), sono.menu(MainMenu::Options));
    QObject::connect(panel, &DisplayPanel::hintWanted, &sono, &Sono::setHint);
    // Stopping the playback timer while the title is held keeps the entry still. The release
    // restarts the timer only when a file is open, so a press with nothing open never starts it.
    QObject::connect(panel, &DisplayPanel::showEntryPressed, engine, [engine, &playlist] {
        engine->playbackTimer().stop();
        playlist.requestShowEntry(engine->CurrentIndex());
    });
    QObject::connect(panel, &DisplayPanel::showEntryReleased, engine, [engine] {
        if (engine->isOpen())
            engine->playbackTimer().start();
    });
    QObject::connect(&sono, &Sono::languageChanged, panel, &DisplayPanel::relabel);

    // Caption and title follow the engine; removing the open entry resets them.
    QObject::connect(display, &TrackDisplay::captionChanged, &sono,
                     [&sono](const QString& caption) { sono.setWindowTitle(caption); });
    // Clears the title and puts the product name back into both the caption and the window title.
    QObject::connect(&playlist, &Playlist::titleResetRequested, display, [display, &sono] {
        display->setTitle(QString());
        display->setCaption(QStringLiteral("Orvane Sonolux"));
        sono.setWindowTitle(QStringLiteral("Orvane Sonolux"));
    });

    // Menu items.
    const MainAction commands[] = {MainAction::Stop, MainAction::PauseResume, MainAction::Play,
                                   MainAction::Previous, MainAction::Next};
    // The index i itself is passed as the command. The order of commands must therefore match the
    // numbering that transport->command expects: Stop, PauseResume, Play, Previous, Next.
    for (int i = 0; i < 5; ++i)
        serve(sono, commands[i], transport, [transport, i] { transport->command(i); });
    serve(sono, MainAction::Loop, transport, [transport] { transport->toggleLoop(); });
    QObject::connect(transport, &Transport::loopChanged, sono.action(MainAction::Loop),
                     &QAction::setChecked);
    serve(sono, MainAction::Shuffle, transport, [transport] { transport->toggleShuffle(); });
    QObject::connect(transport, &Transport::shuffleChanged, sono.action(MainAction::Shuffle),
                     &QAction::setChecked);
    const struct
    {
        MainAction item;
        SpeedCommand which;
    } speeds[] = {{MainAction::SpeedSlow, SpeedCommand::Slow},
                  {MainAction::SpeedNormal, SpeedCommand::Normal},
                  {MainAction::SpeedFast, SpeedCommand::Fast},
                  {MainAction::SpeedSlower, SpeedCommand::Slower},
                  {MainAction::SpeedFaster, SpeedCommand::Faster}};
    for (const auto& speed : speeds) {
        // Copied into a local so that each lambda captures its own command by value.
        const SpeedCommand which = speed.which;
        serve(sono, speed.item, transport, [transport, which] { transport->speed(which); });
    }
    // The checked speed item: 0 slow, 1 normal, 2 fast, -1 none.
    QObject::connect(transport, &Transport::speedItemChanged, &sono, [&sono](int checked) {
        // A value of -1 unchecks all three items. Slower and Faster are steps and are never
        // checked here.
        sono.action(MainAction::SpeedSlow)->setChecked(checked == 0);
        sono.action(MainAction::SpeedNormal)->setChecked(checked == 1);
        sono.action(MainAction::SpeedFast)->setChecked(checked == 2);
    });
    serve(sono, MainAction::Mp3PriorityNormal, transport,
          [transport] { transport->setMp3Priority(0); });
    serve(sono, MainAction::Mp3PriorityHigh, transport,
          [transport] { transport->setMp3Priority(1); });
    QObject::connect(transport, &Transport::mp3PriorityChanged, &sono, [&sono](int item) {
        // Any value other than 0 or 1 leaves both priority items unchecked.
        sono.action(MainAction::Mp3PriorityNormal)->setChecked(item == 0);
        sono.action(MainAction::Mp3PriorityHigh)->setChecked(item == 1);
    });

    // Keys, caught by the main window before its controls.
    const struct
    {
        QKeySequence keys;
        std::function<void()> run;
    } keys[] = {
        {QKeySequence(Qt::Key_Escape), [transport] { transport->command(Transport::Stop); }},
        {QKeySequence(Qt::Key_F1), [transport] { transport->command(Transport::PauseResume); }},
        {QKeySequence(Qt::Key_F2), [transport] { transport->command(Transport::PlayCommand); }},
        {QKeySequence(Qt::Key_F3), [transport] { transport->command(Transport::Previous); }},
        {QKeySequence(Qt::Key_F4), [transport] { transport->command(Transport::Next); }},
        {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus),
         [transport] { transport->speed(SpeedCommand::Faster); }},
        {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus),
         [transport] { transport->speed(SpeedCommand::Slower); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F5),
         [transport] { transport->speed(SpeedCommand::Slow); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F6),
         [transport] { transport->speed(SpeedCommand::Normal); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F7),
         [transport] { transport->speed(SpeedCommand::Fast); }},
    };
    // Each shortcut is a child of the main window and fires only while that window is active. The
    // transport is the connection's context. The plus and minus entries carry KeypadModifier, so
    // only the numeric keypad's keys, held with Ctrl, change the speed.
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(key.keys, &sono);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, transport, key.run);
    }

    // Runs after every connection above, so any change signals it emits reach the menu check
    // marks.
    transport->applyStoredModes();
    InstallVuMeter(sono, *engine, *transport);

    return InstalledPlayback{engine, transport, panel};
}

} // namespace sonolux
