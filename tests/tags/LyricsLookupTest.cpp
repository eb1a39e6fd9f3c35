/*
 * Tests how lyrics are found for a media file. LyricsBaseName and LyricsSavePath build the names
 * to look for and to save under. LookupLyrics then tries the lyrics folder RTF, the media folder
 * RTF, the Lyrics3 block, and the media folder .txt, .doc and .nfo files in that order, or the
 * karaoke or module text. Text without formatting of its own is given the box's font and centred.
 */
#include "tags/LyricsLookup.h"

#include "tags/rtf/RtfWriter.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/tags/TaggedFileParts.h"

#include <gtest/gtest.h>

#include <QDir>

namespace sonolux {
namespace {

using test::FixtureFolder;

TEST(LyricsNames, BaseNameAndSavePath)
{
    struct Case
    {
        const char* media;
        const char* display;
        const char* base;
    };
    // The last extension is cut and its dot kept; a name with no extension gets a dot added. For
    // .cda tracks, in either case, the display name is used instead of the file name.
    for (const Case& c :
         {Case{"/m/Song.mp3", "Song.mp3", "Song."}, Case{"/m/My.Song.kar", "x", "My.Song."},
          Case{"/m/NoExtension", "NoExtension", "NoExtension."},
          Case{"/cd/Track03.cda", "[Band] - Tune", "[Band] - Tune."},
          Case{"/cd/Track03.CDA", "Tune", "Tune."}})
        EXPECT_EQ(LyricsBaseName(QString::fromUtf8(c.media), QString::fromUtf8(c.display)),
                  QString::fromUtf8(c.base))
            << c.media;

    // The extension is replaced with "rtf", and a name with none gets ".rtf". With true, the whole
    // name is kept and ".rtf" added. A missing trailing slash on the folder is added, and a slash
    // in the name becomes a hyphen.
    const QString lyrics = QStringLiteral("/p/lyrics/");
    EXPECT_EQ(LyricsSavePath(lyrics, QStringLiteral("Song.mp3"), false),
              QStringLiteral("/p/lyrics/Song.rtf"));
    EXPECT_EQ(LyricsSavePath(lyrics, QStringLiteral("Song"), false),
              QStringLiteral("/p/lyrics/Song.rtf"));
    EXPECT_EQ(LyricsSavePath(QStringLiteral("/p/lyrics"), QStringLiteral("[A] - B.C"), true),
              QStringLiteral("/p/lyrics/[A] - B.C.rtf"));
    EXPECT_EQ(LyricsSavePath(lyrics, QStringLiteral("AC/DC - Song.mp3"), false),
              QStringLiteral("/p/lyrics/AC-DC - Song.rtf"));
}

// Bold is set so the test can tell that the RTF's own formatting came through the lookup.
QByteArray rtfSaying(const char* text)
{
    RichTextDocument doc = RichTextDocument::fromPlainText(QString::fromUtf8(text));
    doc.paragraphs[0].runs[0].format.bold = true;
    return WriteRtf(doc);
}

// Each row puts some of the places lyrics can come from in place and says
// which one the lookup must take.
TEST(LyricsLookupOrder, FirstPlaceThatHoldsLyricsWins)
{
    // Bit flags combined in Case::places; 0x3F sets the first six places.
    enum Place
    {
        LyricsRtf = 1,
        MediaRtf = 2,
        Lyrics3 = 4,
        MediaTxt = 8,
        MediaDoc = 16,
        MediaNfo = 32,
        EmptyLyricsRtf = 64,
    };
    struct Case
    {
        const char* what;
        const char* media;
        int places;
        LyricsSource source;
        const char* text;
    };
    // Cases go down the order one step at a time. An empty lyrics-folder RTF is passed over as if
    // it were missing, and the Lyrics3 block is read here only for the .mp3 file.
    const Case cases[] = {
        {"lyrics folder wins over everything", "Song.mp3", 0x3F, LyricsSource::LyricsFolderRtf,
         "lyrics folder"},
        {"media folder RTF wins over Lyrics3", "Song.mp3", MediaRtf | Lyrics3 | MediaTxt,
         LyricsSource::MediaFolderRtf, "media rtf"},
        {"Lyrics3 wins over txt", "Song.mp3", Lyrics3 | MediaTxt, LyricsSource::Lyrics3,
         "from block"},
        {"txt only when no RTF and no Lyrics3", "Song.mp3", MediaTxt | MediaNfo,
         LyricsSource::MediaFolderText, "plain txt"},
        {"doc before nfo", "Song.mp3", MediaDoc | MediaNfo, LyricsSource::MediaFolderDoc,
         "doc text"},
        {"an empty file counts as missing", "Song.mp3", EmptyLyricsRtf | MediaNfo,
         LyricsSource::MediaFolderText, "nfo text"},
        {"no Lyrics3 read for other types", "Song.ogg", Lyrics3, LyricsSource::NotFound,
         "not found"},
        {"nothing at all", "Song.mp3", 0, LyricsSource::NotFound, "not found"},
        {"MIDI goes to the karaoke lyrics", "Song.kar", 0, LyricsSource::Karaoke, "sung words"},
        {"MIDI with a lyrics file", "Song.mid", MediaTxt, LyricsSource::MediaFolderText,
         "plain txt"},
    };
    for (const Case& c : cases) {
        FixtureFolder dir;
        const QString lyricsFolder = dir.path() + QStringLiteral("/lyrics/");
        const QString mediaFolder = dir.path() + QStringLiteral("/music/");
        QDir().mkpath(lyricsFolder);
        QDir().mkpath(mediaFolder);
        const QString media = mediaFolder + QString::fromUtf8(c.media);
        const QString base = LyricsBaseName(media, {});
        QByteArray mediaBytes = test::AudioBody(1000);
        // The block's text is padded with blanks; the check at 929 trims them.
        if (c.places & Lyrics3)
            mediaBytes +=
                test::Lyrics3Block("  from block  ") + test::RawTag("T", "", "", "", "", 0);
        dir.write(QStringLiteral("music/") + QString::fromUtf8(c.media), mediaBytes);
        // Writes only the places this case selects, turning the absolute path into one relative to
        // the fixture folder.
        auto put = [&](int place, const QString& path, const QByteArray& bytes) {
            if (c.places & place)
                dir.write(path.mid(dir.path().size() + 1), bytes);
        };
        put(LyricsRtf, lyricsFolder + base + "rtf", rtfSaying("lyrics folder"));
        // Same path as LyricsRtf; no case sets both flags.
        put(EmptyLyricsRtf, lyricsFolder + base + "rtf", QByteArray());
        put(MediaRtf, mediaFolder + base + "rtf", rtfSaying("media rtf"));
        put(MediaTxt, mediaFolder + base + "txt", "plain txt");
        put(MediaDoc, mediaFolder + base + "doc", "doc text");
        put(MediaNfo, mediaFolder + base + "nfo", "nfo text");

        LyricsLookupContext context;
        context.mediaPath = media;
        context.deviceKind = QStringLiteral("mp3dll");
        context.baseName = base;
        context.lyricsFolder = lyricsFolder;
        context.boxFormat.font = QStringLiteral("Box Font");
        context.boxFormat.points = 15;
        context.notFoundText = QStringLiteral("not found");
        context.karaokeLyrics = [] { return QStringLiteral("sung words"); };
        LyricsSource source{};
        const RichTextDocument doc = LookupLyrics(context, &source);
        EXPECT_EQ(source, c.source) << c.what;
        EXPECT_EQ(doc.plainText().trimmed(), QString::fromUtf8(c.text)) << c.what;

        // Only text without formatting of its own takes the box's font, centred.
        const bool ownFormat = source == LyricsSource::LyricsFolderRtf ||
                               source == LyricsSource::MediaFolderRtf ||
                               source == LyricsSource::MediaFolderDoc;
        ASSERT_FALSE(doc.paragraphs.isEmpty()) << c.what;
        ASSERT_FALSE(doc.paragraphs[0].runs.isEmpty()) << c.what;
        const TextRun& run = doc.paragraphs[0].runs[0];
        EXPECT_EQ(run.format.font == QStringLiteral("Box Font"), !ownFormat) << c.what;
        EXPECT_EQ(doc.paragraphs[0].alignment == ParagraphAlignment::Centre, !ownFormat) << c.what;
        // The bold from rtfSaying survives only where the text came from an RTF file.
        if (source == LyricsSource::LyricsFolderRtf || source == LyricsSource::MediaFolderRtf) {
            EXPECT_TRUE(run.format.bold) << c.what;
        }
    }
}

TEST(LyricsLookupOrder, ModuleTextAndEmptyExtraction)
{
    FixtureFolder dir;
    LyricsLookupContext context;
    context.mediaPath = dir.write(QStringLiteral("tune.xm"), "module");
    context.baseName = LyricsBaseName(context.mediaPath, {});
    context.lyricsFolder = dir.path() + QStringLiteral("/lyrics/");
    context.notFoundText = QStringLiteral("not found");
    context.moduleInfo = [] { return QStringLiteral("Module message"); };
    LyricsSource source{};

    // The same file gives the module message with this device kind and the not-found text with
    // "audio".
    context.deviceKind = QStringLiteral("modplugin");
    EXPECT_EQ(LookupLyrics(context, &source).plainText(), QStringLiteral("Module message"));
    EXPECT_EQ(source, LyricsSource::ModuleInfo);

    context.deviceKind = QStringLiteral("audio");
    EXPECT_EQ(LookupLyrics(context, &source).plainText(), QStringLiteral("not found"));

    // A karaoke file whose extraction finds nothing shows the not-found text.
    context.mediaPath = dir.write(QStringLiteral("silent.kar"), "MThd");
    context.baseName = LyricsBaseName(context.mediaPath, {});
    context.karaokeLyrics = [] { return QString(); };
    EXPECT_EQ(LookupLyrics(context, &source).plainText(), QStringLiteral("not found"));
    EXPECT_EQ(source, LyricsSource::NotFound);
}

} // namespace
} // namespace sonolux
