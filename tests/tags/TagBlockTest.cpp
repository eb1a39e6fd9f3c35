/*
 * Tests the 128-byte tag block at the end of an audio file. ReadTagBlock finds the block and
 * returns its 125 bytes after the "TAG" marker, ParseTagRecord turns those bytes into fields and a
 * genre, BuildTagBlock encodes and pads a new block, and WriteTagBlock appends a block or
 * overwrites one in place. Each file is built in a FixtureFolder from AudioBody filler and RawTag
 * blocks. The write tests check the exact file contents after both success and refusal, including
 * read-only files, a full disk, and other tag blocks that must be kept.
 */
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
using test::RawTag;

QByteArray contents(const QString& path)
{
    QFile f(path);
    // An unopenable file reads as empty, so checking that a missing file was not created must use
    // QFile::exists rather than this helper.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TagRead, FieldsPaddingAndGenre)
{
    struct Case
    {
        const char* what;
        QByteArray tag;
        TagRecord expected;
    };
    // Exactly 30 characters, the full width of the title field, so no padding byte follows it.
    const QByteArray title30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    // The expected genre names follow the genre byte (0 Blues, 1 Classic Rock, 2 Country, 3 Dance,
    // 17 Rock, 32 Classical), and 126 and 255 get no name. A year that does not parse becomes 0,
    // spaces around fields are trimmed, and text bytes are decoded as Windows-1252.
    const Case cases[] = {
        {"space padded",
         RawTag("Title", "Artist", "Album", "1999", "Comment", 32),
         {"Title", "Artist", "Album", 1999, "Comment", "Classical", 32}},
        {"NUL padded reads the same",
         RawTag("Title", "Artist", "Album", "1999", "Comment", 32, true),
         {"Title", "Artist", "Album", 1999, "Comment", "Classical", 32}},
        {"full-width title",
         RawTag(title30, "A", "B", "2001", "C", 0),
         {QString::fromLatin1(title30), "A", "B", 2001, "C", "Blues", 0}},
        {"empty title keeps the other positions",
         RawTag("", "Artist", "Album", "1987", "C", 17),
         {"", "Artist", "Album", 1987, "C", "Rock", 17}},
        {"genre over 125 has no name",
         RawTag("T", "", "", "", "", 255),
         {"T", "", "", 0, "", "", 255}},
        {"genre 126", RawTag("T", "", "", "", "", 126), {"T", "", "", 0, "", "", 126}},
        {"year not a number",
         RawTag("T", "", "", "19x9", "", 1),
         {"T", "", "", 0, "", "Classic Rock", 1}},
        {"leading blanks trimmed",
         RawTag("  Padded  ", " A", "", " 42 ", "", 2),
         {"Padded", "A", "", 42, "", "Country", 2}},
        {"Windows-1252 text",
         RawTag("Caf\xE9 \x80", "", "", "", "", 3),
         {QStringLiteral(u"Café €"), "", "", 0, "", "Dance", 3}},
    };
    FixtureFolder dir;
    for (const Case& c : cases) {
        // The tag follows 500 bytes of filler, so it is the file's last 128 bytes, as a real tag
        // would be.
        const QString path = dir.write(QStringLiteral("t.mp3"), AudioBody(500) + c.tag);
        const QByteArray text = ReadTagBlock(path);
        ASSERT_EQ(text.size(), 125) << c.what;
        // NUL padding never reaches the caller in the first 124 bytes. Only the last byte, the
        // genre, may be zero, as in the genre-0 row.
        EXPECT_FALSE(text.left(124).contains('\0')) << c.what;
        EXPECT_EQ(ParseTagRecord(text), c.expected) << c.what;
    }
}

TEST(TagRead, NoTag)
{
    FixtureFolder dir;
    const QByteArray tag = RawTag("T", "A", "B", "2000", "C", 1);
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // A file of exactly 128 bytes is not read as tagged, even when it is a valid block, and
    // neither is a lower-case marker. None of these cases counts as an error.
    const Case cases[] = {
        {"exactly a tag block, 128 bytes", tag},
        {"127 bytes", tag.left(127)},
        {"empty", {}},
        {"no TAG marker", AudioBody(1000)},
        {"lower-case marker", AudioBody(100) + "tag" + tag.mid(3)},
    };
    for (const Case& c : cases) {
        // The flag starts true, so the check below proves ReadTagBlock clears it when no tag is
        // present.
        bool error = true;
        EXPECT_TRUE(ReadTagBlock(dir.write(QStringLiteral("n.mp3"), c.bytes), &error).isEmpty())
            << c.what;
        EXPECT_FALSE(error) << c.what;
    }
    bool error = false;
    EXPECT_TRUE(ReadTagBlock(dir.file(QStringLiteral("missing.mp3")), &error).isEmpty());
    EXPECT_TRUE(error);

    const TagRecord none = ParseTagRecord({});
    // Empty input parses to genre 0, whose name is "Blues", rather than to no genre.
    EXPECT_EQ(none, (TagRecord{"", "", "", 0, "", "Blues", 0}));
}

TEST(TagBuild, PadsWithSpacesCutsAndEncodes)
{
    // Field offsets in the block are: title at 3, artist at 33, album at 63, year at 93, comment
    // at 97 and genre at 127. Text is cut to width, so 40 x's become 30 and "19999" becomes
    // "1999". Characters with no single-byte form are written as '?', and empty fields become
    // spaces.
    const QByteArray block = BuildTagBlock(
        QStringLiteral(u"Été à Paris"), QString(QChar(u'x')).repeated(40), QStringLiteral(u"中文"),
        QStringLiteral("19999"), QString(), QStringLiteral("Classical"));
    ASSERT_EQ(block.size(), 128);
    EXPECT_EQ(block.left(3), QByteArray("TAG"));
    EXPECT_FALSE(block.left(127).contains('\0'));
    EXPECT_EQ(block.mid(3, 30), QByteArray("\xC9t\xE9 \xE0 Paris").leftJustified(30, ' '));
    EXPECT_EQ(block.mid(33, 30), QByteArray(30, 'x'));
    EXPECT_EQ(block.mid(63, 30), QByteArray("??").leftJustified(30, ' '));
    EXPECT_EQ(block.mid(93, 4), QByteArray("1999"));
    EXPECT_EQ(block.mid(97, 30), QByteArray(30, ' '));
    EXPECT_EQ(static_cast<unsigned char>(block.at(127)), 32);
    // A name outside the table writes genre 0.
    EXPECT_EQ(BuildTagBlock({}, {}, {}, {}, {}, QStringLiteral("classical")).back(), '\0');
}

TEST(TagWrite, AppendOverwriteAndFilesLeftAlone)
{
    FixtureFolder dir;
    const QByteArray block = BuildTagBlock(QStringLiteral("New"), QStringLiteral("Artist"), {},
                                           QStringLiteral("2024"), {}, QStringLiteral("Pop"));
    const QByteArray oldTag = RawTag("Old", "", "", "", "", 5);
    struct Case
    {
        const char* what;
        QByteArray before;
        qint64 bytesFromEnd;
        bool written;
        QByteArray after;
    };
    const QByteArray audio = AudioBody(300);
    // Distance 0 appends and 128 overwrites the last block. A file of 128 bytes or fewer is
    // refused in every row here, as is a distance past the start, and a refused write leaves the
    // bytes as they were.
    const Case cases[] = {
        {"append to an untagged file", audio, 0, true, audio + block},
        {"overwrite a tag", audio + oldTag, 128, true, audio + block},
        {"exactly 128 bytes, even a tag block", oldTag, 128, false, oldTag},
        {"128 bytes, append", oldTag, 0, false, oldTag},
        {"short file", audio.left(60), 0, false, audio.left(60)},
        {"empty file", {}, 0, false, {}},
        {"distance past the start", audio, 400, false, audio},
    };
    for (const Case& c : cases) {
        const QString path = dir.write(QStringLiteral("w.mp3"), c.before);
        EXPECT_EQ(WriteTagBlock(path, c.bytesFromEnd, block), c.written) << c.what;
        EXPECT_EQ(contents(path), c.after) << c.what;
    }
    EXPECT_FALSE(WriteTagBlock(dir.file(QStringLiteral("missing.mp3")), 0, block));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing.mp3"))));
    // A block that is not 128 bytes long is refused, even on a valid untagged file.
    EXPECT_FALSE(WriteTagBlock(dir.write(QStringLiteral("x.mp3"), audio), 0, block.left(100)));
}

TEST(TagWrite, ReadOnlyFileIsUntouched)
{
    FixtureFolder dir;
    const QByteArray before = AudioBody(400) + RawTag("Old", "", "", "", "", 5);
    const QString path = dir.write(QStringLiteral("ro.mp3"), before);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(
        WriteTagBlock(path, 128, BuildTagBlock(QStringLiteral("New"), {}, {}, {}, {}, {})));
    // Both the overwrite and the append must fail on a read-only file, and neither may change a
    // byte.
    EXPECT_FALSE(WriteTagBlock(path, 0, BuildTagBlock(QStringLiteral("New"), {}, {}, {}, {}, {})));
    EXPECT_EQ(contents(path), before);
}

// Tags written by other programs at the front (ID3v2), and blocks that sit
// before the ID3v1 tag (APE, Lyrics3), survive any number of tag writes.
TEST(TagWrite, OtherBlocksSurviveRepeatedWrites)
{
    FixtureFolder dir;
    const QByteArray front = test::Id3v2Header("Front title");
    const QByteArray audio = AudioBody(2000);
    const QByteArray ape = test::ApeTag("Title", "Ape title");
    const QByteArray lyrics = test::Lyrics3Block("Line one\r\nLine two");
    struct Case
    {
        const char* what;
        QByteArray kept;
        bool hasTag;
    };
    const Case cases[] = {
        {"ID3v2, tag", front + audio, true},
        {"ID3v2, no tag", front + audio, false},
        {"APE before the tag", front + audio + ape, true},
        {"APE, no tag yet", audio + ape, false},
        {"Lyrics3 before the tag", front + audio + lyrics, true},
        {"APE and Lyrics3", front + audio + ape + lyrics, true},
    };
    for (const Case& c : cases) {
        const QByteArray start = c.hasTag ? c.kept + RawTag("Old", "Old", "", "", "", 9) : c.kept;
        const QString path = dir.write(QStringLiteral("k.mp3"), start);
        for (const char* title : {"First", "Second"}) {
            const QByteArray block = BuildTagBlock(QString::fromLatin1(title), QStringLiteral("Me"),
                                                   QStringLiteral("LP"), QStringLiteral("2020"),
                                                   QStringLiteral("note"), QStringLiteral("Jazz"));
            // Choosing the distance is the caller's job: 128 when a tag is present, otherwise 0.
            // The second pass overwrites the block the first pass wrote.
            const qint64 distance = ReadTagBlock(path).isEmpty() ? 0 : 128;
            ASSERT_TRUE(WriteTagBlock(path, distance, block)) << c.what;
            const QByteArray now = contents(path);
            // The file grows by exactly one block, and every byte before it is unchanged. "Jazz"
            // is written as genre 8.
            EXPECT_EQ(now.size(), c.kept.size() + 128) << c.what;
            EXPECT_EQ(now.left(c.kept.size()), c.kept) << c.what;
            const TagRecord r = ParseTagRecord(ReadTagBlock(path));
            EXPECT_EQ(r,
                      (TagRecord{QString::fromLatin1(title), "Me", "LP", 2020, "note", "Jazz", 8}))
                << c.what;
        }
    }
}

TEST(TagWrite, FullDiskLeavesNoPartialTag)
{
    FixtureFolder dir;
    const QByteArray audio = AudioBody(4000);
    const QString path = dir.write(QStringLiteral("full.mp3"), audio);
    {
        // Room for a few bytes more, not for a whole tag.
        test::WritesFailBeyond limit(audio.size() + 50);
        // The append starts but cannot finish within the 50 spare bytes. The file must then be cut
        // back to the bare audio, with no partial tag left behind.
        EXPECT_FALSE(
            WriteTagBlock(path, 0, BuildTagBlock(QStringLiteral("T"), {}, {}, {}, {}, {})));
    }
    EXPECT_EQ(contents(path), audio);
}

} // namespace
} // namespace sonolux
