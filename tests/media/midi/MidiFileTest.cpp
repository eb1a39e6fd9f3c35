/*
 * Tests MidiFile::parse on standard MIDI files built by the test fixtures or by hand, and
 * TempoMap's conversions between ticks and milliseconds. The parse tests check header values,
 * track names and texts, running status, and RIFF RMID wrappers up to a nesting bound. They also
 * check that damaged files are refused with an error text. For format 2, inSequence lays the
 * sequences end to end and toBytes writes them out to be parsed again. The TempoMap tests trace
 * tempo changes, the default tempo and SMPTE time division.
 */
#include "media/midi/MidiFile.h"
#include "media/midi/TempoMap.h"
#include "tests/support/fixtures/MidiFixture.h"

#include <gtest/gtest.h>

using namespace sonolux;
using namespace sonolux::midi;
using sonolux::test::MakeMidiSong;
using sonolux::test::MakeSoftKaraoke;
using sonolux::test::MidiSong;
using sonolux::test::MidiWriter;

TEST(MidiFile, ReadsTracksNamesAndTextWithoutTrailingNul)
{
    MidiSong song;
    // The name is given in Windows-1252 bytes and must read back as the same accented text, with
    // the trailing NUL from nulTerminatedTexts dropped.
    song.name = "Chanson \xe9t\xe9"; // Windows-1252
    song.nulTerminatedTexts = true;
    const auto file = MidiFile::parse(MakeMidiSong(song));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->format(), 1);
    EXPECT_EQ(file->ticksPerQuarter(), 480);
    ASSERT_EQ(file->tracks().size(), 2);
    EXPECT_EQ(file->sequenceName(), QStringLiteral("Chanson été"));
    EXPECT_EQ(file->copyright(), QStringLiteral("(c) Sonolux tests"));
    // One note per beat over four beats, the last note off at 3 7/8 beats.
    EXPECT_EQ(file->lastTick(), 480u * 3 + 420);
}

TEST(MidiFile, KaraokeTextEventsKeepTheirTicks)
{
    // The lyrics sit on track 1, named Words, as text events one beat apart at ticks 480, 960 and
    // 1440.
    const auto file = MidiFile::parse(MakeSoftKaraoke({"\\Hel", "lo ", "/world"}, "Title"));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->tracks().size(), 3);
    EXPECT_EQ(file->tracks()[1].name, QStringLiteral("Words"));
    QStringList texts;
    QList<quint32> ticks;
    for (const MidiEvent& e : file->tracks()[1].events)
        if (e.isMeta() && e.metaType == MetaText) {
            texts << MidiFile::metaText(e);
            ticks << e.tick;
        }
    EXPECT_EQ(texts, (QStringList{"\\Hel", "lo ", "/world"}));
    EXPECT_EQ(ticks, (QList<quint32>{480, 960, 1440}));
}

TEST(MidiFile, RunningStatusAndRiffWrapper)
{
    // Two notes on with running status, then a RIFF "RMID" wrapper around it.
    QByteArray track;
    // The second event has no status byte of its own and must reuse the one before it.
    track.append("\x00\x90\x3C\x64", 4).append("\x60\x3E\x64", 3).append("\x00\xFF\x2F\x00", 4);
    QByteArray smf("MThd\0\0\0\x06\0\0\0\x01\x00\x60", 14);
    // The track length is written as four big-endian bytes with only the lowest set, which holds
    // because the track is shorter than 256 bytes.
    smf.append("MTrk").append(char(0)).append(char(0)).append(char(0)).append(char(track.size()));
    smf.append(track);
    const auto plain = MidiFile::parse(smf);
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->tracks()[0].events.size(), 3);
    EXPECT_EQ(plain->tracks()[0].events[1].status, 0x90);
    EXPECT_EQ(plain->tracks()[0].events[1].data1, 0x3E);
    // The second note's delta time is added to the first note's tick of zero, so its tick equals
    // that delta.
    EXPECT_EQ(plain->tracks()[0].events[1].tick, 0x60u);

    QByteArray riff("RIFF");
    // The RIFF size counts RMID, the data chunk's 8-byte header and the whole MIDI file: 4 + 8 +
    // smf.size().
    const quint32 size = quint32(4 + 8 + smf.size());
    riff.append(reinterpret_cast<const char*>(&size), 4).append("RMID").append("data");
    const quint32 dataSize = quint32(smf.size());
    riff.append(reinterpret_cast<const char*>(&dataSize), 4).append(smf);
    const auto wrapped = MidiFile::parse(riff);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->tracks()[0].events.size(), 3);
}

TEST(MidiFile, DamagedFilesAreRefusedWithAReason)
{
    const QByteArray good = MakeMidiSong(MidiSong());
    QByteArray badLength = good;
    // The layout is a 14-byte header, then MTrk at 14 to 17 and the four-byte track length at 18
    // to 21, so 14 + 7 is the length's lowest byte.
    badLength[14 + 7] = char(0x7F); // first track's length far past the end
    QByteArray moreTracks = good;
    moreTracks[11] = 5; // header announces five tracks
    // The first 22 bytes keep the header and the start of the track chunk; byte 21 is then
    // rewritten to the new track length, the count of bytes past 22.
    QByteArray longVarLen = good.left(22);
    longVarLen.append("\xFF\xFF\xFF\xFF\x7F", 5);
    longVarLen[21] = char(longVarLen.size() - 22);
    QByteArray metaPastEnd = good.left(22);
    metaPastEnd.append("\x00\xFF\x01\x40"
                       "abc",
                       7);
    metaPastEnd[21] = char(metaPastEnd.size() - 22);
    QByteArray dataWithoutStatus = good.left(22);
    dataWithoutStatus.append("\x00\x40\x40", 3);
    dataWithoutStatus[21] = char(dataWithoutStatus.size() - 22);

    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not midi", QByteArray("RIFF....WAVEfmt ")},
        {"header only", good.left(14)},
        {"chunk length past end", badLength},
        {"fewer tracks than announced", moreTracks},
        {"variable length over four bytes", longVarLen},
        {"meta event past its track", metaPastEnd},
        {"data byte without status", dataWithoutStatus},
        {"cut in the middle", good.left(good.size() / 2)},
    };
    // Each damaged file must be refused and must leave a non-empty reason in error.
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(MidiFile::parse(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(TempoMap, FollowsTempoChangesBothWays)
{
    MidiSong song;
    song.bpm = 120;                        // 500 ms per beat
    song.tempoChanges = {{480 * 4, 60.0}}; // then 1000 ms per beat
    song.lengthTicks = 480 * 8;
    const auto file = MidiFile::parse(MakeMidiSong(song));
    ASSERT_TRUE(file);
    const TempoMap map(*file);
    const struct
    {
        double tick;
        double ms;
    } points[] = {{0, 0}, {480, 500}, {480 * 4, 2000}, {480 * 5, 3000}, {480 * 6 + 240, 4500}};
    // Each point is checked both ways, so msToTick must invert tickToMs across the tempo change.
    for (const auto& p : points) {
        EXPECT_NEAR(map.tickToMs(p.tick), p.ms, 0.01) << p.tick;
        EXPECT_NEAR(map.msToTick(p.ms), p.tick, 0.01) << p.ms;
    }
    EXPECT_DOUBLE_EQ(map.bpmAt(100), 120.0);
    // The new tempo applies from the change's own tick.
    EXPECT_DOUBLE_EQ(map.bpmAt(480 * 4), 60.0);
    // The last note off is at 7 7/8 beats: 2000 + 3.875 * 1000 ms.
    EXPECT_EQ(map.lengthMs(), 5875);
}

TEST(TempoMap, DefaultTempoAndSmpteDivision)
{
    // With no tempo event the default of 120 BPM applies: 192 ticks at 96 per quarter is two
    // beats, or 1000 ms.
    MidiWriter w(96, 0);
    const int t = w.addTrack();
    w.note(t, 0, 0, 60, 100, 96 * 2);
    const auto file = MidiFile::parse(w.bytes());
    ASSERT_TRUE(file);
    EXPECT_EQ(TempoMap(*file).lengthMs(), 1000); // two beats at 120 BPM

    // 25 frames per second, 40 ticks per frame: one millisecond per tick.
    QByteArray smpte = w.bytes();
    // Bytes 12 and 13 are the header's division field; a negative first byte selects timecode, so
    // ticksPerQuarter reads 0.
    smpte[12] = char(0xE7); // -25
    smpte[13] = char(40);
    const auto timecoded = MidiFile::parse(smpte);
    ASSERT_TRUE(timecoded);
    EXPECT_EQ(timecoded->ticksPerQuarter(), 0);
    // At one millisecond per tick the 192-tick note lasts 192 ms whatever the tempo.
    EXPECT_EQ(TempoMap(*timecoded).lengthMs(), 192);
}

namespace {

QByteArray RmidAround(const QByteArray& inner)
{
    // RIFF sizes are little-endian and are written byte by byte, so the host's byte order does not
    // matter.
    const auto le32 = [](quint32 v) {
        return QByteArray(1, char(v)) + char(v >> 8) + char(v >> 16) + char(v >> 24);
    };
    // The 12 counts RMID plus the data chunk's 8-byte header.
    return "RIFF" + le32(quint32(12 + inner.size())) + "RMID" + "data" +
           le32(quint32(inner.size())) + inner;
}

} // namespace

// Wrappers around wrappers: a couple read through, a file of thousands
// (built to exhaust the stack of a recursive reader) is refused.
TEST(MidiFile, NestedRiffWrappersHaveADepthBound)
{
    const QByteArray smf = MakeMidiSong(MidiSong());
    const struct
    {
        int depth;
        bool reads;
    } cases[] = {{1, true}, {3, true}, {4, true}, {5, false}, {5000, false}};
    for (const auto& c : cases) {
        QByteArray bytes = smf;
        for (int i = 0; i < c.depth; ++i)
            bytes = RmidAround(bytes);
        QString error;
        const auto file = MidiFile::parse(bytes, &error);
        EXPECT_EQ(file.has_value(), c.reads) << c.depth;
        if (file) {
            EXPECT_EQ(file->lastTick(), 480u * 3 + 420) << c.depth;
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.depth;
        }
    }
}

// Format 2: three sequences (one of them at its own tempo) play one after
// another, so the file lasts as long as the three together.
TEST(MidiFile, Format2SequencesPlayOneAfterAnother)
{
    MidiWriter writer(480, 2);
    const int a = writer.addTrack();
    const int b = writer.addTrack();
    const int c = writer.addTrack();
    // Track c starts 240 ticks late and lasts 480, so it spans 720 ticks; the three sequences
    // together span 960 + 480 + 720 ticks.
    writer.note(a, 0, 0, 60, 100, 480 * 2); // 2 beats at 120: 1000 ms
    writer.tempo(b, 0, 60);
    writer.note(b, 0, 0, 62, 100, 480);   // 1 beat at 60: 1000 ms
    writer.note(c, 240, 0, 64, 100, 480); // 1.5 beats at 120 again: 750 ms
    const auto file = MidiFile::parse(writer.bytes());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->format(), 2);

    // inSequence turns the format 2 file into a format 1 file with the sequences placed one after
    // another; the 2750 ms total (1000 + 1000 + 750) shows that track b's tempo of 60 does not
    // carry into track c.
    const MidiFile sequential = file->inSequence();
    EXPECT_EQ(sequential.format(), 1);
    EXPECT_EQ(sequential.lastTick(), 480u * 2 + 480 + 720);
    EXPECT_EQ(TempoMap(sequential).lengthMs(), 2750);

    // What the synthesizer is given reads back as the same events.
    const auto again = MidiFile::parse(sequential.toBytes());
    ASSERT_TRUE(again);
    ASSERT_EQ(again->tracks().size(), 3);
    for (int t = 0; t < 3; ++t) {
        ASSERT_EQ(again->tracks()[t].events.size(), sequential.tracks()[t].events.size());
        for (int i = 0; i < again->tracks()[t].events.size(); ++i) {
            const MidiEvent& x = again->tracks()[t].events[i];
            const MidiEvent& y = sequential.tracks()[t].events[i];
            EXPECT_EQ(std::tie(x.tick, x.status, x.data1, x.data2, x.metaType, x.data),
                      std::tie(y.tick, y.status, y.data1, y.data2, y.metaType, y.data))
                << "track " << t << " event " << i;
        }
    }
    EXPECT_EQ(TempoMap(*again).lengthMs(), 2750);
}
