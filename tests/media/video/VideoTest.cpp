#include "media/mci/MciConfiguration.h"
#include "media/video/FlicHeader.h"
#include "platform/IniProfile.h"
#include "tests/media/mci/MciTestSupport.h"
#include "tests/support/fixtures/AnimationFixture.h"
#include "tests/support/fixtures/BadFileFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/PictureFixture.h"
#include "tests/support/fixtures/VideoFixture.h"

#include <QFile>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QTest>

using namespace sonolux;
using namespace sonolux::test;

namespace {

class Video : public ::testing::Test
{
protected:
    void TearDown() override { MciCode("close all"); }
    FixtureFolder folder;
};

} // namespace

TEST_F(Video, VideosReportSizeLengthAndPlayToTheEnd)
{
    const struct
    {
        const char* name;
        const char* deviceType;
        const char* product;
    } cases[] = {
        {"clip.mp4", "digitalvideo", "ActiveMovie"},
        {"clip.avi", "digitalvideo", "Video (libmpv)"},
        {"clip.mkv", "digitalvideo", "ActiveMovie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QString::fromLatin1(c.name));
        VideoClip clip;
        clip.width = 320;
        clip.height = 176;
        clip.seconds = 1.5;
        ASSERT_TRUE(WriteTestVideo(path, clip));
        ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
        EXPECT_EQ(MciCode("set GoMci time format milliseconds"), 0);
        EXPECT_EQ(Mci("capability GoMci has video"), QStringLiteral("true"));
        EXPECT_EQ(Mci("capability GoMci device type"), QString::fromLatin1(c.deviceType));
        EXPECT_EQ(Mci("info GoMci product"), QString::fromLatin1(c.product));
        EXPECT_EQ(Mci("where GoMci source"), QStringLiteral("0 0 320 176"));
        EXPECT_EQ(Mci("status GoMci ready"), QStringLiteral("true"));
        const qint64 length = MciNumber("status GoMci length");
        EXPECT_NEAR(double(length), 1500.0, 100.0);
        EXPECT_EQ(MciCode("put GoMci destination"), 0);
        ASSERT_EQ(MciCode("play GoMci"), 0);
        EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("playing"));
        ASSERT_TRUE(WaitForStop("GoMci"));
        EXPECT_EQ(MciNumber("status GoMci position"), length);
        EXPECT_EQ(MciCode("close GoMci"), 0);
    }
}

// FFmpeg knows no length for these: it comes from the header, so the
// program sees a clip to play, not a still picture of length 0.
TEST_F(Video, AnimationsTakeTheirLengthFromTheirHeaderAndPlayToTheEnd)
{
    const struct
    {
        const char* name;
        bool fli;
        int frameMs;
        qint64 lengthMs; // FLI delays are whole 1/70 s: 57 ms is 4/70 s
    } cases[] = {{"anim.flc", false, 50, 1500}, {"anim.fli", true, 57, 1714}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QString::fromLatin1(c.name));
        FlicClip clip;
        clip.fli = c.fli;
        clip.frames = 30;
        clip.frameMs = c.frameMs;
        ASSERT_TRUE(WriteTestFlic(path, clip));
        ASSERT_EQ(MciCode("open " + Quoted(path) + " alias GoMci"), 0);
        EXPECT_EQ(Mci("capability GoMci device type"), QStringLiteral("animation"));
        EXPECT_EQ(Mci("capability GoMci has video"), QStringLiteral("true"));
        EXPECT_EQ(Mci("where GoMci source"), QStringLiteral("0 0 160 120"));
        EXPECT_EQ(MciNumber("status GoMci length"), c.lengthMs);
        ASSERT_EQ(MciCode("play GoMci"), 0);
        ASSERT_TRUE(WaitForStop("GoMci"));
        EXPECT_EQ(MciNumber("status GoMci position"), c.lengthMs);
        EXPECT_EQ(MciCode("close GoMci"), 0);
    }
}

TEST(FlicHeaderTest, LengthIsFramesTimesTheDelayOfEachKind)
{
    const auto header = [](int magic, int frames, quint32 delay) {
        QByteArray h(128, '\0');
        h[4] = char(magic & 0xFF);
        h[5] = char(magic >> 8);
        h[6] = char(frames & 0xFF);
        h[7] = char(frames >> 8);
        for (int i = 0; i < 4; ++i)
            h[16 + i] = char((delay >> (8 * i)) & 0xFF);
        return h;
    };
    const struct
    {
        QByteArray bytes;
        std::optional<qint64> ms;
    } cases[] = {
        {header(0xAF12, 40, 50), 2000},             // milliseconds
        {header(0xAF11, 70, 5), 5000},              // 1/70 s
        {header(0xAF11, 14, 0), 1000},              // no delay: 5/70 s
        {header(0xAF11, 7, 0x00010000 | 10), 1000}, // the word after the old delay is ignored
        {header(0xAF44, 3, 100), 300},
        {header(0xAF12, 0, 50), std::nullopt},  // no frame
        {header(0x1234, 40, 50), std::nullopt}, // not an animation
        {header(0xAF12, 40, 50).left(127), std::nullopt},
        {header(0xAF12, 65535, 0xFFFFFFFF), 65535LL * 0xFFFFFFFFLL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlicLengthMs(c.bytes), c.ms) << c.bytes.toHex().left(40).toStdString();
}

TEST_F(Video, SeekPauseAndSpeed)
{
    const QString path = folder.file("long.mp4");
    VideoClip clip;
    clip.seconds = 4;
    ASSERT_TRUE(WriteTestVideo(path, clip));
    ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
    EXPECT_EQ(MciCode("seek GoMci to 1500"), 0);
    EXPECT_EQ(MciNumber("status GoMci position"), 1500);
    EXPECT_EQ(MciCode("set GoMci speed 2000"), 0);
    EXPECT_EQ(MciNumber("status GoMci speed"), 2000);
    EXPECT_EQ(MciCode("set GoMci speed 0"), MCIERR_OUTOFRANGE);
    ASSERT_EQ(MciCode("play GoMci from 1000"), 0);
    ASSERT_TRUE(WaitUntil([] { return MciNumber("status GoMci position") > 1200; }));
    ASSERT_EQ(MciCode("pause GoMci"), 0);
    EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("paused"));
    // The player takes the pause before the command returns; a frame it was
    // presenting then may still move the position by its length.
    const qint64 paused = MciNumber("status GoMci position");
    QTest::qWait(200); // at speed 2000 a running player would move 400 ms
    EXPECT_NEAR(double(MciNumber("status GoMci position")), double(paused), 50.0);
    ASSERT_EQ(MciCode("seek GoMci to 3000"), 0);
    EXPECT_NEAR(double(MciNumber("status GoMci position")), 3000.0, 50.0);
    ASSERT_EQ(MciCode("play GoMci"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    EXPECT_EQ(MciNumber("status GoMci position"), MciNumber("status GoMci length"));
}

// The rate each device plays at, as the program drives it: the speed set at
// open, then plays (an animation's naming "slow" or "fast"), seeks that play
// from elsewhere, and speed steps.
TEST_F(Video, EachPlayGoesAtTheSpeedItAsksFor)
{
    const QString animation = folder.file("anim.flc");
    FlicClip flic;
    flic.frames = 100;
    ASSERT_TRUE(WriteTestFlic(animation, flic));
    const QString video = folder.file("clip.mp4");
    VideoClip clip;
    clip.seconds = 5;
    ASSERT_TRUE(WriteTestVideo(video, clip));
    const struct
    {
        const QString& file;
        std::vector<std::pair<const char*, int>> steps; // command, rate after it
    } cases[] = {
        {animation,
         {{"set GoMci speed 500", 500},
          {"play GoMci slow", 500},
          {"play GoMci from 1000 slow", 500},
          {"set GoMci speed 480", 480},
          {"play GoMci fast", 2000},
          {"play GoMci from 300", 1000},
          {"set GoMci speed 740", 740}}},
        {video,
         {{"set GoMci speed 500", 500},
          {"play GoMci", 500},
          {"play GoMci from 1000", 500},
          {"set GoMci speed 2020", 2020},
          {"play GoMci from 300", 2020}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_EQ(MciCode("open " + c.file + " alias GoMci"), 0);
        MciCode("set GoMci time format milliseconds");
        for (const auto& [command, rate] : c.steps) {
            SCOPED_TRACE(command);
            ASSERT_EQ(MciCode(QString::fromLatin1(command)), 0);
            EXPECT_EQ(MciNumber("status GoMci speed"), rate);
        }
        MciCode("close GoMci");
    }
}

TEST_F(Video, PicturesHaveLengthZeroAndASize)
{
    for (const char* name : {"photo.png", "photo.jpg", "photo.bmp"}) {
        SCOPED_TRACE(name);
        const QString path = folder.file(QString::fromLatin1(name));
        ASSERT_TRUE(WriteTestPicture(path, 160, 120));
        ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
        EXPECT_EQ(Mci("capability GoMci has video"), QStringLiteral("true"));
        EXPECT_EQ(MciNumber("status GoMci length"), 0);
        EXPECT_EQ(Mci("where GoMci source"), QStringLiteral("0 0 160 120"));
        ASSERT_EQ(MciCode("play GoMci"), 0);
        // A picture stays on screen until it is closed.
        EXPECT_TRUE(
            HoldsStill([] { return Mci("status GoMci mode") == QLatin1String("playing"); }));
        EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("playing"));
        EXPECT_EQ(MciNumber("status GoMci position"), 0);
        EXPECT_EQ(MciCode("close GoMci"), 0);
    }
}

TEST_F(Video, FilesWithoutPictureGoToTheAudioEngine)
{
    const QString path = folder.file("sound.mp3");
    ASSERT_TRUE(WriteTestAudio(path, 1.0));
    ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
    EXPECT_EQ(Mci("capability GoMci has video"), QStringLiteral("false"));
    EXPECT_EQ(Mci("capability GoMci device type"), QStringLiteral("waveaudio"));
    EXPECT_NEAR(double(MciNumber("status GoMci length")), 1000.0, 60.0);
}

// Containers that carry sound alone as often as pictures go to the device
// their content calls for: an Ogg file with Theora pictures is a video, an
// MP4 with sound alone plays on the wave device.
TEST_F(Video, SharedContainersChooseTheDeviceByContent)
{
    const QString theora = QStringLiteral("libtheora");
    const QString vorbis = QStringLiteral("libvorbis");
    const struct
    {
        const char* name;
        bool video;
        bool audio;
        QString videoCodec;
        QString audioCodec;
        const char* deviceType;
    } cases[] = {
        {"pictures only.ogg", true, false, theora, {}, "digitalvideo"},
        {"pictures and sound.ogg", true, true, theora, vorbis, "digitalvideo"},
        {"sound only.ogg", false, true, {}, vorbis, "waveaudio"},
        {"pictures and sound.m4a", true, true, {}, {}, "digitalvideo"},
        {"sound only.mp4", false, true, {}, {}, "waveaudio"},
        {"sound only.mkv", false, true, {}, {}, "waveaudio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VideoClip clip;
        clip.seconds = 1.0;
        clip.withVideo = c.video;
        clip.withAudio = c.audio;
        clip.videoCodec = c.videoCodec;
        clip.audioCodec = c.audioCodec;
        // FFmpeg picks the container by the name; an .m4a holds what an .mp4 does.
        const QString name = QString::fromLatin1(c.name);
        QString extension = name.mid(name.lastIndexOf('.'));
        if (extension == ".m4a")
            extension = ".mp4";
        const QString made = folder.file("made" + extension);
        ASSERT_TRUE(WriteTestVideo(made, clip));
        const QString path = folder.file(name);
        ASSERT_TRUE(QFile::rename(made, path));
        ASSERT_EQ(MciCode("open " + Quoted(path) + " alias GoMci"), 0);
        EXPECT_EQ(Mci("capability GoMci device type"), QString::fromLatin1(c.deviceType));
        EXPECT_EQ(Mci("capability GoMci has video"),
                  c.video ? QStringLiteral("true") : QStringLiteral("false"));
        EXPECT_NEAR(double(MciNumber("status GoMci length")), 1000.0, 100.0);
        EXPECT_EQ(MciCode("close GoMci"), 0);
    }
}

// A raw MPEG-1 video stream has no length of its own; FFmpeg's guess from
// the bit rate is a fraction of it. It plays to its real end, which is then
// its length, and a stream too short for any guess still opens.
TEST_F(Video, RawStreamsPlayToTheirEndAndLearnTheirLength)
{
    for (const double seconds : {4.0, 0.5}) {
        SCOPED_TRACE(seconds);
        VideoClip clip;
        clip.seconds = seconds;
        clip.withAudio = false;
        clip.videoCodec = QStringLiteral("mpeg1video");
        clip.format = QStringLiteral("mpeg1video");
        const QString path = folder.file(QStringLiteral("raw %1.mpg").arg(seconds));
        ASSERT_TRUE(WriteTestVideo(path, clip));
        ASSERT_EQ(MciCode("open " + Quoted(path) + " alias GoMci"), 0);
        EXPECT_EQ(Mci("capability GoMci has video"), QStringLiteral("true"));
        ASSERT_EQ(MciCode("play GoMci"), 0);
        ASSERT_TRUE(WaitForStop("GoMci"));
        const qint64 length = MciNumber("status GoMci length");
        EXPECT_NEAR(double(length), seconds * 1000.0, 100.0);
        EXPECT_EQ(MciNumber("status GoMci position"), length);
        EXPECT_EQ(MciCode("close GoMci"), 0);
    }
}

TEST_F(Video, DamagedVideosGiveErrors)
{
    const QString good = folder.file("good.mp4");
    ASSERT_TRUE(WriteTestVideo(good));
    const struct
    {
        QString path;
        long error;
    } cases[] = {
        {WriteTruncatedCopy(good, folder.file("cut.mp4"), QFileInfo(good).size() / 2),
         MCIERR_INVALID_FILE},
        {folder.write("noise.avi", GarbageBytes(100000, 3)), MCIERR_INVALID_FILE},
        {WriteEmptyFile(folder.file("empty.mpg")), MCIERR_INVALID_FILE},
        {folder.write("noise.png", GarbageBytes(3000, 5)), MCIERR_INVALID_FILE},
        {folder.file("missing.mp4"), MCIERR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MciCode("open " + Quoted(c.path) + " alias GoMci"), c.error)
            << c.path.toStdString();
        EXPECT_EQ(MciCode("close GoMci"), MCIERR_INVALID_DEVICE_NAME);
    }
}

TEST_F(Video, AChangeOfMciExtensionsChangesTheDevice)
{
    const QString path = folder.file("clip.mp4");
    ASSERT_TRUE(WriteTestVideo(path));
    ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
    EXPECT_EQ(Mci("capability GoMci device type"), QStringLiteral("digitalvideo"));
    MciCode("close GoMci");

    // The user gives mp4 to the wave device: its sound plays, without picture.
    ASSERT_TRUE(WriteIniString(MciWinIniPath(), "mci extensions", "mp4", "waveaudio"));
    ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
    EXPECT_EQ(Mci("capability GoMci device type"), QStringLiteral("waveaudio"));
    EXPECT_EQ(Mci("capability GoMci has video"), QStringLiteral("false"));
    MciCode("close GoMci");

    ASSERT_TRUE(WriteIniString(MciWinIniPath(), "mci extensions", "mp4", "avivideo"));
    ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
    EXPECT_EQ(Mci("info GoMci product"), QStringLiteral("Video (libmpv)"));
    MciCode("close GoMci");
    ASSERT_TRUE(WriteIniString(MciWinIniPath(), "mci extensions", "mp4", "MPEGVideo"));
}

// "capture" writes the frame shown at the source's size, whatever the
// window or output; BMP by the file's extension.
TEST_F(Video, CaptureSavesTheFrameAtItsSourceSize)
{
    const QString path = folder.file("pattern.mp4");
    VideoClip clip;
    clip.width = 256;
    clip.height = 144;
    clip.seconds = 3;
    ASSERT_TRUE(WriteTestVideo(path, clip));
    ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
    // Nothing is decoded before the first play.
    const QString shot = folder.file("frame \"one\".bmp");
    EXPECT_EQ(MciCode("capture GoMci as " + MciQuoted(shot)), MCIERR_NONAPPLICABLE_FUNCTION);
    ASSERT_EQ(MciCode("play GoMci"), 0);
    ASSERT_TRUE(WaitUntil([] { return MciNumber("status GoMci position") > 300; }));
    ASSERT_EQ(MciCode("capture GoMci as " + MciQuoted(shot)), 0);
    QImage image;
    ASSERT_TRUE(image.load(shot, "BMP"));
    EXPECT_EQ(image.size(), QSize(256, 144));
    // The test pattern's colour bars, not a blank frame.
    QSet<QRgb> colours;
    for (int x = 0; x < image.width(); x += 8)
        colours.insert(image.pixel(x, image.height() / 3) & 0xF0F0F0);
    EXPECT_GT(colours.size(), 4);
    // A folder that cannot be written to is an error, not a silent success.
    EXPECT_EQ(MciCode("capture GoMci as /proc/none/frame.bmp"), MCIERR_FILE_WRITE);
}
