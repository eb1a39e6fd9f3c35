// The tags subsystem in the main window: the engine opens an MP3, the
// properties tab shows its tag, the tag editor opened from label 8 changes
// the title and genre, and the labels and the file follow.
#include "tags/widgets/TagsInstaller.h"
#include "playback/PlaybackEngine.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "playlist/Playlist.h"
#include "tags/CurrentTag.h"
#include "tags/TagBlock.h"
#include "tags/widgets/ClickableLabel.h"
#include "tags/widgets/FrmIDTag.h"
#include "tags/widgets/LyricsTab.h"
#include "tags/widgets/PropertiesPanel.h"
#include "ui/Sono.h"

#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/ModuleFixture.h"
#include "tests/support/fixtures/Mp3Fixture.h"
#include "tests/tags/TaggedFileParts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace sonolux {
namespace {

TEST(TagsInstaller, TagEditorFromTheRunningProgram)
{
    if (!test::MpegEncodersAvailable())
        GTEST_SKIP() << "lame missing";
    test::FixtureFolder dir;
    test::MpegTone mpeg;
    mpeg.tone.seconds = 1.0;
    QString error;
    const QString path = test::WriteMpeg(dir.path(), QStringLiteral("song.mp3"), mpeg, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    ASSERT_TRUE(WriteTagBlock(path, 0,
                              BuildTagBlock(QStringLiteral("Old"), QStringLiteral("Someone"),
                                            QStringLiteral("LP"), QStringLiteral("1990"),
                                            QStringLiteral("c"), QStringLiteral("Rock"))));

    Sono sono;
    const InstalledPlayback playback = InstallPlayback(sono);
    const InstalledTags tags = InstallTags(sono, playback);
    ASSERT_NE(tags.properties, nullptr);
    PlaybackEngine& engine = *sono.findChild<PlaybackEngine*>();
    engine.playlist().AddPlaylistItem(path);
    engine.setCurrentIndex(1);
    engine.OpenCurrent();
    PropertiesPanel& panel = *tags.properties;
    EXPECT_EQ(panel.caption(1), QStringLiteral("Old"));
    EXPECT_EQ(panel.caption(2), QStringLiteral("Someone"));
    EXPECT_EQ(panel.caption(6), QStringLiteral("LP - 1990"));
    EXPECT_EQ(panel.caption(7), QStringLiteral("Rock - c"));
    EXPECT_EQ(CurrentTag().Title, QStringLiteral("Old"));

    // The menu bar offers the tag editor while an MP3 is open.
    auto* id3Item = sono.findChild<QAction*>(QStringLiteral("mnuID3"));
    ASSERT_NE(id3Item, nullptr);
    EXPECT_TRUE(id3Item->isVisible());
    EXPECT_FALSE(sono.findChild<QAction*>(QStringLiteral("mnuCDInfo"))->isVisible());

    // Label 8 opens the editor on the playing file.
    QTest::mouseClick(panel.label(8), Qt::LeftButton);
    auto* editor = sono.findChild<FrmIDTag*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->pathLine()->text(), path);
    editor->txtTitle()->setText(QStringLiteral("New title"));
    editor->combo1()->setCurrentText(QStringLiteral("Jazz"));
    ASSERT_TRUE(editor->apply());
    EXPECT_EQ(panel.caption(1), QStringLiteral("New title"));
    EXPECT_EQ(panel.caption(2), QStringLiteral("Someone"));
    EXPECT_EQ(panel.caption(6), QStringLiteral("LP - 1990"));
    EXPECT_EQ(panel.caption(7), QStringLiteral("Jazz - c"));
    // The current tag is the one read when the track was opened...
    EXPECT_EQ(CurrentTag().Title, QStringLiteral("Old"));
    // ...and opening it again reads the new one.
    engine.OpenCurrent();
    EXPECT_EQ(CurrentTag().Title, QStringLiteral("New title"));
    EXPECT_EQ(CurrentTag().GenreName, QStringLiteral("Jazz"));
    EXPECT_EQ(panel.caption(1), QStringLiteral("New title"));

    // The lyrics tab shows the track's lyrics when it is chosen.
    QTabWidget* tabs = sono.leftTabs();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i) == tags.lyrics || tabs->widget(i)->isAncestorOf(tags.lyrics))
            tabs->setCurrentIndex(i);
    }
    EXPECT_FALSE(tags.lyrics->rtfKarak()->toPlainText().isEmpty());
    engine.CloseAll();
}

// A module has no lyrics file of its own, but its message often carries the
// words: the lyrics tab shows that text rather than "not found".
TEST(TagsInstaller, AModuleWithoutLyricsShowsItsOwnText)
{
    test::FixtureFolder dir;
    const QString path = dir.path() + QStringLiteral("/song.it");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::MakeIt({}, "Sing along with the song message"));
    }

    Sono sono;
    const InstalledPlayback playback = InstallPlayback(sono);
    const InstalledTags tags = InstallTags(sono, playback);
    ASSERT_NE(tags.lyrics, nullptr);
    PlaybackEngine& engine = *sono.findChild<PlaybackEngine*>();
    engine.playlist().AddPlaylistItem(path);
    engine.setCurrentIndex(1);
    engine.OpenCurrent();
    ASSERT_EQ(engine.deviceKind(), QStringLiteral("modplugin"));

    tags.lyrics->RefreshLyrics();
    EXPECT_TRUE(tags.lyrics->rtfKarak()->toPlainText().contains(
        QStringLiteral("Sing along with the song message")))
        << tags.lyrics->rtfKarak()->toPlainText().toStdString();
    engine.CloseAll();
}

} // namespace
} // namespace sonolux
