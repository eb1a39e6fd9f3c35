/*
 * Drives the sequencer device through MCI command strings. The tests open generated MIDI files and
 * check length, names, SoundFont and tempo, then play, seek, pause and resume, change the tempo,
 * open damaged files and play format 2 files. Every song is written into the fixture's folder and
 * opened under the alias GoMci. TearDown closes all devices so the next test can reuse that alias.
 */
#include "tests/media/mci/MciTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/fixtures/BadFileFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/MidiFixture.h"

#include <gtest/gtest.h>

using namespace sonolux;
using namespace sonolux::test;

namespace {

// Selected once, before any test runs. The first test asserts that the fast sink could be chosen.
const bool kFastSink = SelectFastSharedSink();

class Sequencer : public ::testing::Test
{
protected:
    // Without this, a failed assertion that skips a test's own close would make the next open of
    // GoMci clash.
    void TearDown() override { MciCode("close all"); }

    // 120 BPM for four beats, then 60 BPM for four: 2000 + 3875 ms.
    QString writeSong(const QString& name)
    {
        MidiSong song;
        song.tempoChanges = {{480 * 4, 60.0}};
        song.lengthTicks = 480 * 8;
        song.name = "Ma chanson";
        song.copyright = "(c) 1998 Orvane";
        // The info checks below expect these texts with no trailing NUL.
        song.nulTerminatedTexts = true;
        return folder.write(name, MakeMidiSong(song));
    }
    FixtureFolder folder;
};

} // namespace

TEST_F(Sequencer, OpensMidiAndKaraokeWithLengthNamesAndSoundFont)
{
    ASSERT_TRUE(kFastSink);
    // Lowercase .mid and .kar and an uppercase .MIDI all open as sequencer files.
    for (const char* name : {"song.mid", "song.kar", "SONG.MIDI"}) {
        SCOPED_TRACE(name);
        const QString path = writeSong(QString::fromLatin1(name));
        ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
        // Milliseconds, so length and positions compare directly against 5875.
        EXPECT_EQ(MciCode("set GoMci time format milliseconds"), 0);
        EXPECT_EQ(Mci("capability GoMci device type"), QStringLiteral("sequencer"));
        EXPECT_EQ(Mci("capability GoMci has video"), QStringLiteral("false"));
        EXPECT_EQ(MciNumber("status GoMci length"), 5875);
        EXPECT_EQ(MciNumber("status GoMci start position"), 0);
        EXPECT_EQ(Mci("info GoMci name"), QStringLiteral("Ma chanson"));
        EXPECT_EQ(Mci("info GoMci copyright"), QStringLiteral("(c) 1998 Orvane"));
        // The product string names the SoundFont file in use.
        EXPECT_TRUE(Mci("info GoMci product").contains(QLatin1String(".sf")))
            << Mci("info GoMci product").toStdString();
        EXPECT_EQ(MciNumber("status GoMci tempo"), 120);
        long error = 0;
        Mci("status GoMci samplespersec", &error);
        // Sample rate is not a sequencer keyword, so the command fails with this error.
        EXPECT_EQ(error, MCIERR_UNRECOGNIZED_KEYWORD);
        EXPECT_EQ(MciCode("close GoMci"), 0);
    }
}

TEST_F(Sequencer, PlaysToTheEndSeeksAndPauses)
{
    ASSERT_EQ(MciCode("open " + writeSong("song.mid") + " alias GoMci"), 0);
    ASSERT_EQ(MciCode("play GoMci"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("stopped"));
    // A play that runs to the end leaves the position at the length.
    EXPECT_EQ(MciNumber("status GoMci position"), 5875);

    ASSERT_EQ(MciCode("seek GoMci to 2500"), 0);
    EXPECT_EQ(MciNumber("status GoMci position"), 2500);
    // Past the tempo change: 60 BPM there.
    EXPECT_EQ(MciNumber("status GoMci tempo"), 60);
    // 9000 lies past the 5875 ms length.
    EXPECT_EQ(MciCode("seek GoMci to 9000"), MCIERR_OUTOFRANGE);

    ASSERT_EQ(MciCode("play GoMci from 1000"), 0);
    ASSERT_EQ(MciCode("pause GoMci"), 0);
    // A pause takes effect with the next mix; from then on the position
    // holds still.
    OutputStage::instance().waitForRunningMix();
    const qint64 paused = MciNumber("status GoMci position");
    EXPECT_GE(paused, 1000);
    EXPECT_LE(paused, 5875);
    // The position must not move for a while once the pause has reached the mix.
    EXPECT_TRUE(HoldsStill([] { return MciNumber("status GoMci position"); }));
    EXPECT_EQ(MciNumber("status GoMci position"), paused);
    EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("paused"));
    ASSERT_EQ(MciCode("resume GoMci"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    EXPECT_EQ(MciNumber("status GoMci position"), 5875);

    // A play after the end starts again where a seek put it.
    ASSERT_EQ(MciCode("play GoMci from 0 to 1500"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    // "to 1500" stops the play there, not at the end.
    EXPECT_EQ(MciNumber("status GoMci position"), 1500);
}

TEST_F(Sequencer, TempoInBeatsPerMinuteKeepsTheFileTimeLine)
{
    ASSERT_EQ(MciCode("open " + writeSong("song.mid") + " alias GoMci"), 0);
    // The tempo is 240 BPM against the file's 120. The length stays 5875 because it is told on the
    // file's own time line.
    EXPECT_EQ(MciCode("set GoMci tempo 240"), 0);
    EXPECT_EQ(MciNumber("status GoMci tempo"), 240);
    EXPECT_EQ(MciNumber("status GoMci length"), 5875);
    ASSERT_EQ(MciCode("seek GoMci to 3000"), 0);
    // The file's own change to 60 BPM is doubled as well.
    EXPECT_EQ(MciNumber("status GoMci tempo"), 120);
    // A tempo of zero is refused.
    EXPECT_EQ(MciCode("set GoMci tempo 0"), MCIERR_OUTOFRANGE);
    ASSERT_EQ(MciCode("play GoMci from 0"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    // The play ends at the file-time length even at double speed.
    EXPECT_EQ(MciNumber("status GoMci position"), 5875);
}

TEST_F(Sequencer, DamagedMidiFilesGiveErrors)
{
    QByteArray badLength = MakeMidiSong(MidiSong());
    // Byte 20 is inside the first track chunk's length field: 14 bytes of header, then "MTrk" at
    // 14..17 and the length at 18..21. Setting it to 0x7F declares at least 32512 bytes the file
    // does not have.
    badLength[14 + 6] = char(0x7F);
    const QString good = writeSong("good.mid");
    const struct
    {
        QString path;
        long error;
    } cases[] = {
        {folder.write("bad chunk.mid", badLength), MCIERR_INVALID_FILE},
        {WriteEmptyFile(folder.file("empty.mid")), MCIERR_INVALID_FILE},
        {folder.write("noise.kar", GarbageBytes(4000)), MCIERR_INVALID_FILE},
        {WriteTruncatedCopy(good, folder.file("cut.mid"), 40), MCIERR_INVALID_FILE},
        {folder.file("missing.mid"), MCIERR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MciCode("open " + Quoted(c.path) + " alias GoMci"), c.error)
            << c.path.toStdString();
        // A failed open leaves no device under the alias, so the close reports an unknown device
        // name.
        EXPECT_EQ(MciCode("close GoMci"), MCIERR_INVALID_DEVICE_NAME);
    }
}

// A format 2 file's sequences play one after another: the length is their sum.
TEST_F(Sequencer, Format2PlaysItsSequencesInTurn)
{
    MidiWriter writer(480, 2);
    // There is no tempo event, so the default 120 BPM applies. The sequences of 2, 3 and 1 beats
    // last 1000, 1500 and 500 ms, 3000 in all.
    for (int beats : {2, 3, 1}) {
        const int t = writer.addTrack();
        writer.note(t, 0, 0, 60, 100, 480 * beats);
    }
    ASSERT_EQ(MciCode("open " + folder.write("three.mid", writer.bytes()) + " alias GoMci"), 0);
    EXPECT_EQ(MciNumber("status GoMci length"), 3000);
    // 2000 ms falls inside the second sequence (1000..2500), so the play crosses into the third
    // before it stops.
    ASSERT_EQ(MciCode("play GoMci from 2000"), 0);
    ASSERT_TRUE(WaitForStop("GoMci"));
    EXPECT_EQ(MciNumber("status GoMci position"), 3000);
}
