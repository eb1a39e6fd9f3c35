/*
 * Tests the lyrics block that sits just before the 128-byte tag at the end of a file.
 * FindLyricsBlock tells a missing block (nullopt) from an empty one, and ReadLyricsBlock gives its
 * text. ApplyTagEdit writes the block and the tag together: it grows the region, keeps its length
 * or pads it with spaces, and leaves the file untouched when it fails. The overhead is 11 bytes
 * for the begin marker, 9 for the end marker and 128 for the tag, so 148 bytes around n bytes of
 * lyrics.
 */
#include "tags/Lyrics3Block.h"
#include "tags/TagApply.h"
#include "tags/TagBlock.h"

#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/WriteFailure.h"
#include "tests/tags/TaggedFileParts.h"

#include <gtest/gtest.h>

#include <QFile>

namespace sonolux {
namespace {

using test::AudioBody;
using test::FixtureFolder;
using test::Lyrics3Block;
using test::RawTag;

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Used alone as a whole file in the "128 bytes" case, so it takes up exactly the tag's space.
const QByteArray kTag = RawTag("Title", "Artist", "", "", "", 1);

TEST(Lyrics3Read, MarkersAndWindow)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        std::optional<QByteArray> lyrics;
    };
    // With 5100 bytes of lyrics the begin marker is still found; adding one byte puts it out of
    // reach and no block is found.
    const QByteArray full(5100, 'x');
    const Case cases[] = {
        {"plain block", AudioBody(3000) + Lyrics3Block("One\r\nTwo") + kTag, "One\r\nTwo"},
        {"empty block", AudioBody(3000) + Lyrics3Block("") + kTag, QByteArray()},
        {"begin marker 5100 bytes before the end marker",
         AudioBody(3000) + Lyrics3Block(full) + kTag, full},
        {"begin marker one byte too far", AudioBody(3000) + Lyrics3Block(full + "y") + kTag,
         std::nullopt},
        {"file shorter than a window", QByteArray("ab") + Lyrics3Block("Short") + kTag, "Short"},
        {"block at the very start", Lyrics3Block("Start") + kTag, "Start"},
        {"no tag after the block", AudioBody(3000) + Lyrics3Block("Lost"), std::nullopt},
        {"lower-case end marker", AudioBody(3000) + "LYRICSBEGINabclyricsend" + kTag, std::nullopt},
        {"end marker without begin", AudioBody(3000) + "abcLYRICSEND" + kTag, std::nullopt},
        {"the last begin marker wins",
         AudioBody(300) + "LYRICSBEGINaLYRICSBEGINb" + "LYRICSEND" + kTag, "b"},
        {"a broken older block in front",
         AudioBody(300) + "LYRICSBEGINold LYRICSE N" + Lyrics3Block("new") + kTag, "new"},
        {"an older block in front is passed over",
         AudioBody(300) + Lyrics3Block("old") + "TAGbroken" + Lyrics3Block("new") + kTag, "new"},
        {"tag only", AudioBody(3000) + kTag, std::nullopt},
        {"128 bytes", kTag, std::nullopt},
    };
    FixtureFolder dir;
    for (const Case& c : cases) {
        const QString path = dir.write(QStringLiteral("l.mp3"), c.file);
        // An empty block gives an empty array rather than nullopt, but ReadLyricsBlock gives an
        // empty string in both cases.
        EXPECT_EQ(FindLyricsBlock(path), c.lyrics) << c.what;
        EXPECT_EQ(ReadLyricsBlock(path), QString::fromLatin1(c.lyrics.value_or(QByteArray())))
            << c.what;
    }
    // A missing file gives nullopt instead of an error.
    EXPECT_EQ(FindLyricsBlock(dir.file(QStringLiteral("missing.mp3"))), std::nullopt);
}

TEST(Lyrics3Read, Windows1252Text)
{
    FixtureFolder dir;
    const QString path =
        dir.write(QStringLiteral("a.mp3"), AudioBody(500) + Lyrics3Block("Caf\xE9 \x80") + kTag);
    // The bytes are decoded as Windows-1252, where byte 0x80 is the euro sign; Latin-1 would not
    // give that.
    EXPECT_EQ(ReadLyricsBlock(path), QStringLiteral(u"Café €"));
}

// The editor's Apply, seen from the file: where the region goes and how the
// file's length changes.
TEST(Lyrics3Write, ApplyGrowsKeepsOrPads)
{
    // The ID3v2 header at the front must come through every write unchanged.
    const QByteArray audio = test::Id3v2Header("Front") + AudioBody(4000);
    const QByteArray newTag = BuildTagBlock(QStringLiteral("New"), {}, {}, {}, {}, {});
    struct Case
    {
        const char* what;
        QByteArray before;
        QString lyrics;
        QByteArray after;
    };
    // Worked cases: "xy" written over a 6-byte region becomes "xy    ", so the file length stays
    // the same. An untagged file given 5 letters grows by 5 + 148 = 153 bytes.
    const Case cases[] = {
        {"lyrics added to a tagged file: + 11 + n + 9", audio + kTag, QStringLiteral("La la"),
         audio + Lyrics3Block("La la") + newTag},
        {"lyrics added to an untagged file: + n + 148", audio, QStringLiteral("La la"),
         audio + Lyrics3Block("La la") + newTag},
        {"longer lyrics replace shorter", audio + Lyrics3Block("ab") + kTag,
         QStringLiteral("abcdef"), audio + Lyrics3Block("abcdef") + newTag},
        {"shorter lyrics keep the length", audio + Lyrics3Block("abcdef") + kTag,
         QStringLiteral("xy"), audio + Lyrics3Block("xy    ") + newTag},
        {"deleted lyrics become spaces", audio + Lyrics3Block("abcdef") + kTag, QString(),
         audio + Lyrics3Block("      ") + newTag},
        {"empty box, no lyrics: the tag alone", audio + kTag, QString(), audio + newTag},
        {"empty box, untagged: a tag appended", audio, QString(), audio + newTag},
        {"lines stored with CR LF", audio + kTag, QStringLiteral("a\nb\u2029c"),
         audio + Lyrics3Block("a\r\nb\r\nc") + newTag},
        {"a marker word in the lyrics is kept out", audio + kTag, QStringLiteral("say LYRICSBEGIN"),
         audio + Lyrics3Block("say lyricsbegin") + newTag},
        {"text past 5100 bytes is cut", audio + kTag, QString(6000, QLatin1Char('z')),
         audio + Lyrics3Block(QByteArray(5100, 'z')) + newTag},
    };
    FixtureFolder dir;
    for (const Case& c : cases) {
        const QString path = dir.write(QStringLiteral("w.mp3"), c.before);
        EXPECT_TRUE(ApplyTagEdit(path, newTag, c.lyrics)) << c.what;
        const QByteArray after = contents(path);
        // The length is compared on its own first, so a growth or shrink mismatch is reported
        // before the byte comparison.
        EXPECT_EQ(after.size(), c.after.size()) << c.what;
        EXPECT_EQ(after, c.after) << c.what;
    }
}

TEST(Lyrics3Write, DeletedLyricsReadAsBlanks)
{
    FixtureFolder dir;
    const QString path =
        dir.write(QStringLiteral("d.mp3"), AudioBody(2000) + Lyrics3Block("some words") + kTag);
    ASSERT_TRUE(ApplyTagEdit(path, kTag, QString()));
    EXPECT_EQ(ReadLyricsBlock(path), QString(10, QLatin1Char(' ')));
    EXPECT_TRUE(ReadLyricsBlock(path).trimmed().isEmpty());
    // The blanked block still counts as the file's lyrics region.
    EXPECT_EQ(PlanTagWrite(path, false).bytesFromEnd, 10 + 148);
}

TEST(Lyrics3Write, TagAndLyricsWritesInEitherOrder)
{
    FixtureFolder dir;
    const QByteArray audio = AudioBody(3000);
    const QString path = dir.write(QStringLiteral("o.mp3"), audio);
    const QByteArray tagA = BuildTagBlock(QStringLiteral("A"), {}, {}, {}, {}, {});
    const QByteArray tagB = BuildTagBlock(QStringLiteral("B"), {}, {}, {}, {}, {});

    ASSERT_TRUE(ApplyTagEdit(path, tagA, QString())); // tag alone first
    ASSERT_TRUE(ApplyTagEdit(path, tagA, QStringLiteral("Words")));
    EXPECT_EQ(contents(path), audio + Lyrics3Block("Words") + tagA);

    // A tag written alone afterwards keeps the lyrics.
    ASSERT_TRUE(WriteTagBlock(path, 128, tagB));
    // Writing only the tag replaced the last 128 bytes and left the block in front of it as it
    // was.
    EXPECT_EQ(contents(path), audio + Lyrics3Block("Words") + tagB);
    EXPECT_EQ(ReadLyricsBlock(path), QStringLiteral("Words"));
    EXPECT_EQ(ParseTagRecord(ReadTagBlock(path)).Title, QStringLiteral("B"));

    // And Apply with an empty box on it blanks the lyrics in place.
    ASSERT_TRUE(ApplyTagEdit(path, tagA, QString()));
    // "Words" has 5 letters, so it is blanked to 5 spaces and the file length stays the same.
    EXPECT_EQ(contents(path), audio + Lyrics3Block("     ") + tagA);
}

TEST(Lyrics3Write, FailureLeavesFileAsItWas)
{
    FixtureFolder dir;
    const QByteArray before = AudioBody(4000) + kTag;
    const QString path = dir.write(QStringLiteral("f.mp3"), before);
    {
        // Writes beyond 10 bytes past the current length fail, which is less than the new block
        // needs, so the edit must fail while this object lives.
        test::WritesFailBeyond limit(before.size() + 10);
        EXPECT_FALSE(ApplyTagEdit(path, kTag, QStringLiteral("Some lyrics that need room")));
    }
    EXPECT_EQ(contents(path), before);

    // The file is made read-only, so the edit fails and the bytes stay as they were.
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_FALSE(ApplyTagEdit(path, kTag, QStringLiteral("x")));
    EXPECT_EQ(contents(path), before);
}

} // namespace
} // namespace sonolux
