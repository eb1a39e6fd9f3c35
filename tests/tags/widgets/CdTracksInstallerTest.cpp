// A disc image stands in for the CD drive: its track files appear, a track
// opened from them shows its names from the CD database, the properties
// labels and the CD window store new ones, and the files go with the disc.
#include "media/cdaudio/CdDisc.h"
#include "media/cdaudio/CdTrackFile.h"
#include "media/cdaudio/CdTrackFileWatcher.h"
#include "platform/Folders.h"
#include "platform/IniProfile.h"
#include "playback/PlaybackEngine.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "playlist/Playlist.h"
#include "tags/CdDatabaseFile.h"
#include "tags/widgets/FrmInfoCD.h"
#include "tags/widgets/PropertiesPanel.h"
#include "tags/widgets/TagsInstaller.h"
#include "ui/Sono.h"

#include "tests/support/fixtures/DiscImageFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTreeWidget>

namespace sonolux {
namespace {

TEST(CdTracksInstaller, TrackNamesFromTheDatabaseAndTrackFilesWithTheDisc)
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
    WriteIniString(ini, section, QStringLiteral("1"), QStringLiteral("Valse"));

    Sono sono;
    const InstalledPlayback playback = InstallPlayback(sono);
    const InstalledTags tags = InstallTags(sono, playback);
    const QString track2 = CdTrackFolder() + QStringLiteral("Track02.cda");
    ASSERT_TRUE(QFile::exists(track2));
    EXPECT_TRUE(QFile::exists(CdTrackFolder() + QStringLiteral("Track03.cda")));

    PlaybackEngine& engine = *sono.findChild<PlaybackEngine*>();
    engine.playlist().AddPlaylistItem(track2);
    engine.setCurrentIndex(1);
    engine.OpenCurrent();
    ASSERT_FALSE(engine.lastOpenFailed());
    PropertiesPanel& panel = *tags.properties;
    EXPECT_EQ(panel.caption(0), QStringLiteral("Trio"));
    EXPECT_EQ(panel.caption(1), QStringLiteral("Nocturnes"));
    EXPECT_EQ(panel.caption(2), QStringLiteral("Valse"));

    // Label 2 stores the current track's title under its key.
    panel.setPrompt([](QWidget*, const QString&, const QString&, const QString&) {
        return std::optional<QString>(QStringLiteral("Valse lente"));
    });
    panel.clickLabel(2);
    EXPECT_EQ(ReadIniString(ini, section, QStringLiteral("1")), QStringLiteral("Valse lente"));
    EXPECT_EQ(ReadIniString(ini, section, QStringLiteral("numtracks")), QStringLiteral("3"));
    EXPECT_EQ(engine.display().properties().captions[2], QStringLiteral("Valse lente"));

    EXPECT_TRUE(sono.findChild<QAction*>(QStringLiteral("mnuCDInfo"))->isVisible());
    EXPECT_FALSE(sono.findChild<QAction*>(QStringLiteral("mnuID3"))->isVisible());

    // Label 3 shows the CD window with every track.
    panel.clickLabel(3);
    auto* info = sono.findChild<FrmInfoCD*>();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->listCD()->topLevelItemCount(), 3);
    EXPECT_EQ(info->listCD()->topLevelItem(1)->text(1), QStringLiteral("Valse lente"));
    engine.CloseAll();

    // The disc goes: so do its track files.
    qunsetenv("SONOLUX_CD_IMAGE");
    auto* watcher = sono.findChild<CdTrackFileWatcher*>();
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(watcher->refresh());
    EXPECT_FALSE(QFile::exists(track2));
}

} // namespace
} // namespace sonolux
