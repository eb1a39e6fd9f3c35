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
    auto makerClock = std::make_shared<karaoke::KaraokeClock>(karaoke::KaraokeClock::Now(), 600);
    new KaraokeSeams(sono, *display, player, maker, makerClock, engine);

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
    QObject::connect(item, &QAction::triggered, &sono, [&sono, engine, transport, display, player] {
        if (*player) {
            (*player)->raise();
            (*player)->activateWindow();
            return;
        }
        KaraokePlayerPort port;
        port.currentPath = [engine] { return engine->CurrentPath(); };
        port.karaokePath = [engine] {
            return engine->karaokePath().isEmpty() ? engine->CurrentPath() : engine->karaokePath();
        };
        port.transportCommand = [transport](int n) { transport->command(n); };
        port.closeMedia = [engine] { engine->CloseAll(); };
        port.showOptionsMenu = [&sono] { sono.menu(MainMenu::Options)->popup(QCursor::pos()); };
        port.sliderRange = [display](int* minimum, int* maximum) {
            *minimum = int(display->position().minimum);
            *maximum = int(display->position().maximum);
        };
        port.sliderPressed = [transport] { transport->sliderPressed(); };
        port.sliderMoved = [transport](qint64 v) { transport->sliderMoved(v, true); };
        port.sliderReleased = [transport](qint64 v) { transport->sliderReleased(v); };
        // "Fond d'écran": the main window's wallpaper, none in the transparent view.
        port.wallpaper = [] {
            return appState().ShowTrans ? QImage() : Wallpaper::picture().toImage();
        };
        *player = new FrmKaraoke(std::move(port), &sono);
        (*player)->show();
    });

    // The maker: a menu-bar item of its own beside the player's.
    QAction* makerItem = sono.action(MainAction::KaraokeMaker);
    makerItem->setEnabled(true);
    QObject::connect(
        makerItem, &QAction::triggered, &sono,
        [&sono, engine, transport, display, player, maker, makerClock, lyrics = tags.lyrics] {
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
            KaraokeMakerPort port;
            port.currentPath = [engine] { return engine->CurrentPath(); };
            port.displayName = [display] { return display->title(); };
            port.lyricsText = [lyrics] { return lyrics->rtfKarak()->toPlainText(); };
            port.lyricsFolder = [] { return ProgramFolder() + QStringLiteral("/lyrics"); };
            port.closeMedia = [engine] { engine->CloseAll(); };
            port.play = [transport] { transport->command(TransportCommand::Play); };
            port.reopen = [engine] {
                engine->OpenCurrent();
                return engine->karaokePath().isEmpty() ? engine->CurrentPath()
                                                       : engine->karaokePath();
            };
            port.position = [engine, makerClock, display] {
                // A module's own clock counts its song in milliseconds; the
                // others run on from the last tick's position.
                if (engine->deviceKind() == kDeviceMod && engine->backend())
                    return engine->backend()->positionMs();
                return makerClock->HasPosition() ? qint64(makerClock->Position())
                                                 : display->position().value;
            };
            port.setMainWindowAway = [&sono](bool away) {
                if (away) {
                    sono.showMinimized();
                    sono.hide();
                    sono.setEnabled(false);
                } else {
                    sono.setEnabled(true);
                    sono.showNormal();
                }
            };
            *maker = new FrmKOK(std::move(port), nullptr);
            (*maker)->show();
        });
}

} // namespace sonolux
