#include "karaoke/widgets/KaraokeInstaller.h"

#include "core/AppState.h"
#include "core/TextTable.h"
#include "karaoke/KaraokeClock.h"
#include "karaoke/SyncFileLookup.h"
#include "karaoke/widgets/FrmKOK.h"
#include "karaoke/widgets/FrmKarOut.h"
#include "karaoke/widgets/FrmKaraoke.h"
#include "platform/Folders.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "tags/LyricsLookup.h"
#include "tags/widgets/LyricsTab.h"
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

void InstallKaraoke(Sono& sono)
{
    auto* engine = sono.findChild<PlaybackEngine*>();
    if (!engine)
        return;
    PlaybackHooks& hooks = engine->hooks();
    TrackDisplay* display = &engine->display();

    hooks.findSyncFile = [display](const QString& path, QString* syncPath, QString* syncKind) {
        const karaoke::SyncFileLocation found =
            karaoke::FindSyncFile(path, ProgramFolder() + QStringLiteral("/lyrics"),
                                  LyricsBaseName(path, display->title()));
        *syncPath = found.Path;
        *syncKind = found.Kind;
        // Without a synchronisation file, timed lyrics in LRC beside the
        // track (or in the lyrics folder) are shown by the player.
        if (found.Kind.isEmpty()) {
            const QString lrc =
                karaoke::FindLrcFile(path, ProgramFolder() + QStringLiteral("/lyrics"),
                                     LyricsBaseName(path, display->title()));
            if (!lrc.isEmpty()) {
                *syncPath = lrc;
                *syncKind = QStringLiteral("LRC");
            }
        }
    };

    // The lyrics tab takes the lyrics of MIDI karaoke files from here; it may
    // join the main window after this, so the hook is also offered once the
    // start-up is done.
    const auto offerLyrics = [&sono] {
        if (auto* tab = sono.findChild<LyricsTab*>())
            tab->setKaraokeLyrics([&sono](const QString& path) {
                return karaoke::FrmKarOut::ExtractKarLyrics(
                    path, &sono, sono.findChild<QTextEdit*>(QStringLiteral("rtfKarak")));
            });
    };
    offerLyrics();
    QTimer::singleShot(0, &sono, offerLyrics);

    auto player = std::make_shared<QPointer<FrmKaraoke>>();
    auto maker = std::make_shared<QPointer<FrmKOK>>();
    // The maker marks syllables between the playback timer's ticks (300 ms
    // while only the maker is open): its clock runs on from the last one.
    auto makerClock = std::make_shared<karaoke::KaraokeClock>(karaoke::KaraokeClock::Now(), 600);

    const auto previousSendPos = hooks.sendPos;
    hooks.sendPos = [previousSendPos, player, maker, makerClock](qint64 position) {
        if (previousSendPos)
            previousSendPos(position);
        if (*player)
            (*player)->SendPos(position);
        if (*maker) {
            makerClock->SendPos(position);
            (*maker)->SendPos(position);
        }
    };
    const auto previousTrackOpened = hooks.trackOpened;
    hooks.trackOpened = [previousTrackOpened, player] {
        if (previousTrackOpened)
            previousTrackOpened();
        if (*player && runState().KaraokeWindowOpen) {
            (*player)->copySliderRange();
            (*player)->view().stop_kar();
            (*player)->StartKaraokeDisplay();
        }
    };
    QObject::connect(display, &TrackDisplay::positionChanged, &sono, [display, player] {
        if (*player)
            (*player)->setSliderValue(display->position().value);
    });

    QAction* item = sono.menuAction(QStringLiteral("mnuKaraoke"));
    if (!item)
        return;
    item->setEnabled(true);
    QObject::connect(item, &QAction::triggered, &sono, [&sono, engine, display, player] {
        if (*player) {
            (*player)->raise();
            (*player)->activateWindow();
            return;
        }
        KaraokePlayerPort port;
        port.currentPath = [engine] { return engine->CurrentPath(); };
        port.karaokePath = [engine] {
            return engine->KaraokePath.isEmpty() ? engine->CurrentPath() : engine->KaraokePath;
        };
        port.transportCommand = [](int n) {
            if (Transport* t = installedTransport())
                t->command(n);
        };
        port.closeMedia = [engine] { engine->CloseAll(); };
        port.showOptionsMenu = [&sono] {
            if (QMenu* options = sono.menu(QStringLiteral("mnuOptions")))
                options->popup(QCursor::pos());
        };
        port.sliderRange = [display](int* minimum, int* maximum) {
            *minimum = int(display->position().minimum);
            *maximum = int(display->position().maximum);
        };
        port.sliderPressed = [] {
            if (Transport* t = installedTransport())
                t->sliderPressed();
        };
        port.sliderMoved = [](qint64 v) {
            if (Transport* t = installedTransport())
                t->sliderMoved(v, true);
        };
        port.sliderReleased = [](qint64 v) {
            if (Transport* t = installedTransport())
                t->sliderReleased(v);
        };
        *player = new FrmKaraoke(std::move(port), &sono);
        (*player)->show();
    });

    // The maker: a menu-bar item of its own beside the player's.
    auto* makerItem = new QAction(QStringLiteral("<< Karaoke Maker >>"), &sono);
    makerItem->setObjectName(QStringLiteral("mnuKOK"));
    sono.menuBar()->addAction(makerItem);
    QObject::connect(
        makerItem, &QAction::triggered, &sono, [&sono, engine, display, player, maker, makerClock] {
            if (*maker) {
                (*maker)->raise();
                (*maker)->activateWindow();
                return;
            }
            if (engine->CurrentPath().isEmpty()) {
                QMessageBox::information(&sono, QStringLiteral("Orvane Sonolux"), LoadText(390));
                return;
            }
            if (*player)
                (*player)->close();
            engine->CloseAll();
            makerClock->Reset();
            KaraokeMakerPort port;
            port.currentPath = [engine] { return engine->CurrentPath(); };
            port.displayName = [display] { return display->title(); };
            port.lyricsText = [&sono] {
                const auto* box = sono.findChild<QTextEdit*>(QStringLiteral("rtfKarak"));
                return box ? box->toPlainText() : QString();
            };
            port.lyricsFolder = [] { return ProgramFolder() + QStringLiteral("/lyrics"); };
            port.closeMedia = [engine] { engine->CloseAll(); };
            port.play = [] {
                if (Transport* t = installedTransport())
                    t->command(2);
            };
            port.reopen = [engine] {
                engine->OpenCurrent();
                return engine->KaraokePath.isEmpty() ? engine->CurrentPath() : engine->KaraokePath;
            };
            port.position = [makerClock, display] {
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
