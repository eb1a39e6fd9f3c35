#include "playback/widgets/PlaybackInstaller.h"

#include "core/AppHooks.h"
#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "media/mp3/Mp3Library.h"
#include "media/output/OutputStage.h"
#include "platform/PathHelpers.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playback/widgets/DisplayPanel.h"
#include "playlist/Playlist.h"
#include "playlist/widgets/JList.h"
#include "ui/Sono.h"
#include "video/FrmVideo.h"

#include <QAction>
#include <QMessageBox>
#include <QShortcut>
#include <QSlider>
#include <QStatusBar>

namespace sonolux {
namespace {

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QAction* serve(Sono& sono, const QString& name)
{
    QAction* action = sono.menuAction(name);
    if (action)
        action->setEnabled(true);
    return action;
}

} // namespace

void InstallPlayback(Sono& sono)
{
    Playlist& playlist = playlistStore();
    auto* display = new TrackDisplay(&sono);
    auto* engine = new PlaybackEngine(playlist, *display, &sono);
    auto* transport = new Transport(*engine, &sono);
    setInstalledTransport(transport);
    QObject::connect(transport, &QObject::destroyed, [] { setInstalledTransport(nullptr); });

    // The MPEG audio library, with the stored thread priorities.
    Mp3Library::instance().initmp3(0, ReadPrefInt(QStringLiteral("DecodePriority"), 3) - 2,
                                   ReadPrefInt(QStringLiteral("OutputPriority"), 1) - 2, 0, 0);

    // Opening the sound output now tells at once, and only once, when the
    // machine has none: Sonolux then plays into a silent sink instead of failing.
    const QString noSound = OutputStage::instance().takeNotice();
    if (!noSound.isEmpty()) {
        qWarning("%s", qPrintable(noSound));
        sono.statusBar()->showMessage(LoadText(499), 20000);
    }

    // A file the user started gets the library's message box; while the
    // list plays on by itself the error goes to the status bar, beside the
    // entry's " [Erreur]" caption, so boxes never pile up unattended.
    engine->hooks().showLibraryError = [&sono, transport](const QString& title,
                                                          const QString& text) {
        if (transport->unattended())
            sono.statusBar()->showMessage(FileNameOf(title) + QStringLiteral(" : ") + text);
        else
            QMessageBox::information(&sono, title, text);
    };

    // The video window.
    auto* video = new FrmVideo(*transport, &sono);
    VideoWindowPort& port = engine->video();
    port.isVisible = [video] { return video->isVisible(); };
    port.setCaption = [video](const QString& caption) { video->setWindowTitle(caption); };
    port.placeVideo = [video] { return video->PlaceVideo(); };
    port.hide = [video] { video->hideOnly(); };
    port.unload = [video] {
        video->slideTimer().stop();
        video->hideOnly();
    };
    port.setSlideshow = [video](bool on) {
        if (on)
            video->slideTimer().start();
        else
            video->slideTimer().stop();
    };
    port.fullScreenFlag = [] { return 0; };
    port.setSliderValue = [video](qint64 value) {
        const QSignalBlocker quiet(video->slider());
        video->slider()->setValue(static_cast<int>(value));
    };

    // The display panel.
    auto* panel = new DisplayPanel(*transport, &sono);
    sono.setDisplayPanel(panel);
    panel->readMasterVolume();
    QObject::connect(panel, &DisplayPanel::hintWanted, &sono, [&sono](const QString& text) {
        if (sono.statusBar()->currentMessage() != text)
            sono.statusBar()->showMessage(text);
    });
    QObject::connect(panel, &DisplayPanel::showEntryPressed, engine, [engine, &sono] {
        engine->playbackTimer().stop();
        if (auto* list = sono.findChild<JList*>())
            list->showEntry(engine->CurrentIndex());
    });
    QObject::connect(panel, &DisplayPanel::showEntryReleased, engine, [engine] {
        if (engine->isOpen())
            engine->playbackTimer().start();
    });
    QObject::connect(&sono, &Sono::languageChanged, panel, &DisplayPanel::relabel);

    // Caption and title follow the engine; removing the open entry resets them.
    QObject::connect(display, &TrackDisplay::captionChanged, &sono,
                     [&sono](const QString& caption) { sono.setWindowTitle(caption); });
    QObject::connect(&playlist, &Playlist::titleResetRequested, display, [display, &sono] {
        display->setTitle(QString());
        display->setCaption(QStringLiteral("Orvane Sonolux"));
        sono.setWindowTitle(QStringLiteral("Orvane Sonolux"));
    });

    // Menu items.
    for (int i = 0; i < 5; ++i) {
        if (QAction* item = serve(sono, indexed("mnuCommand", i)))
            QObject::connect(item, &QAction::triggered, transport,
                             [transport, i] { transport->command(i); });
    }
    QAction* loop = serve(sono, QStringLiteral("mnuLoop"));
    QAction* shuffle = serve(sono, QStringLiteral("mnuShuffle"));
    if (loop) {
        QObject::connect(loop, &QAction::triggered, transport,
                         [transport] { transport->toggleLoop(); });
        QObject::connect(transport, &Transport::loopChanged, loop, &QAction::setChecked);
    }
    if (shuffle) {
        QObject::connect(shuffle, &QAction::triggered, transport,
                         [transport] { transport->toggleShuffle(); });
        QObject::connect(transport, &Transport::shuffleChanged, shuffle, &QAction::setChecked);
    }
    const SpeedCommand fixedSpeeds[] = {SpeedCommand::Slow, SpeedCommand::Normal,
                                        SpeedCommand::Fast};
    for (int i = 0; i < 3; ++i) {
        if (QAction* item = serve(sono, indexed("mnuSpeed2", i))) {
            const SpeedCommand which = fixedSpeeds[i];
            QObject::connect(item, &QAction::triggered, transport,
                             [transport, which] { transport->speed(which); });
        }
    }
    const SpeedCommand steps[] = {SpeedCommand::Slower, SpeedCommand::Faster};
    for (int i = 0; i < 2; ++i) {
        if (QAction* item = serve(sono, indexed("mnuSpeed3", i))) {
            const SpeedCommand which = steps[i];
            QObject::connect(item, &QAction::triggered, transport,
                             [transport, which] { transport->speed(which); });
        }
    }
    QObject::connect(transport, &Transport::speedItemChanged, &sono, [&sono](int checked) {
        for (int i = 0; i < 3; ++i) {
            if (QAction* item = sono.menuAction(indexed("mnuSpeed2", i)))
                item->setChecked(i == checked);
        }
    });
    for (int i = 0; i < 2; ++i) {
        if (QAction* item = serve(sono, indexed("mnuMP3Prior", i)))
            QObject::connect(item, &QAction::triggered, transport,
                             [transport, i] { transport->setMp3Priority(i); });
    }
    QObject::connect(transport, &Transport::mp3PriorityChanged, &sono, [&sono](int item) {
        for (int i = 0; i < 2; ++i) {
            if (QAction* action = sono.menuAction(indexed("mnuMP3Prior", i)))
                action->setChecked(i == item);
        }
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
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(key.keys, &sono);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, transport, key.run);
    }

    transport->applyStoredModes();

    appHooks().openCurrentAndPlay = [engine] {
        engine->OpenCurrent();
        engine->Play();
    };
    appHooks().closeAll = [engine] { engine->CloseAll(); };
    appHooks().transportCommand = [transport](int command) { transport->command(command); };
}

} // namespace sonolux
