#include "karaoke/widgets/KaraokeInstaller.h"

#include "core/AppState.h"
#include "karaoke/SyncFileLookup.h"
#include "karaoke/widgets/FrmKaraoke.h"
#include "platform/Folders.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "tags/LyricsLookup.h"
#include "ui/Sono.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>

namespace sonolux {

using karaoke::FrmKaraoke;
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
    };

    auto player = std::make_shared<QPointer<FrmKaraoke>>();

    const auto previousSendPos = hooks.sendPos;
    hooks.sendPos = [previousSendPos, player](qint64 position) {
        if (previousSendPos)
            previousSendPos(position);
        if (*player)
            (*player)->SendPos(position);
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
}

} // namespace sonolux
