/*
 * Tests that karaoke songs are read from MIDI files, sync files and LRC text into timed lines of
 * syllables. The MIDI cases build files in memory with MidiWriter and pass the bytes to
 * SongFromMidi. The sync-file case writes a file and a tag block, then reads both back through
 * LoadKaraokeSong. Each song is compared through describe, which reduces it to one "text|start
 * times" string per line.
 */
#include "karaoke/KaraokeSongLoader.h"
#include "karaoke/LrcFile.h"
#include "karaoke/SyncFile.h"
#include "tags/TagBlock.h"
#include "tests/support/fixtures/MidiFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sonolux;
using namespace sonolux::karaoke;
using sonolux::test::MidiWriter;

namespace {

// Lines as "text|ms,ms,...", with "¶" before a line that opens a paragraph.
QStringList describe(const KaraokeSong& song)
{
    QStringList out;
    // One entry per line, giving each syllable's StartMs in order, so "Hello |500,1000" is a line
    // whose two syllables start at 500 and 1000 ms.
    for (const KaraokeLine& line : song.Lines) {
        QStringList times;
        for (const KaraokeSyllable& s : line.Syllables)
            times << QString::number(s.StartMs);
        out << (line.ParagraphStart ? QStringLiteral("¶") : QString()) + line.Text() + "|" +
                   times.join(',');
    }
    return out;
}

} // namespace

// At 480 ticks a beat, tick 960 is 1000 ms. At 60 BPM, tick 1440 is 2000 ms and tick 1920 is 3000
// ms. At 240 BPM, tick 2160 is 3125 ms and tick 2400 is 3250 ms.
TEST(KaraokeSong, MidiSyllablesAreTimedThroughTempoChanges)
{
    // 120 BPM, then 60 BPM from beat 2, then 240 BPM from beat 4 (tempo
    // changes in the melody track as well as the first one).
    MidiWriter w(480);
    const int info = w.addTrack();
    const int words = w.addTrack();
    const int melody = w.addTrack();
    w.meta(info, 0, 0x03, "Soft Karaoke");
    w.meta(info, 0, 0x01, "@KMIDI KARAOKE FILE");
    w.meta(info, 0, 0x01, "@TLe titre");
    w.meta(info, 0, 0x01, "@TL'auteur");
    w.tempo(info, 0, 120);
    w.tempo(info, 960, 60);
    // This change sits in the melody track, not the first one, yet the 3125 and 3250 below depend
    // on it.
    w.tempo(melody, 1920, 240);
    w.meta(melody, 0, 0x03, "Melody");
    w.meta(words, 0, 0x03, "Paroles");
    // A "\" mark opens a paragraph and "/" opens a line. The "%" text is dropped and the trailing
    // "\r" is stripped. The bytes are read as Windows-1252, which gives "été".
    const std::pair<quint32, QByteArray> texts[] = {{480, "\\Hel"},    {960, "lo "},
                                                    {1440, "/world"},  {1920, "%comment"},
                                                    {2160, "\\Bye\r"}, {2400, "\xe9t\xe9"}};
    for (const auto& [tick, text] : texts)
        w.meta(words, tick, 0x01, text);
    const auto song = SongFromMidi(w.bytes());
    ASSERT_TRUE(song);
    EXPECT_EQ(song->Title, "Le titre");
    EXPECT_EQ(song->Artist, "L'auteur");
    EXPECT_EQ(song->Kind, "MIDI");
    // 480 ticks: 500 ms at 120, 1000 ms at 60, 250 ms at 240.
    EXPECT_EQ(describe(*song),
              (QStringList{"Hello |500,1000", "world|2000", QStringLiteral("¶Bye|3125"),
                           QStringLiteral("été|3250")}));
    // A syllable ends where the next one starts, so "Hel" ends at 1000.
    EXPECT_EQ(song->EndMs(0, 0), 1000);
    EXPECT_EQ(song->EndMs(1, 0), 3125) << "the next line's first syllable";
    EXPECT_EQ(song->EndMs(3, 0), 3250 + KaraokeSong::kMaxSyllableMs)
        << "the last is held for a while";
}

// With no words track, the lyric events are used and the plain text event is skipped. A trailing
// "\r" ends a line and a leading "\n" starts one. Each 240 ticks at 120 BPM is 250 ms.
TEST(KaraokeSong, LyricEventsWhenThereIsNoWordsTrack)
{
    MidiWriter w(480);
    const int t = w.addTrack();
    w.meta(t, 0, 0x03, "My song");
    w.meta(t, 0, 0x01, "not lyrics");
    w.tempo(t, 0, 120);
    const std::pair<quint32, QByteArray> texts[] = {
        {0, "Hel"}, {240, "lo\r"}, {480, "world"}, {720, "\nagain"}};
    for (const auto& [tick, text] : texts)
        w.meta(t, tick, 0x05, text);
    const auto song = SongFromMidi(w.bytes());
    ASSERT_TRUE(song);
    EXPECT_EQ(song->Title, "My song") << "the sequence name stands in";
    EXPECT_EQ(describe(*song), (QStringList{"Hello|0,250", "world|500", "again|750"}));

    // A file whose only text is a plain text event has no song, and neither do bytes that are not
    // MIDI.
    MidiWriter none(480);
    none.meta(none.addTrack(), 0, 0x01, "only a text");
    EXPECT_FALSE(SongFromMidi(none.bytes()));
    EXPECT_FALSE(SongFromMidi("not a midi file"));
}

namespace {

// Where the syllables of a file are, as karaoke writers put them. 120 BPM,
// one text or lyric event every half beat (250 ms) from beat 1.
struct KarLayout
{
    // The label shown by SCOPED_TRACE when a layout fails.
    const char* what;
    QByteArray wordsTrackName; // the track of the text syllables ("" unnamed)
    bool marks;                // the text syllables carry "\" and "/"
    bool lyricEvents;          // lyric events in a track of their own
    // What describe must return for the song built from this layout.
    QStringList expected;
};

// The text syllables start at tick 480, which is 500 ms. They follow every 240 ticks, or 250 ms.
QByteArray karOf(const KarLayout& layout)
{
    MidiWriter w(480);
    const int info = w.addTrack();
    // As abc2midi writes: the @ lines in the first track, named after the song.
    w.meta(info, 0, 0x03, "Au clair de la lune");
    w.meta(info, 0, 0x01, "@KMIDI KARAOKE FILE");
    w.meta(info, 0, 0x01, "@ITraditionnel");
    w.meta(info, 0, 0x01, "note track");
    w.tempo(info, 0, 120);
    const int words = w.addTrack();
    // An unnamed words track still gets a text event before its syllables, so the reader cannot
    // rely on the first text it finds.
    if (layout.wordsTrackName.isEmpty())
        w.meta(words, 0, 0x01, "notes/lyric track"); // abc2midi's, before the syllables
    else
        w.meta(words, 0, 0x03, layout.wordsTrackName);
    const QVector<QByteArray> marked = {"/Au", " clair", " de", "\\ Mon", " a", "mi"};
    const QVector<QByteArray> plain = {"Au", " clair", " de", " Mon", " a", "mi"};
    quint32 tick = 480;
    for (const QByteArray& s : layout.marks ? marked : plain) {
        w.meta(words, tick, 0x01, s);
        tick += 240;
    }
    // The lyric events share the ticks of the text syllables, so only their text shows which
    // source was chosen.
    if (layout.lyricEvents) {
        const int sung = w.addTrack();
        tick = 480;
        for (const char* s : {"Sung ", "lyr", "ics"}) {
            w.meta(sung, tick, 0x05, s);
            tick += 240;
        }
    }
    return w.bytes();
}

} // namespace

// The syllables are found where the lyrics tab finds lyrics: the track
// Soft Karaoke names, then a track whose texts carry its line marks (which
// abc2midi and many editors leave unnamed), then the lyric events.
TEST(KaraokeSong, SoftKaraokeSyllablesAreFoundWhereverTheyLie)
{
    const KarLayout layouts[] = {
        {"an unnamed track with marks, as abc2midi writes",
         "",
         true,
         false,
         {"Au clair de|500,750,1000", QStringLiteral("¶ Mon ami|1250,1500,1750")}},
        {"marks win over lyric events",
         "",
         true,
         true,
         {"Au clair de|500,750,1000", QStringLiteral("¶ Mon ami|1250,1500,1750")}},
        {"a track named Words, marks or not",
         "Words",
         false,
         true,
         {"Au clair de Mon ami|500,750,1000,1250,1500,1750"}},
        {"texts without marks are not syllables: the lyric events are",
         "",
         false,
         true,
         {"Sung lyrics|500,750,1000"}},
    };
    for (const KarLayout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        const auto song = SongFromMidi(karOf(layout));
        ASSERT_TRUE(song);
        EXPECT_EQ(describe(*song), layout.expected);
        EXPECT_EQ(song->Title, "Au clair de la lune");
        // The "@K" and "@I" texts give info lines without their two-character prefix, and "note
        // track" is not one of them. The title comes from the first track's name, since there is
        // no "@T".
        EXPECT_EQ(song->InfoLines, (QStringList{"MIDI KARAOKE FILE", "Traditionnel"}));
    }
}

// Words in UTF-8, as abc2midi and other newer tools write them, read as
// UTF-8; older files' Windows-1252 as before. One reading for the whole file.
TEST(KaraokeSong, MidiWordsInUtf8OrWindows1252)
{
    // Syllables are placed 480 ticks apart, which is 500 ms each at 120 BPM.
    const struct
    {
        const char* what;
        QVector<QByteArray> syllables;
        QStringList expected;
    } cases[] = {
        {"UTF-8",
         {"\\Pr\xC3\xAA", "te ", "/\xC3\xA9", "crire"},
         {QStringLiteral("Prête |500,1000"), QStringLiteral("écrire|1500,2000")}},
        {"Windows-1252",
         {"\\Pr\xEA", "te ", "/\xE9", "crire"},
         {QStringLiteral("Prête |500,1000"), QStringLiteral("écrire|1500,2000")}},
        {"one text that is not UTF-8 makes the whole file Windows-1252",
         {"\\Pr\xC3\xAA", "te ", "/\xE9", "crire"},
         {QStringLiteral("PrÃªte |500,1000"), QStringLiteral("écrire|1500,2000")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MidiWriter w(480);
        const int words = w.addTrack();
        w.tempo(words, 0, 120);
        w.meta(words, 0, 0x03, "Words");
        quint32 tick = 480;
        for (const QByteArray& s : c.syllables) {
            w.meta(words, tick, 0x01, s);
            tick += 480;
        }
        const auto song = SongFromMidi(w.bytes());
        ASSERT_TRUE(song);
        EXPECT_EQ(describe(*song), c.expected);
    }
}

TEST(KaraokeSong, SyncFileLinesParagraphsAndTag)
{
    SyncFile table;
    // "RA/" ends a line. The lone "/" at 300 ms is not kept as a syllable and makes the next line
    // open a paragraph.
    table.SetSyllables({{100, "KA"}, {200, "RA/"}, {300, "/"}, {400, "O "}, {500, "KE/"}});
    EXPECT_EQ(describe(SongFromSyncFile(table)),
              (QStringList{"KARA|100,200", QStringLiteral("¶O KE|400,500")}));

    QTemporaryDir dir;
    const QString path = dir.filePath("song.kok");
    // Long enough (over 128 bytes) to carry a tag block.
    table.SetSyllables(
        {{100, "KA"}, {200, "RA/"}, {300, "/"}, {400, QString(100, 'o') + " "}, {500, "KE/"}});
    ASSERT_TRUE(table.WriteSyncFile(path));
    ASSERT_TRUE(WriteTagBlock(path, 0, BuildTagBlock("Title", "Artist", "", "", "", "Pop")));
    const auto song = LoadKaraokeSong(path);
    ASSERT_TRUE(song);
    EXPECT_EQ(song->Kind, "KDT");
    EXPECT_EQ(song->Title, "Title");
    EXPECT_EQ(song->Artist, "Artist");
    // Four syllables, because the lone "/" is not counted.
    EXPECT_EQ(song->SyllableCount(), 4);

    // A ".kok" of the other kind is not read.
    QByteArray other = table.Serialize();
    other[16] = 'M';
    QFile f(dir.filePath("other.kok"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(other);
    f.close();
    EXPECT_FALSE(LoadKaraokeSong(f.fileName()));
}

TEST(Lrc, EnhancedRoundTrip)
{
    KaraokeSong song;
    song.Kind = "LRC";
    song.Title = "Titre";
    song.Artist = QStringLiteral("Chanteuse été");
    // Each line is its syllables plus a paragraph flag. The third line opens a paragraph, so the
    // writer puts a bare time line before it.
    song.Lines = {{{{1000, "Hel"}, {1500, "lo "}, {2010, "world"}}, false},
                  {{{3000, "Second "}, {3500, "line"}}, false},
                  {{{65430, "After "}, {66000, "a break"}}, true},
                  {{{6000990, "late"}}, false}};
    const QString text = WriteLrc(song);
    // Times are written as minutes, seconds and hundredths, so 2010 ms becomes 00:02.01.
    EXPECT_TRUE(text.contains("[00:01.00]<00:01.00>Hel<00:01.50>lo <00:02.01>world\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("[01:05.43]\n[01:05.43]<01:05.43>After ")) << text.toStdString();
    // 6000990 ms is 100 minutes and 0.99 s, and the minutes go past two digits rather than
    // wrapping.
    EXPECT_TRUE(text.contains("[100:00.99]")) << text.toStdString();
    const auto back = ReadLrc(text);
    ASSERT_TRUE(back);
    // Reading the written text back must give the same song, paragraph flags and times included.
    EXPECT_EQ(*back, song) << WriteLrc(*back).toStdString();
}

TEST(Lrc, PlainLinesRepeatsOffsetAndJunk)
{
    // The offset of +200 is taken off every time. Lines with no time, or with an unreadable one,
    // are dropped, and so is the "by" tag.
    const QString text = "[ti:Song]\r\n[offset:+200]\r\n[by:someone]\r\n"
                         "[00:10.00][00:30.5]Chorus line\r\n"
                         "[00:20.123]Verse <00:21.000>with <bad>words\r\n"
                         "no time here\r\n[xx:yy]ignored\r\n";
    const auto song = ReadLrc(text);
    ASSERT_TRUE(song);
    EXPECT_EQ(song->Title, "Song");
    // "[00:30.5]" is read as 30500, which gives 30300. The time 20.123 becomes 19923 and
    // <00:21.000> becomes 20800. "<bad>" is removed from the text, and "words" becomes a syllable
    // at the previous time. Lines come out in time order, with the chorus repeated at each of its
    // times.
    EXPECT_EQ(describe(*song),
              (QStringList{"Chorus line|9800", "Verse with words|19923,20800,20800",
                           "Chorus line|30300"}));
    // Tags with no timed line give no song.
    EXPECT_FALSE(ReadLrc("no times at all\n[ar:x]"));
}
