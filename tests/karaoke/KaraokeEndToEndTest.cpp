#include "core/AppState.h"
#include "core/PlaybackControl.h"
#include "core/Seam.h"
#include "karaoke/SyncFile.h"
#include "karaoke/widgets/FrmKOK.h"
#include "karaoke/widgets/FrmKarOut.h"
#include "karaoke/widgets/FrmKaraoke.h"
#include "karaoke/widgets/KaraokeInstaller.h"
#include "media/cdaudio/CdTrackFile.h"
#include "platform/Folders.h"
#include "playback/DeviceKind.h"
#include "playback/PlaybackBackend.h"
#include "playback/PlaybackEngine.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "playlist/Playlist.h"
#include "tags/widgets/LyricsTab.h"
#include "tags/widgets/TagsInstaller.h"
#include "tests/support/fixtures/DiscImageFixture.h"
#include "tests/support/fixtures/MidiFixture.h"
#include "tests/support/fixtures/ModuleFixture.h"
#include "ui/Sono.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sonolux;
using namespace sonolux::karaoke;

namespace {

// Two lines of a Soft Karaoke song, the one every test here plays.
bool WriteAuClairDeLaLune(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(test::MakeSoftKaraoke(
               {"\\Au ", "clair ", "de ", "la ", "lu", "ne, ", "/mon ", "a", "mi ", "Pier", "rot"},
               "Au clair de la lune")) > 0;
}

// Opens the maker on the current track through the main window, gives it
// the lyrics and starts marking; null when no maker window came up.
FrmKOK* StartMaking(Sono& sono, const QString& lyrics)
{
    sono.action(MainAction::KaraokeMaker)->trigger();
    FrmKOK* maker = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<FrmKOK*>(w))
            maker = m;
    if (!maker)
        return nullptr;
    maker->setAttribute(Qt::WA_DeleteOnClose, false);
    maker->findChild<QPlainTextEdit*>("Text1")->setPlainText(lyrics);
    maker->findChild<QPushButton*>("Command2")->click();
    maker->findChild<QPushButton*>("Command4")->click();
    return maker;
}

} // namespace

// A KAR file played by the program: the player window shows it, follows the
// heard position sent on the playback timer's ticks, and a synchronisation
// file beside a track is found and preferred.
TEST(KaraokeEndToEnd, PlayerFollowsAPlayingKarFile)
{
    QTemporaryDir dir;
    const QString kar = dir.filePath("Au clair.kar");
    ASSERT_TRUE(WriteAuClairDeLaLune(kar));
    playlistStore().clear();
    Sono sono;
    const InstalledPlayback playback = InstallPlayback(sono);
    const InstalledTags tags = InstallTags(sono, playback);
    InstallKaraoke(sono, playback, tags);
    PlaybackEngine* engine = playback.engine;
    PlaybackControl& control = *Seam<PlaybackControl>::provider();
    ASSERT_EQ(playlistStore().AddPlaylistItem(kar), 1);
    control.command(TransportCommand::Play);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->isOpen() && engine->isPlaying(); }, 20000));
    EXPECT_EQ(engine->karaokePath(), kar) << "no synchronisation file: the track itself";
    EXPECT_TRUE(engine->karaokeKind().isEmpty());

    sono.action(MainAction::Karaoke)->trigger();
    auto* player = sono.findChild<FrmKaraoke*>();
    ASSERT_TRUE(player);
    EXPECT_TRUE(runState().KaraokeWindowOpen);
    EXPECT_TRUE(player->view().IsRunning());
    // The timer's ticks bring the heard position; the display moves past the first syllables.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->view().Position() > 1200; }, 20000));
    const QByteArray shots = qgetenv("SONOLUX_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        player->grab().save(
            QDir(QString::fromLocal8Bit(shots)).filePath("karaoke-player-playing.png"));
    player->close();
    EXPECT_FALSE(runState().KaraokeWindowOpen);

    // A synchronisation file beside the track is found when the track opens.
    SyncFile table;
    table.SetSyllables({{500, "Au "}, {1000, "clair/"}});
    const QString kok = dir.filePath("Au clair.kok");
    ASSERT_TRUE(table.WriteSyncFile(kok));
    control.command(TransportCommand::Stop);
    control.command(TransportCommand::Play);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->isOpen(); }, 20000));
    EXPECT_EQ(engine->karaokePath(), kok);
    EXPECT_EQ(engine->karaokeKind(), "KDT");

    // Without one, LRC lyrics beside the track are shown.
    QFile::remove(kok);
    const QString lrc = dir.filePath("Au clair.lrc");
    {
        QFile f(lrc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[00:00.50]<00:00.50>Au <00:01.00>clair\n");
    }
    control.command(TransportCommand::Stop);
    control.command(TransportCommand::Play);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->isOpen(); }, 20000));
    EXPECT_EQ(engine->karaokePath(), lrc);
    EXPECT_EQ(engine->karaokeKind(), "LRC");
    engine->CloseAll();
    playlistStore().clear();
}

// In the assembled window, a KAR file without a lyrics file of its own shows
// the words its karaoke track carries on the "Paroles" tab, laid out in the
// font and size the user chose in the lyrics box.
TEST(KaraokeEndToEnd, KarLyricsAppearOnTheLyricsTabInTheChosenFont)
{
    QTemporaryDir dir;
    const QString kar = dir.filePath("Pierrot.kar");
    ASSERT_TRUE(WriteAuClairDeLaLune(kar));
    playlistStore().clear();
    Sono sono;
    sono.resize(900, 560);
    const InstalledPlayback playback = InstallPlayback(sono);
    const InstalledTags tags = InstallTags(sono, playback);
    InstallKaraoke(sono, playback, tags);
    ASSERT_NE(tags.lyrics, nullptr);
    QTabWidget* tabs = sono.leftTabs();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i) == tags.lyrics || tabs->widget(i)->isAncestorOf(tags.lyrics))
            tabs->setCurrentIndex(i);
    }
    QTextEdit& box = *tags.lyrics->rtfKarak();
    const QFont chosen(QStringLiteral("DejaVu Serif"), 17);
    box.selectAll();
    box.setCurrentFont(chosen);

    // The track opens while the tab is shown: the tab refreshes by itself.
    PlaybackEngine* engine = playback.engine;
    ASSERT_EQ(playlistStore().AddPlaylistItem(kar), 1);
    engine->setCurrentIndex(1);
    engine->OpenCurrent();
    ASSERT_TRUE(engine->isOpen());

    const QString text = box.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Au clair de la lune"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("mon ami Pierrot"))) << text.toStdString();
    QTextCursor cursor(box.document());
    cursor.setPosition(static_cast<int>(text.indexOf(QStringLiteral("clair"))) + 1);
    EXPECT_EQ(cursor.charFormat().font().family(), chosen.family());
    EXPECT_EQ(cursor.charFormat().fontPointSize(), chosen.pointSizeF());
    const QByteArray shots = qgetenv("SONOLUX_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        sono.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("lyrics-tab-kar.png"));
    engine->CloseAll();
    playlistStore().clear();
}

// The lyrics tab's extraction: the waiting window comes and goes, the main
// window is enabled again, and an unknown format leaves its notice in the box.
TEST(KaraokeEndToEnd, ExtractionWindowAndNotice)
{
    QTemporaryDir dir;
    const QString mid = dir.filePath("lyrics.mid");
    test::MidiWriter w;
    const int t = w.addTrack();
    w.meta(t, 0, 0x05, "Hel");
    w.meta(t, 10, 0x05, "lo");
    {
        QFile f(mid);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(w.bytes());
    }
    QWidget main;
    main.show();
    QString notice;
    EXPECT_EQ(FrmKarOut::ExtractKarLyrics(mid, &main, [&](const QString& n) { notice = n; }),
              "Hello");
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(notice.startsWith("Le format karaoke")) << notice.toStdString();
    EXPECT_EQ(FrmKarOut::ExtractKarLyrics(dir.filePath("missing.kar"), &main, {}), QString());
}

// The maker marks a module at the MOD plug-in's own position in milliseconds,
// taken at the moment of the press, rather than at the position the playback
// timer last showed (a tick of 300 ms while only the maker is open).
TEST(KaraokeEndToEnd, MakerMarksAModuleAtThePlugInsPosition)
{
    QTemporaryDir dir;
    const QString mod = dir.filePath("Ronde.mod");
    {
        QFile f(mod);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        test::ModuleSong song;
        song.patterns = 2;
        f.write(test::MakeMod(song));
    }
    playlistStore().clear();
    Sono sono;
    const InstalledPlayback playback = InstallPlayback(sono);
    const InstalledTags tags = InstallTags(sono, playback);
    InstallKaraoke(sono, playback, tags);
    PlaybackEngine* engine = playback.engine;
    ASSERT_EQ(playlistStore().AddPlaylistItem(mod), 1);
    engine->setCurrentIndex(1);
    engine->OpenCurrent();
    ASSERT_TRUE(engine->isOpen());

    FrmKOK* maker = StartMaking(sono, QStringLiteral("Un deux trois quatre"));
    ASSERT_TRUE(maker);

    // Marks while the plug-in has moved on from what the timer last showed.
    auto* click = maker->findChild<QPushButton*>("Command3");
    for (int syllable = 1; syllable <= 2; ++syllable) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return engine->isPlaying() && engine->deviceKind() == kDeviceMod &&
                       engine->backend() && engine->backend()->positionMs() > 400 * syllable &&
                       engine->backend()->positionMs() > engine->display().position().value + 20;
            },
            20000))
            << "kind " << engine->deviceKind().toStdString();
        const qint64 shown = engine->display().position().value;
        const qint64 before = engine->backend()->positionMs();
        click->click();
        const qint64 after = engine->backend()->positionMs();
        const qint32 marked = maker->maker().Table().Entries()[syllable].Time;
        EXPECT_GE(marked, before) << "timer showed " << shown;
        EXPECT_LE(marked, after);
    }
    // Half way through: stopped and taken as saved, the maker closes without asking.
    maker->maker().Stop();
    maker->maker().Saved();
    maker->close();
    delete maker;
    engine->CloseAll();
    playlistStore().clear();
}

// A CD track in the assembled program: its number makes no name, so saving
// the maker's work asks for the artist and the title the CD database lacks
// (over the maker, the main window being hidden), names the file after them,
// and the track finds that file when the maker's test opens it again.
TEST(KaraokeEndToEnd, MakerSavesACdTrackUnderItsArtistAndTitle)
{
    QTemporaryDir dir;
    const test::DiscImage image = test::WriteDiscImage(dir.path(), {1.0, 1.5, 1.0});
    qputenv("SONOLUX_CD_IMAGE", QFile::encodeName(image.cuePath));
    playlistStore().clear();
    Sono sono;
    const InstalledPlayback playback = InstallPlayback(sono);
    const InstalledTags tags = InstallTags(sono, playback);
    InstallKaraoke(sono, playback, tags);
    QList<QWidget*> askedOver;
    QStringList answers{QStringLiteral("Trio"), QStringLiteral("Aube")};
    LyricsDialogs dialogs;
    dialogs.prompt = [&](QWidget* parent, const QString&, const QString&, const QString&) {
        askedOver << parent;
        return std::optional<QString>(answers.isEmpty() ? QString() : answers.takeFirst());
    };
    tags.lyrics->setDialogs(dialogs);

    PlaybackEngine* engine = playback.engine;
    const QString track = CdTrackFolder() + QStringLiteral("Track02.cda");
    ASSERT_TRUE(QFile::exists(track));
    ASSERT_EQ(playlistStore().AddPlaylistItem(track), 1);
    engine->setCurrentIndex(1);
    engine->OpenCurrent();
    ASSERT_FALSE(engine->lastOpenFailed());

    FrmKOK* maker = StartMaking(sono, QStringLiteral("Au²be de mai"));
    ASSERT_TRUE(maker);
    auto* click = maker->findChild<QPushButton*>("Command3");
    for (int k = 0; k < 4; ++k)
        click->click();
    ASSERT_TRUE(maker->maker().Unsaved());
    maker->findChild<QToolButton*>("tbrKOK_save")->click();

    EXPECT_EQ(askedOver, (QList<QWidget*>{maker, maker}));
    EXPECT_EQ(engine->display().title(), QStringLiteral("[Trio] - Aube"));
    const QString kok = ProgramFolder() + QStringLiteral("/lyrics/[Trio] - Aube.kok");
    EXPECT_TRUE(QFileInfo::exists(kok));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("/lyrics/Track02.kok")));

    // The test opens the track again: the answers were kept, so it is named
    // the same and its new file is found.
    maker->findChild<QToolButton*>("tbrKOK_test")->click();
    EXPECT_EQ(QFileInfo(engine->karaokePath()).canonicalFilePath(),
              QFileInfo(kok).canonicalFilePath())
        << engine->karaokePath().toStdString() << " for "
        << engine->display().title().toStdString();
    EXPECT_TRUE(maker->view().IsRunning());
    EXPECT_EQ(askedOver.size(), 2) << "nothing asked twice";

    maker->close();
    delete maker;
    engine->CloseAll();
    playlistStore().clear();
    qunsetenv("SONOLUX_CD_IMAGE");
}
