#include "karaoke/widgets/KaraokeInstaller.h"

#include "core/AppState.h"
#include "core/KaraokeFollower.h"
#include "core/KaraokeLyricsSource.h"
#include "core/Seam.h"
#include "core/SyncFileFinder.h"
#include "core/TextTable.h"
#include "karaoke/KaraokeClock.h"
#include "karaoke/SyncFileLookup.h"
#include "karaoke/widgets/FrmKOK.h"
#include "karaoke/widgets/FrmKarOut.h"
#include "karaoke/widgets/FrmKaraoke.h"
#include "platform/Folders.h"
#include "playback/DeviceKind.h"
#include "playback/PlaybackBackend.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "tags/LyricsLookup.h"
#include "tags/widgets/LyricsTab.h"
#include "tags/widgets/TagsInstaller.h"
#include "ui/Decoration.h"
#include "ui/Sono.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace sonolux {

using karaoke::FrmKaraoke;
using karaoke::FrmKOK;
using karaoke::KaraokeClock;
using karaoke::KaraokeMakerPort;
using karaoke::KaraokePlayerPort;

namespace {

// Karaoke's seams: for the engine, each track's synchronisation file as it
// opens and the playing position while the player or the maker is open; for
// the lyrics tab, the words of a MIDI karaoke file.
class KaraokeSeams : public QObject,
                     public SyncFileFinder,
                     public KaraokeFollower,
                     public KaraokeLyricsSource
{
public:
    KaraokeSeams(Sono& sono, TrackDisplay& display, std::shared_ptr<QPointer<FrmKaraoke>> player,
                 std::shared_ptr<QPointer<FrmKOK>> maker,
                 std::shared_ptr<karaoke::KaraokeClock> makerClock, QObject* parent)
        : QObject(parent), sono_(sono), display_(display), player_(std::move(player)),
          maker_(std::move(maker)), makerClock_(std::move(makerClock))
    {}

    QString extractKaraokeLyrics(const QString& path,
                                 const std::function<void(const QString&)>& notice) override
    {
        return karaoke::FrmKarOut::ExtractKarLyrics(path, &sono_, notice);
    }

    SyncFileChoice findSyncFile(const QString& path) override
    {
        const QString lyrics = ProgramFolder() + QStringLiteral("/lyrics");
        const QString base = LyricsBaseName(path, display_.title());
        const karaoke::SyncFileLocation found = karaoke::FindSyncFile(path, lyrics, base);
        // Without a synchronisation file, timed lyrics in LRC beside the
        // track (or in the lyrics folder) are shown by the player.
        if (found.Kind.isEmpty()) {
            const QString lrc = karaoke::FindLrcFile(path, lyrics, base);
            if (!lrc.isEmpty())
                return {lrc, QStringLiteral("LRC")};
        }
        return {found.Path, found.Kind};
    }

    void SendPos(qint64 position) override
    {
        if (*player_)
            (*player_)->SendPos(position);
        if (*maker_) {
            makerClock_->SendPos(position);
            (*maker_)->SendPos(position);
        }
    }

private:
    Sono& sono_;
    TrackDisplay& display_;
    std::shared_ptr<QPointer<FrmKaraoke>> player_;
    std::shared_ptr<QPointer<FrmKOK>> maker_;
    std::shared_ptr<karaoke::KaraokeClock> makerClock_;
    SeamProvision<SyncFileFinder> syncFiles_{this};
    SeamProvision<KaraokeFollower> follower_{this};
    SeamProvision<KaraokeLyricsSource> lyrics_{this};
};

// The karaoke player's view of the engine, the transport and the main window.
class EngineKaraokePlayer : public QObject, public KaraokePlayerPort
{
public:
    EngineKaraokePlayer(Sono& sono, PlaybackEngine* engine, Transport* transport)
        : QObject(engine), sono_(sono), engine_(engine), transport_(transport)
    {}

    QString currentPath() const override { return engine_->CurrentPath(); }
    QString karaokePath() const override
    {
        return engine_->karaokePath().isEmpty() ? engine_->CurrentPath() : engine_->karaokePath();
    }
    void transportCommand(int command) override { transport_->command(command); }
    void closeMedia() override { engine_->CloseAll(); }
    void showOptionsMenu() override { sono_.menu(MainMenu::Options)->popup(QCursor::pos()); }
    PositionRange positionRange() const override
    {
        const auto& position = engine_->display().position();
        return {position.minimum, position.maximum};
    }
    void sliderPressed() override { transport_->sliderPressed(); }
    void sliderMoved(qint64 value) override { transport_->sliderMoved(value, true); }
    void sliderReleased(qint64 value) override { transport_->sliderReleased(value); }
    // "Fond d'écran": the main window's wallpaper, none in the transparent view.
    QImage wallpaper() const override
    {
        return appState().ShowTrans ? QImage() : Wallpaper::picture().toImage();
    }

private:
    Sono& sono_;
    PlaybackEngine* engine_;
    Transport* transport_;
};

// The karaoke maker's view of the engine, the transport, the lyrics tab and
// the main window.
class EngineKaraokeMaker : public QObject, public KaraokeMakerPort
{
public:
    EngineKaraokeMaker(Sono& sono, PlaybackEngine* engine, Transport* transport, LyricsTab* lyrics,
                       std::shared_ptr<KaraokeClock> clock,
                       std::shared_ptr<QPointer<FrmKOK>> window)
        : QObject(engine), sono_(sono), engine_(engine), transport_(transport), lyrics_(lyrics),
          clock_(std::move(clock)), window_(std::move(window))
    {}
    // The maker is a window of its own, not the main window's child: it must
    // not outlive what it was given.
    ~EngineKaraokeMaker() override { delete window_->data(); }

    QString currentPath() const override { return engine_->CurrentPath(); }
    QString displayName() const override { return engine_->display().title(); }
    // Named as the lyrics are, so that both files of a CD track go together.
    QString nameCdTrack(QWidget* dialogParent) override
    {
        return lyrics_->nameCdTrack(dialogParent);
    }
    QString lyricsText() const override { return lyrics_->rtfKarak()->toPlainText(); }
    QString lyricsFolder() const override { return ProgramFolder() + QStringLiteral("/lyrics"); }
    void closeMedia() override { engine_->CloseAll(); }
    void play() override { transport_->command(TransportCommand::Play); }
    QString reopen() override
    {
        engine_->OpenCurrent();
        return engine_->karaokePath().isEmpty() ? engine_->CurrentPath() : engine_->karaokePath();
    }
    qint64 position() const override
    {
        // A module's own clock counts its song in milliseconds; the others
        // run on from the last tick's position.
        if (engine_->deviceKind() == kDeviceMod && engine_->backend())
            return engine_->backend()->positionMs();
        return clock_->HasPosition() ? qint64(clock_->Position())
                                     : engine_->display().position().value;
    }
    void setMainWindowAway(bool away) override
    {
        if (away) {
            sono_.showMinimized();
            sono_.hide();
            sono_.setEnabled(false);
        } else {
            sono_.setEnabled(true);
            sono_.showNormal();
        }
    }

private:
    Sono& sono_;
    PlaybackEngine* engine_;
    Transport* transport_;
    LyricsTab* lyrics_;
    std::shared_ptr<KaraokeClock> clock_;
    std::shared_ptr<QPointer<FrmKOK>> window_;
};

} // namespace

void InstallKaraoke(Sono& sono, const InstalledPlayback& playback, const InstalledTags& tags)
{
    PlaybackEngine* engine = playback.engine;
    Transport* transport = playback.transport;
    TrackDisplay* display = &engine->display();

    auto player = std::make_shared<QPointer<FrmKaraoke>>();
    auto maker = std::make_shared<QPointer<FrmKOK>>();
    // The maker marks syllables between the playback timer's ticks (300 ms
    // while only the maker is open): its clock runs on from the last one.
    auto makerClock = std::make_shared<KaraokeClock>(KaraokeClock::Now(), 600);
    new KaraokeSeams(sono, *display, player, maker, makerClock, engine);
    auto* playerPort = new EngineKaraokePlayer(sono, engine, transport);
    auto* makerPort =
        new EngineKaraokeMaker(sono, engine, transport, tags.lyrics, makerClock, maker);

    QObject::connect(engine, &PlaybackEngine::opened, &sono, [player] {
        if (*player && runState().KaraokeWindowOpen) {
            (*player)->copySliderRange();
            (*player)->view().stop_kar();
            (*player)->StartKaraokeDisplay();
        }
    });
    QObject::connect(display, &TrackDisplay::positionChanged, &sono, [display, player] {
        if (*player)
            (*player)->setSliderValue(display->position().value);
    });

    QAction* item = sono.action(MainAction::Karaoke);
    item->setEnabled(true);
    QObject::connect(item, &QAction::triggered, &sono, [&sono, player, playerPort] {
        if (*player) {
            (*player)->raise();
            (*player)->activateWindow();
            return;
        }
        *player = new FrmKaraoke(*playerPort, &sono);
        (*player)->show();
    });

    // The maker: a menu-bar item of its own beside the player's.
    QAction* makerItem = sono.action(MainAction::KaraokeMaker);
    makerItem->setEnabled(true);
    QObject::connect(makerItem, &QAction::triggered, &sono,
                     [&sono, engine, player, maker, makerClock, makerPort] {
                         if (*maker) {
                             (*maker)->raise();
                             (*maker)->activateWindow();
                             return;
                         }
                         if (engine->CurrentPath().isEmpty()) {
                             QMessageBox::information(&sono, QStringLiteral("Orvane Sonolux"),
                                                      LoadText(Text::NoCurrentFile));
                             return;
                         }
                         if (*player)
                             (*player)->close();
                         engine->CloseAll();
                         makerClock->Reset();
                         *maker = new FrmKOK(*makerPort, nullptr);
                         (*maker)->show();
                     });
}

} // namespace sonolux
