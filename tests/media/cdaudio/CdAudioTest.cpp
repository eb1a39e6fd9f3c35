/*
 * Tests the emulated CD audio device against a disc image made of a cue sheet and a BIN file,
 * named by the SONOLUX_CD_IMAGE variable or by system.ini. SetUp gives each test a three-track
 * image, and the tests talk to the device through MCI command strings. TearDown closes every
 * device, unsets the variable and removes the track files. The tests cover the disc time line and
 * its CDDB identity, the audio a track yields, the .cda track files that follow the disc, cue
 * sheets refused before the disc library sees them, damaged track files and the watcher.
 */
#include "media/cdaudio/CdAudioSource.h"
#include "media/cdaudio/CdDisc.h"
#include "media/cdaudio/CdTrackFile.h"
#include "media/cdaudio/CdTrackFileWatcher.h"
#include "platform/Folders.h"
#include "platform/IniProfile.h"
#include "tests/media/mci/MciTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/fixtures/DiscImageFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

using namespace sonolux;
using namespace sonolux::test;

namespace {

// Initialised once at namespace scope, before any test runs; the first test asserts it, so a
// failure to select the sink shows up there.
const bool kFastSink = SelectFastSharedSink();

// Tracks of 3, 2 and 4 seconds: 225, 150 and 300 sectors.
class CdAudio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tracks start at sectors 0, 225 and 375, each sector's offset being the sum of the
        // lengths before it.
        image = WriteDiscImage(folder.path() + "/cd image", {3.0, 2.0, 4.0});
        qputenv("SONOLUX_CD_IMAGE", QFile::encodeName(image.cuePath));
    }
    void TearDown() override
    {
        // Every device is closed first so none is still open on the image when the variable goes.
        MciCode("close all");
        qunsetenv("SONOLUX_CD_IMAGE");
        // Syncing with no table removes the .cda files, so the next test starts without them.
        SyncCdTrackFiles(std::nullopt);
    }
    FixtureFolder folder;
    DiscImage image;
};

} // namespace

TEST_F(CdAudio, TracksLieOnTheDiscTimeLine)
{
    ASSERT_TRUE(kFastSink);
    ASSERT_EQ(MciCode("open cdaudio shareable alias GoMci"), 0);
    ASSERT_EQ(MciCode("set GoMci time format milliseconds"), 0);
    EXPECT_EQ(Mci("capability GoMci device type"), QStringLiteral("cdaudio"));
    EXPECT_EQ(Mci("status GoMci media present"), QStringLiteral("true"));
    EXPECT_EQ(MciNumber("status GoMci number of tracks"), 3);
    // The time line starts at 2000 ms, so the tracks start at 2000, 5000 and 7000, and the 9000 ms
    // disc ends at 11000.
    EXPECT_EQ(MciNumber("status GoMci start position"), 2000);
    EXPECT_EQ(MciNumber("status GoMci length"), 9000);
    const qint64 starts[] = {2000, 5000, 7000};
    const qint64 lengths[] = {3000, 2000, 4000};
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(MciNumber(QStringLiteral("status GoMci position track %1").arg(t)),
                  starts[t - 1]);
        EXPECT_EQ(MciNumber(QStringLiteral("status GoMci length track %1").arg(t)), lengths[t - 1]);
    }
    long error = 0;
    // A three-track disc has no track 4; the error code comes back through the pointer.
    Mci("status GoMci length track 4", &error);
    EXPECT_EQ(error, MCIERR_OUTOFRANGE);

    // CDDB: digit sums of 2, 5 and 7 seconds; 11 - 2 seconds long; 3 tracks.
    const quint32 id = (14u << 24) | (9u << 8) | 3u;
    // The identity is printed as the decimal form of that 32-bit number.
    EXPECT_EQ(Mci("info GoMci identity"), QString::number(id));

    // Playing from track 2's start to track 3's start stops on 7000, which already counts as track
    // 3.
    ASSERT_EQ(MciCode("play GoMci from 5000 to 7000"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    EXPECT_EQ(MciNumber("status GoMci position"), 7000);
    EXPECT_EQ(MciNumber("status GoMci current track"), 3);
    ASSERT_EQ(MciCode("seek GoMci to 6000"), 0);
    EXPECT_EQ(MciNumber("status GoMci position"), 6000);
    // 1000 ms lies before the disc's first position, 2000, so the play is refused.
    EXPECT_EQ(MciCode("play GoMci from 1000"), MCIERR_OUTOFRANGE);
    // Playing from 9500 runs on to the disc's end at 11000.
    ASSERT_EQ(MciCode("play GoMci from 9500"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    EXPECT_EQ(MciNumber("status GoMci position"), 11000);
    EXPECT_EQ(MciCode("stop GoMci"), 0);
}

TEST_F(CdAudio, AudioComesFromTheRightTrack)
{
    const auto toc = ReadCdToc();
    ASSERT_TRUE(toc);
    auto source = CdAudioSource::open(*toc);
    ASSERT_TRUE(source);
    // Track 2 is a 440 Hz tone: count rising zero crossings over one second.
    ASSERT_TRUE(source->seek(std::int64_t(225) * kCdFramesPerSector));
    std::vector<float> pcm(44100 * 2);
    long got = 0;
    // render may give fewer frames than asked, so the loop gathers one second, 44100 stereo
    // frames; asserting n > 0 keeps it from spinning on an empty render.
    while (got < 44100) {
        const long n = source->render(pcm.data() + got * 2, 44100 - got);
        ASSERT_GT(n, 0);
        got += n;
    }
    int crossings = 0;
    float peak = 0;
    for (int i = 1; i < 44100; ++i) {
        // Left samples sit at even indexes and right samples at odd ones; crossings are counted on
        // the left channel, the peak on the right.
        crossings += pcm[(i - 1) * 2] < 0 && pcm[i * 2] >= 0;
        peak = std::max(peak, std::abs(pcm[i * 2 + 1]));
    }
    EXPECT_NEAR(crossings, 440, 3);
    // An amplitude of 8000 on the 16-bit scale is 8000 / 32768, about 0.244, in float samples.
    EXPECT_NEAR(peak, 8000.0 / 32768.0, 0.01);
}

TEST_F(CdAudio, TrackFilesFollowTheDiscAndOpenOnTheDevice)
{
    // Writes one .cda file per track of the current disc into CdTrackFolder(), whose path ends
    // with a separator, as the concatenations below rely on.
    ASSERT_TRUE(SyncCdTrackFiles(ReadCdToc()));
    const QString folderPath = CdTrackFolder();
    EXPECT_EQ(QDir(folderPath).entryList({"*.cda"}, QDir::Files),
              (QStringList{"Track01.cda", "Track02.cda", "Track03.cda"}));
    const auto info = ReadCdTrackFile(folderPath + "Track02.cda");
    ASSERT_TRUE(info);
    // A track file is 44 bytes and carries the track number, its start sector, its sector count
    // and the disc's identity.
    EXPECT_EQ(QFileInfo(folderPath + "Track02.cda").size(), 44);
    EXPECT_EQ(info->track, 2);
    EXPECT_EQ(info->startSector, 225);
    EXPECT_EQ(info->sectors, 150);
    EXPECT_EQ(info->discId, (14u << 24) | (9u << 8) | 3u);

    // The engine opens a track file by its extension and plays it from the slider.
    ASSERT_EQ(MciCode("open " + folderPath + "track02.cda alias GoMci"), MCIERR_FILE_NOT_FOUND);
    ASSERT_EQ(MciCode("open " + folderPath + "Track02.cda alias GoMci"), 0);
    EXPECT_EQ(Mci("capability GoMci device type"), QStringLiteral("cdaudio"));
    // A track file opens at its track's start, 5000 ms, and a plain play stops at the track's end,
    // 7000.
    EXPECT_EQ(MciNumber("status GoMci position"), 5000);
    ASSERT_EQ(MciCode("play GoMci"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    EXPECT_EQ(MciNumber("status GoMci position"), 7000);
    MciCode("close all");

    // The disc goes: the files go; the device opens but has nothing to play.
    qputenv("SONOLUX_CD_IMAGE", QFile::encodeName(WriteDanglingCue(folder.path())));
    EXPECT_FALSE(ReadCdToc());
    // Syncing with no disc still succeeds and empties the folder of .cda files.
    ASSERT_TRUE(SyncCdTrackFiles(ReadCdToc()));
    EXPECT_TRUE(QDir(folderPath).entryList({"*.cda"}, QDir::Files).isEmpty());
    // The device still opens without media, and each query that needs the disc reports not ready.
    ASSERT_EQ(MciCode("open cdaudio shareable alias GoMci"), 0);
    EXPECT_EQ(Mci("status GoMci media present"), QStringLiteral("false"));
    EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("not ready"));
    EXPECT_EQ(MciCode("status GoMci number of tracks"), MCIERR_DEVICE_NOT_READY);
    EXPECT_EQ(MciCode("info GoMci identity"), MCIERR_DEVICE_NOT_READY);
    EXPECT_EQ(MciCode("play GoMci from 2000"), MCIERR_DEVICE_NOT_READY);
}

// Cue sheets that place a track before the first sector of the disc are
// refused where the disc is read, not later by the track files. So are the
// sheets the disc library misreads; it is never handed one, whether the
// image is named by its sheet or by the BIN file beside it.
TEST_F(CdAudio, CueSheetsWithTracksBeforeTheDiscAreRefused)
{
    // "REM " and 4091 x make 4095 bytes before TRACK 82 on the same line, which puts that track
    // past a line of 4095 bytes.
    const QByteArray trackHiddenPastALongLine =
        "REM " + QByteArray(4091, 'x') + "TRACK 82 AUDIO\n    INDEX 01 00:00:00\n";
    const struct
    {
        const char* what;
        QByteArray tracks;
        bool reads;
    } cases[] = {
        {"sound", "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n", true},
        {"one track a frame early", "  TRACK 01 AUDIO\n    INDEX 01 00:00:-1\n", false},
        {"second track before the first",
         "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:00:-3\n"
         "  TRACK 03 AUDIO\n    INDEX 01 00:02:00\n",
         false},
        // The disc library itself crashes on these, or writes outside its
        // track table: they never reach it.
        {"track numbers going back",
         "  TRACK 81 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:00:10\n",
         false},
        {"track number repeated",
         "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  track 01 AUDIO\n    INDEX 01 00:01:00\n",
         false},
        {"track number out of range", "  TRACK 100 AUDIO\n    INDEX 01 00:00:00\n", false},
        {"first track numbered above the track count", "  TRACK 82 AUDIO\n    INDEX 00 00:00:00\n",
         false},
        {"two tracks from number 3",
         "  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n  TRACK 07 AUDIO\n    INDEX 01 00:01:00\n",
         false},
        {"a track without its mode before the first counted one",
         "  TRACK 01\n  TRACK 05 AUDIO\n    INDEX 01 00:00:00\n", false},
        {"a track the library finds past a line of 4095 bytes", trackHiddenPastALongLine, false},
        {"numbers that skip ahead",
         "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 07 AUDIO\n"
         "    INDEX 01 00:01:00\n",
         true},
        {"two tracks from number 2",
         "  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n  TRACK 03 AUDIO\n    INDEX 01 00:01:00\n",
         true},
    };
    // n gives each case its own folder so the images do not overwrite each other.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DiscImage disc = WriteDiscImage(folder.file(QString::number(++n)), {4.0});
        QFile cue(disc.cuePath);
        ASSERT_TRUE(cue.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The sheet names the BIN by its bare file name, the one beside it.
        cue.write("FILE \"" + QFile::encodeName(QFileInfo(disc.binPath).fileName()) +
                  "\" BINARY\n" + c.tracks);
        cue.close();
        // Each sheet is checked with the image named both ways, and both must give the same
        // answer.
        for (const QString& image : {disc.cuePath, disc.binPath}) {
            qputenv("SONOLUX_CD_IMAGE", QFile::encodeName(image));
            const auto toc = ReadCdToc();
            EXPECT_EQ(toc.has_value(), c.reads) << image.toStdString();
            if (toc) {
                // A sheet that reads puts its first track at sector 0, even when the numbering
                // starts at 2.
                EXPECT_EQ(toc->tracks.front().startSector, 0);
            }
        }
    }
}

// The library pairs an upper-case BIN file with an upper-case sheet; that
// sheet is the one checked.
TEST_F(CdAudio, AnUpperCaseImageIsCheckedThroughItsOwnSheet)
{
    const DiscImage disc = WriteDiscImage(folder.file(QStringLiteral("upper")), {4.0});
    const QString bin = folder.file(QStringLiteral("upper/DISC.BIN"));
    const QString cue = folder.file(QStringLiteral("upper/DISC.CUE"));
    // Moving the BIN to DISC.BIN and writing DISC.CUE beside it gives an all upper-case pair.
    ASSERT_TRUE(QFile::rename(disc.binPath, bin));
    QFile sheet(cue);
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("FILE \"DISC.BIN\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    sheet.close();
    qputenv("SONOLUX_CD_IMAGE", QFile::encodeName(bin));
    EXPECT_TRUE(ReadCdToc().has_value());

    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Rewriting that same sheet with a refused track number must make the read fail, which shows
    // this sheet is the one read.
    sheet.write("FILE \"DISC.BIN\" BINARY\n  TRACK 82 AUDIO\n    INDEX 01 00:00:00\n");
    sheet.close();
    EXPECT_FALSE(ReadCdToc().has_value());
}

TEST_F(CdAudio, DamagedTrackFilesAndMissingDiscs)
{
    const QString track = folder.write("Track02.cda", EncodeCdTrackFile({2, 1234, 225, 150}));
    QByteArray wrong = EncodeCdTrackFile({2, 1234, 225, 150});
    // Bytes 8 to 11 hold the RIFF form type, so putting WAVE there gives a RIFF file of the wrong
    // kind.
    wrong.replace(8, 4, "WAVE");
    // A file too short or of the wrong form is invalid, track 9 on a three-track disc is out of
    // range, and a missing file is not found.
    const struct
    {
        QString path;
        long error;
    } cases[] = {
        {folder.write("short/Track01.cda", "RIFF"), MCIERR_INVALID_FILE},
        {folder.write("wrong/Track01.cda", wrong), MCIERR_INVALID_FILE},
        {folder.write("far/Track09.cda", EncodeCdTrackFile({9, 1234, 0, 150})), MCIERR_OUTOFRANGE},
        {folder.file("gone/Track01.cda"), MCIERR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MciCode("open " + Quoted(c.path) + " alias GoMci"), c.error)
            << c.path.toStdString();
    // With the image gone, even a well-formed track file opens to not ready.
    qputenv("SONOLUX_CD_IMAGE", QFile::encodeName(folder.file("no such image.cue")));
    EXPECT_EQ(MciCode("open " + Quoted(track) + " alias GoMci"), MCIERR_DEVICE_NOT_READY);
}

TEST_F(CdAudio, TheImageMayBeNamedInSystemIniAndTheWatcherFollowsIt)
{
    // Without the variable, the image comes from the DiscImage key of system.ini's cdaudio
    // section.
    qunsetenv("SONOLUX_CD_IMAGE");
    const QString systemIni = WindowsFolder() + "system.ini";
    ASSERT_TRUE(WriteIniString(systemIni, "cdaudio", "DiscImage", image.cuePath));
    CdTrackFileWatcher watcher(60000);
    int changes = 0;
    bool present = false;
    QObject::connect(&watcher, &CdTrackFileWatcher::discChanged, [&](bool p) {
        ++changes;
        present = p;
    });
    // The track files are already there once the watcher is built.
    EXPECT_TRUE(QFileInfo::exists(CdTrackFolder() + "Track03.cda"));
    ASSERT_EQ(MciCode("open cdaudio shareable alias GoMci"), 0);
    EXPECT_EQ(MciNumber("status GoMci number of tracks"), 3);
    MciCode("close all");

    DeleteIniKey(systemIni, "cdaudio", "DiscImage");
    // refresh returns false once the disc is gone, emits discChanged(false) once and removes the
    // track files; a second refresh with nothing changed emits nothing.
    EXPECT_FALSE(watcher.refresh());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(present);
    EXPECT_FALSE(QFileInfo::exists(CdTrackFolder() + "Track01.cda"));
    EXPECT_FALSE(watcher.refresh());
    EXPECT_EQ(changes, 1);

    // No image: the real drive, which this machine may lack.
    const long error = MciCode("open cdaudio alias Drive");
    EXPECT_TRUE(error == MCI_NO_ERROR || error == MCIERR_HARDWARE) << error;
}
