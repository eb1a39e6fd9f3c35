// A disc image stands in for the CD drive: its track files appear, a track
// opened from them shows its names from the CD database, the properties
// labels and the CD window store new ones, and the files go with the disc.
#include "browser/FolderBrowser.h"
#include "browser/widgets/BrowserInstaller.h"
#include "browser/widgets/BrowserPane.h"
#include "formats/FormatFilter.h"
#include "formats/widgets/FormatsInstaller.h"
#include "media/cdaudio/CdDisc.h"
#include "media/cdaudio/CdTrackFile.h"
#include "media/cdaudio/CdTrackFileWatcher.h"
#include "platform/Folders.h"
#include "platform/IniProfile.h"
#include "playback/PlaybackEngine.h"
#include "playback/widgets/DisplayPanel.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "playlist/Playlist.h"
#include "playlist/widgets/PlaylistInstaller.h"
#include "tags/CdDatabaseFile.h"
#include "tags/widgets/FrmInfoCD.h"
#include "tags/widgets/PropertiesPanel.h"
#include "tags/widgets/TagsInstaller.h"
#include "ui/Sono.h"

#include "tests/support/fixtures/DiscImageFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTreeWidget>

namespace sonolux {
namespace {

// The three lengths make a three-track disc, which matches the Track02 and Track03 files and the
// three list rows checked below.
TEST(CdTracksInstaller, TrackNamesFromTheDatabaseAndTrackFilesWithTheDisc)
{
    test::FixtureFolder dir;
    const test::DiscImage image = test::WriteDiscImage(dir.path(), {1.0, 1.5, 1.0});
    // ReadCdToc and the installers find the disc through this variable, and unsetting it later is
    // what makes the disc go away.
    qputenv("SONOLUX_CD_IMAGE", QFile::encodeName(image.cuePath));
    const std::optional<CdToc> toc = ReadCdToc();
    ASSERT_TRUE(toc.has_value());
    // The database section comes from the disc id, so the entries written here are the ones found
    // when this disc's tracks open.
    const QString section = CdDatabaseFile::SectionOf(toc->discId);
    const QString ini = WindowsFolder() + QStringLiteral("cdplayer.ini");
    WriteIniString(ini, section, QStringLiteral("artist"), QStringLiteral("Trio"));
    WriteIniString(ini, section, QStringLiteral("title"), QStringLiteral("Nocturnes"));
    // Track keys count from zero, so key "1" names the second track, Track02, which is the one
    // opened below.
    WriteIniString(ini, section, QStringLiteral("1"), QStringLiteral("Valse"));

    Sono sono;
    const InstalledPlayback playback = InstallPlayback(sono);
    // The track files must exist once the tags are installed, which the next checks rely on.
    const InstalledTags tags = InstallTags(sono, playback);
    const QString track2 = CdTrackFolder() + QStringLiteral("Track02.cda");
    ASSERT_TRUE(QFile::exists(track2));
    EXPECT_TRUE(QFile::exists(CdTrackFolder() + QStringLiteral("Track03.cda")));

    PlaybackEngine& engine = *sono.findChild<PlaybackEngine*>();
    engine.playlist().AddPlaylistItem(track2);
    // Playlist positions count from one, so index 1 is the track just added.
    engine.setCurrentIndex(1);
    engine.OpenCurrent();
    ASSERT_FALSE(engine.lastOpenFailed());
    PropertiesPanel& panel = *tags.properties;
    // Labels 0, 1 and 2 show the artist, the disc title and the current track's title from the
    // database.
    EXPECT_EQ(panel.caption(0), QStringLiteral("Trio"));
    EXPECT_EQ(panel.caption(1), QStringLiteral("Nocturnes"));
    EXPECT_EQ(panel.caption(2), QStringLiteral("Valse"));

    // Label 2 stores the current track's title under its key.
    panel.setPrompt([](QWidget*, const QString&, const QString&, const QString&) {
        // The prompt is replaced so the click gets a fixed answer and no dialog opens.
        return std::optional<QString>(QStringLiteral("Valse lente"));
    });
    panel.clickLabel(2);
    EXPECT_EQ(ReadIniString(ini, section, QStringLiteral("1")), QStringLiteral("Valse lente"));
    // Storing a name also writes numtracks, the disc's track count, here 3.
    EXPECT_EQ(ReadIniString(ini, section, QStringLiteral("numtracks")), QStringLiteral("3"));
    // The playback display's captions follow the stored name.
    EXPECT_EQ(engine.display().properties().captions[2], QStringLiteral("Valse lente"));

    // With a CD track open, the CD information item shows and the ID3 item is hidden.
    EXPECT_TRUE(sono.findChild<QAction*>(QStringLiteral("mnuCDInfo"))->isVisible());
    EXPECT_FALSE(sono.findChild<QAction*>(QStringLiteral("mnuID3"))->isVisible());

    // Label 3 shows the CD window with every track.
    panel.clickLabel(3);
    auto* info = sono.findChild<FrmInfoCD*>();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->listCD()->topLevelItemCount(), 3);
    // There is one row per track with the title in column 1, so row 1 is the second track carrying
    // its edited name.
    EXPECT_EQ(info->listCD()->topLevelItem(1)->text(1), QStringLiteral("Valse lente"));
    engine.CloseAll();

    // The disc goes: so do its track files.
    qunsetenv("SONOLUX_CD_IMAGE");
    auto* watcher = sono.findChild<CdTrackFileWatcher*>();
    ASSERT_NE(watcher, nullptr);
    // Once no disc is found, refresh returns false and the track files are removed.
    EXPECT_FALSE(watcher->refresh());
    EXPECT_FALSE(QFile::exists(track2));
}

TEST(CdTracksInstaller, TracksAddedFromTheBrowsersAudioCdShowTheirNames)
{
    test::FixtureFolder dir;
    const test::DiscImage image = test::WriteDiscImage(dir.path(), {1.0, 1.5, 1.0});
    qputenv("SONOLUX_CD_IMAGE", QFile::encodeName(image.cuePath));
    const std::optional<CdToc> toc = ReadCdToc();
    ASSERT_TRUE(toc.has_value());
    const QString section = CdDatabaseFile::SectionOf(toc->discId);
    const QString ini = WindowsFolder() + QStringLiteral("cdplayer.ini");
    WriteIniString(ini, section, QStringLiteral("artist"), QStringLiteral("Trio"));
    WriteIniString(ini, section, QStringLiteral("title"), QStringLiteral("Nocturnes"));
    WriteIniString(ini, section, QStringLiteral("0"), QStringLiteral("Aube"));
    WriteIniString(ini, section, QStringLiteral("1"), QStringLiteral("Valse"));
    WriteIniString(ini, section, QStringLiteral("2"), QStringLiteral("Coda"));

    // The program's order: the list, playback, track information (which
    // writes the track files), the formats, then the browser.
    playlistStore().clear();
    Sono sono;
    JList& playlistView = InstallPlaylist(sono);
    const InstalledPlayback playback = InstallPlayback(sono);
    const InstalledTags tags = InstallTags(sono, playback);
    InstallFormats(sono);
    // The formats must know the cda type before the browser is installed over them.
    ASSERT_TRUE(formatFilter().UsedTypes().contains(QStringLiteral("cda")));
    InstallBrowser(sono, playlistView, playback.panel->positionSlider());
    sono.show();

    // The volume list offers the disc; choosing it lists its tracks.
    BrowserPane* pane = browserPane();
    ASSERT_NE(pane, nullptr);
    pane->fillDriveList();
    // The disc appears in the volume list under the name "Audio CD".
    const int disc = pane->driveList()->findText(QStringLiteral("Audio CD"));
    ASSERT_GE(disc, 0);
    pane->driveList()->setCurrentIndex(disc);
    pane->chooseDrive(disc);
    EXPECT_EQ(pane->browser().currentFolder(), CdTrackFolder());
    AddFromBrowser(false);

    Playlist& playlist = playlistStore();
    ASSERT_EQ(playlist.count(), 3);
    const char* names[] = {"Aube", "Valse", "Coda"};
    PlaybackEngine& engine = *playback.engine;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // Track numbers are zero-padded to two digits, so i = 3 gives Track03.cda.
        EXPECT_EQ(playlist.fullPath(i),
                  CdTrackFolder() + QStringLiteral("Track%1.cda").arg(i, 2, 10, QLatin1Char('0')));
        engine.setCurrentIndex(i);
        // Both the index and the path are set before each open.
        engine.setCurrentPath(playlist.fullPath(i));
        engine.OpenCurrent();
        ASSERT_FALSE(engine.lastOpenFailed());
        // The title has the form "[artist] - track"; for i = 2 it is "[Trio] - Valse".
        EXPECT_EQ(engine.display().title(),
                  QStringLiteral("[Trio] - ") + QLatin1String(names[i - 1]));
        EXPECT_EQ(tags.properties->caption(2), QLatin1String(names[i - 1]));
        EXPECT_EQ(tags.properties->caption(0), QStringLiteral("Trio"));
    }
    engine.CloseAll();
    // Unsetting the variable keeps the disc image away from later tests.
    qunsetenv("SONOLUX_CD_IMAGE");
}

} // namespace
} // namespace sonolux
