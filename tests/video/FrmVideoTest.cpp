// The video window receives the picture of an MCI video at its source size.
#include "video/widgets/FrmVideo.h"
#include "core/AppState.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playlist/Playlist.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/VideoFixture.h"

#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace sonolux {
namespace {

TEST(FrmVideoTest, PlaceVideoShowsThePictureAtItsSourceSize)
{
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("clip.mp4"));
    test::VideoClip clip;
    clip.width = 176;
    clip.height = 144;
    clip.seconds = 2.0;
    ASSERT_TRUE(test::WriteTestVideo(path, clip));

    playlistStore().clear();
    playlistStore().AddPlaylistItem(path);
    TrackDisplay display;
    PlaybackEngine engine(playlistStore(), display);
    Transport transport(engine);
    FrmVideo video(transport);
    engine.setVideoWindow(&video);

    transport.command(Transport::Next);
    ASSERT_EQ(engine.DeviceKind, QStringLiteral("video"));
    EXPECT_TRUE(video.isVisible());
    EXPECT_EQ(video.sourceSize(), QSize(176, 144));
    EXPECT_EQ(video.screen()->size(), QSize(176, 144));
    // Its slider spans the track as the main one does.
    EXPECT_EQ(video.slider()->maximum(), display.position().maximum);
    EXPECT_TRUE(engine.Playing);

    // Escape closes the window and every device with it.
    QTest::keyClick(&video, Qt::Key_Escape);
    EXPECT_FALSE(video.isVisible());
    EXPECT_FALSE(engine.isOpen());
    playlistStore().clear();
}

TEST(FrmVideoTest, AnAudioFileHasNoPictureToPlace)
{
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("tone.ogg"));
    ASSERT_TRUE(test::WriteTestAudio(path, 1.0));
    playlistStore().clear();
    playlistStore().AddPlaylistItem(path);
    TrackDisplay display;
    PlaybackEngine engine(playlistStore(), display);
    Transport transport(engine);
    struct RecordingVideo : FrmVideo
    {
        using FrmVideo::FrmVideo;
        bool placeVideo() override { return placed = FrmVideo::placeVideo(); }
        bool placed = false;
    } video(transport);
    engine.setVideoWindow(&video);
    transport.command(Transport::Next);
    EXPECT_EQ(engine.DeviceKind, QStringLiteral("audio"));
    EXPECT_FALSE(video.placed);
    EXPECT_FALSE(video.isVisible());
    engine.CloseAll();
    playlistStore().clear();
}

} // namespace
} // namespace sonolux
