/*
 * Tests the karaoke lyrics readers on MIDI files built in memory with MidiWriter. The readers
 * covered are the Soft Karaoke text interpreter, the field splitter, the meta-event scanner, the
 * structured ParseSoftKaraoke and the raw fallback stages of ExtractKarLyrics. Each test feeds
 * bytes in and compares the text left in a QString. Files the structured parse refuses are shown
 * still yielding lyrics through ExtractKarLyrics. When no lyrics track is found at all, every text
 * type is gathered and the unrecognised-format notice is sent.
 */
#include "karaoke/KarLyricsExtraction.h"
#include "core/TextTable.h"
#include "karaoke/KarMetaScan.h"
#include "karaoke/KarTextInterpreter.h"
#include "tests/support/fixtures/MidiFixture.h"

#include <gtest/gtest.h>

using namespace sonolux;
using namespace sonolux::karaoke;
using sonolux::test::MakeSoftKaraoke;
using sonolux::test::MidiWriter;

namespace {

// Every event is appended to the one shared string in order, so results depend on what came
// before, as in the information line that gets its own line only after a syllable.
QString interpretAll(const QVector<QByteArray>& events)
{
    QString box;
    for (const QByteArray& e : events)
        InterpretKarText(e, box);
    return box;
}

// Tracks given as (name, text events); a "Melody" track gets a few notes.
QByteArray karFile(const QVector<std::pair<QByteArray, QVector<QByteArray>>>& tracks,
                   quint8 textType = 0x01)
{
    MidiWriter w;
    // Each pair becomes one track: a non-empty name goes in a type 0x03 event at tick 0, and the
    // texts follow 240 ticks apart, so {"a", "b"} land at ticks 240 and 480.
    for (const auto& [name, texts] : tracks) {
        const int t = w.addTrack();
        if (!name.isEmpty())
            w.meta(t, 0, 0x03, name);
        quint32 tick = 0;
        for (const QByteArray& text : texts)
            w.meta(t, tick += 240, textType, text);
        // Only tracks whose name starts with "Melody", including "Melody " with its space, get a
        // note.
        if (name.startsWith("Melody"))
            w.note(t, 0, 0, 60, 100, 480);
    }
    return w.bytes();
}

} // namespace

TEST(InterpretKarText, SoftKaraokeConventions)
{
    struct Case
    {
        const char* what;
        QVector<QByteArray> events;
        QString expected;
    };
    // Backslash opens a paragraph with two newlines and slash starts a line with one, so {"\\Hel",
    // "lo ", "/world"} gives "\n\nHello \nworld"; a trailing carriage return puts its newline
    // before the syllable.
    const Case cases[] = {
        {"paragraph, syllables, new line", {"\\Hel", "lo ", "/world"}, "\n\nHello \nworld"},
        {"double slash opens a paragraph", {"a", "//b"}, "a\n\nb"},
        {"comments and language add nothing", {"%comment", "@LENGL", "x"}, "x"},
        {"information lines, none before the first",
         {"@TTitle", "@WWords by", "@KKind", "@VV1", "@IInfo"},
         "Title\nWords by\nKind\nV1\nInfo"},
        {"information after a syllable gets its own line", {"la", "@TTitle"}, "la\nTitle"},
        {"other @ codes add nothing", {"@Xwhatever", "@", "y"}, "y"},
        {"carriage return ends the line", {"one\r", "two"}, "\nonetwo"},
        {"Windows-1252 bytes", {"\xe9t\xe9"}, QStringLiteral("été")},
        {"empty event adds nothing", {"", "z"}, "z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(interpretAll(c.events), c.expected) << c.what;
}

TEST(NthField, FieldsCutAtTheSeparator)
{
    struct Case
    {
        QByteArray text;
        int n;
        QByteArray expected;
    };
    const QByteArray sep("\xFF\x01", 2);
    // Fields count from 1: n of 0 or past the last field gives empty, and leading or trailing
    // separators make empty fields of their own.
    const Case cases[] = {
        {"a\xFF\x01"
         "b\xFF\x01"
         "c",
         1, "a"},
        {"a\xFF\x01"
         "b\xFF\x01"
         "c",
         2, "b"},
        {"a\xFF\x01"
         "b\xFF\x01"
         "c",
         3, "c"},
        {"a\xFF\x01"
         "b\xFF\x01"
         "c",
         4, ""},
        {"\xFF\x01\xFF\x01x", 2, ""},
        {"abc", 1, "abc"},
        {"abc", 2, ""},
        {"abc\xFF\x01", 2, ""},
        {"abc", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NthField(c.text, sep, c.n), c.expected)
            << c.text.toHex().constData() << " n=" << c.n;
}

TEST(ScanMetaEvents, LengthsNeverReachPastTheirEvent)
{
    QString box;
    // A length of 9 where only 3 bytes follow before the next event; a length
    // byte that runs off the end; an empty stretch stops the scan.
    ScanMetaEvents(QByteArray("xx\xFF\x01\x09"
                              "abc\xFF\x01\x02"
                              "de\xFF\x01\x80",
                              16) +
                       QByteArray("\xFF\x01\xFF\x01\x01q", 6),
                   0x01, box);
    // "abc" is cut at the next event despite its length of 9, and the "q" after the empty stretch
    // is never read.
    EXPECT_EQ(box, QStringLiteral("abcde"));
}

TEST(ParseSoftKaraoke, FindsWordsAndParolesTracksButNeverTheFirst)
{
    QString box;
    EXPECT_TRUE(ParseSoftKaraoke(MakeSoftKaraoke({"\\Hel", "lo ", "/world"}, "Title"), box));
    EXPECT_EQ(box, QStringLiteral("\n\nHello \nworld"));

    struct Case
    {
        const char* what;
        QByteArray file;
        bool recognised;
        QString expected;
    };
    // Lyrics tracks are matched by name in any case and with trailing spaces, but a lyrics track
    // in first place is refused.
    const Case cases[] = {
        {"Paroles",
         karFile({{"Soft Karaoke", {}}, {"Paroles", {"\\Bon", "jour"}}, {"M\xE9lodie", {}}}), true,
         "\n\nBonjour"},
        {"Words with a trailing space, in lower case",
         karFile({{"Soft Karaoke", {}}, {"words ", {"a", "b"}}}), true, "ab"},
        {"long texts keep all their bytes",
         karFile({{"x", {}}, {"Words", {QByteArray(200, 'a'), "b"}}}), true,
         QString(200, 'a') + "b"},
        {"lyrics in the first track", karFile({{"Words", {"la"}}, {"Melody", {}}}), false, ""},
        {"no lyrics track", karFile({{"Soft Karaoke", {}}, {"Melody", {}}}), false, ""},
        {"not a MIDI file", QByteArray("RIFF....not midi"), false, ""},
    };
    // The box is reused, so the empty results of refused files show the parse replaces earlier
    // text rather than appending to it.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseSoftKaraoke(c.file, box), c.recognised) << c.what;
        EXPECT_EQ(box, c.expected) << c.what;
    }
}

TEST(ParseSoftKaraoke, TracksOf32767BytesOrMoreAreLeftToTheRawStages)
{
    MidiWriter w;
    const int info = w.addTrack();
    const int big = w.addTrack();
    const int words = w.addTrack();
    w.meta(info, 0, 0x03, "Soft Karaoke");
    // 5000 notes push this middle track to 32767 bytes or more, which the structured parse will
    // not read.
    for (quint32 i = 0; i < 5000; ++i)
        w.note(big, i * 10, 0, 60, 100, 5);
    w.meta(words, 0, 0x03, "Words");
    w.meta(words, 10, 0x01, "\\la");
    const QByteArray file = w.bytes();
    QString box;
    EXPECT_FALSE(ParseSoftKaraoke(file, box));
    const KarExtraction raw = ExtractKarLyrics(file);
    EXPECT_FALSE(raw.unknownFormat);
    // The raw stages close the lyrics with a newline that the structured parse does not add.
    EXPECT_EQ(raw.text, QStringLiteral("\n\nla\n"));
}

TEST(ExtractKarLyrics, RawStagesFindALyricsTrackThatComesFirst)
{
    // Words in first place makes the structured parse refuse. The raw lyrics stop at Melody, so
    // "not lyrics" is dropped, and the Soft Karaoke track adds only its @T line.
    const QByteArray file = karFile({{"Words", {"\\Hel", "lo ", "/world"}},
                                     {"Melody", {"not lyrics"}},
                                     {"Soft Karaoke", {"@TSong", "@LENGL"}}});
    QString structured;
    ASSERT_FALSE(ParseSoftKaraoke(file, structured));
    bool noticed = false;
    // A recognised format never calls the notice callback.
    const KarExtraction result = ExtractKarLyrics(file, [&](const QString&) { noticed = true; });
    EXPECT_FALSE(result.unknownFormat);
    EXPECT_FALSE(noticed);
    // The lyrics stop at the melody track; the information lines follow them.
    EXPECT_EQ(result.text, QStringLiteral("\n\nHello \nworld\n\nSong"));
}

TEST(ExtractKarLyrics, RawSectionEndsAtTheMelodyAfterTheWordsEvenWhenAMelodyComesFirst)
{
    // A first track too long for the structured read sends the file to the raw stages.
    MidiWriter w;
    const int melody = w.addTrack();
    w.meta(melody, 0, 0x03, "Melody");
    for (quint32 i = 0; i < 5000; ++i)
        w.note(melody, i * 10, 0, 60, 100, 5);
    const int words = w.addTrack();
    w.meta(words, 0, 0x03, "Words");
    w.meta(words, 10, 0x01, "/la");
    w.meta(words, 20, 0x01, "la");
    // This later "Melody " track, not the first one, ends the raw section. "/la" and "la"
    // therefore give "\nlala" plus the closing newline.
    const int second = w.addTrack();
    w.meta(second, 0, 0x03, "Melody ");
    w.meta(second, 0, 0x01, "not lyrics");
    w.meta(w.addTrack(), 0, 0x03, "Soft Karaoke");
    const QByteArray file = w.bytes();
    QString box;
    ASSERT_FALSE(ParseSoftKaraoke(file, box));
    const KarExtraction result = ExtractKarLyrics(file);
    EXPECT_EQ(result.text, QStringLiteral("\nlala\n"));
}

TEST(ExtractKarLyrics, UnknownFormatCollectsEveryTextByTypeOrder)
{
    MidiWriter w;
    // Without a Words or Paroles track, the file is read as an unknown format.
    const int t = w.addTrack();
    w.meta(t, 0, 0x03, "Vocals ");
    w.meta(t, 0, 0x02, "(c)");
    w.meta(t, 0, 0x04, "Voice");
    w.meta(t, 10, 0x06, "Verse ");
    for (const char* s : {"Hel", "lo ", "world\r"})
        w.meta(t, 20, 0x05, s);
    QString notice;
    const KarExtraction result = ExtractKarLyrics(w.bytes(), [&](const QString& n) { notice = n; });
    EXPECT_TRUE(result.unknownFormat);
    EXPECT_FALSE(notice.isEmpty());
    EXPECT_EQ(notice, LoadText(Text::KaraokeFormatNotRecognised));
    // Track names, markers, lyrics, texts, copyright, instruments.
    EXPECT_EQ(result.text, QStringLiteral("Vocals Verse Hello \nworld(c)Voice"));
}

TEST(ExtractKarLyrics, DamagedFilesNeverCrashOrReadPastTheirEnd)
{
    const QByteArray good = MakeSoftKaraoke({"\\Hel", "lo ", "/world", "@TTitle"}, "T");
    // Every prefix of the file: truncated chunks, length bytes running off the end.
    for (qsizetype n = 0; n <= good.size(); ++n)
        ExtractKarLyrics(good.left(n));
    // Chunk lengths made huge, zero, or one byte off.
    for (quint32 length : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        QByteArray bad = good;
        // Searching from offset 20 passes the MTrk at 14, just after the 14-byte header, so the
        // length patched is the second track's, written big-endian.
        const qsizetype at = bad.indexOf("MTrk", 20) + 4;
        for (int i = 0; i < 4; ++i)
            bad[at + i] = char(length >> (24 - 8 * i));
        QString box;
        ExtractKarLyrics(bad);
        ParseSoftKaraoke(bad, box);
    }
    // The test only requires that no call crashes; no result is compared.
    SUCCEED();
}
