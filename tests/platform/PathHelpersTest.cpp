/*
 * Pins down the path helpers: how existence checks treat files, empty files and folders, how a
 * path splits into folder, name, last component and extension, trailing separators, accent
 * conversion, display shortening and volume lookup. Each test builds its inputs as literals or
 * inside a FixtureFolder, so no test depends on another.
 */
#include "platform/PathHelpers.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

TEST(PathHelpers, ExistenceTellsFilesFoldersAndEmptyFilesApart)
{
    // The folder and what is written into it belong to this test alone; file() only names a path
    // inside it, which is how missing stays absent.
    FixtureFolder folder;
    const QString full = folder.write(QStringLiteral("song.mp3"), "ID3");
    const QString empty = folder.write(QStringLiteral("empty.wav"), QByteArray());
    const QString missing = folder.file(QStringLiteral("missing.ogg"));

    EXPECT_TRUE(FileExists(full));
    // FileExists wants content: the zero-byte file and the folder both count as absent, while
    // PathExists below accepts all three.
    EXPECT_FALSE(FileExists(empty));
    EXPECT_FALSE(FileExists(folder.path()));
    EXPECT_FALSE(FileExists(missing));
    EXPECT_FALSE(FileExists(QString()));

    EXPECT_TRUE(PathExists(full));
    EXPECT_TRUE(PathExists(empty));
    EXPECT_TRUE(PathExists(folder.path()));
    EXPECT_FALSE(PathExists(missing));

    // A path that cannot be read counts as a folder: start-up sends it to the scan.
    EXPECT_TRUE(IsFolder(folder.path()));
    EXPECT_TRUE(IsFolder(missing));
    EXPECT_FALSE(IsFolder(full));
    EXPECT_FALSE(IsFolder(empty));
}

TEST(PathHelpers, PiecesOfAPath)
{
    // Each row gives a path and the four pieces expected from it; a folder keeps its trailing
    // separator, a bare name has no folder, and a path ending in a separator has no name, last
    // component or extension.
    const struct
    {
        QString path, folder, name, last, extension;
    } cases[] = {
        {QStringLiteral("/music/rock/song.MP3"), QStringLiteral("/music/rock/"),
         QStringLiteral("song.MP3"), QStringLiteral("song.MP3"), QStringLiteral("MP3")},
        {QStringLiteral("song"), QString(), QStringLiteral("song"), QStringLiteral("song"),
         QString()},
        {QStringLiteral("/music/v1.2/track"), QStringLiteral("/music/v1.2/"),
         QStringLiteral("track"), QStringLiteral("track"), QStringLiteral("2/track")},
        {QStringLiteral("/music/"), QStringLiteral("/music/"), QString(), QString(), QString()},
        {QStringLiteral("/"), QStringLiteral("/"), QString(), QString(), QString()},
        {QStringLiteral("a.tar.gz"), QString(), QStringLiteral("a.tar.gz"),
         QStringLiteral("a.tar.gz"), QStringLiteral("gz")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(FileNameOf(c.path), c.name);
        EXPECT_EQ(LastComponentOf(c.path), c.last);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
    }
    // Both helpers only touch a trailing slash, so a path that already has (or lacks) one comes
    // back as it was.
    EXPECT_EQ(AddBackslash(QStringLiteral("/music")), QStringLiteral("/music/"));
    EXPECT_EQ(AddBackslash(QStringLiteral("/music/")), QStringLiteral("/music/"));
    EXPECT_EQ(StripBackslash(QStringLiteral("/music/")), QStringLiteral("/music"));
    EXPECT_EQ(StripBackslash(QStringLiteral("/music")), QStringLiteral("/music"));
    EXPECT_EQ(ShortPathOf(QStringLiteral("/a b/c d.mp3")), QStringLiteral("/a b/c d.mp3"));
}

TEST(PathHelpers, OemAccentsBecomeTheirAnsiLetters)
{
    QString oem;
    // Each accented code becomes the letter at the same place in the expected string; 129 and the
    // plain 65 pass through unchanged.
    for (int code : {130, 131, 133, 135, 136, 138, 140, 150, 151, 129, 65})
        oem += QChar(static_cast<char16_t>(code));
    EXPECT_EQ(OemAccentsToAnsi(oem),
              QString::fromUtf8("éâàçêèîûù") + QChar(129) + QLatin1Char('A'));
}

TEST(PathHelpers, LongPathsAreShortenedAroundTheirLastComponent)
{
    const QString path =
        QStringLiteral("/home/user/music/a very long folder name/another one/song.mp3");
    // A path within the limit comes back untouched; at 30 characters the start and the file name
    // stay and the middle becomes an ellipsis.
    EXPECT_EQ(ShortenPathForDisplay(path, 200), path);
    const QString shortened = ShortenPathForDisplay(path, 30);
    EXPECT_TRUE(shortened.startsWith(QStringLiteral("/home")));
    EXPECT_TRUE(shortened.endsWith(QStringLiteral(".../song.mp3")));
    EXPECT_LE(shortened.size(), 30);
}

TEST(PathHelpers, TheRootIsAVolume)
{
    EXPECT_EQ(DriveOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_NE(DriveTypeOf(QStringLiteral("/")), DriveType::NoRoot);
    // A path that does not exist reports NoRoot, while the root itself is a real volume.
    EXPECT_EQ(DriveTypeOf(QStringLiteral("/no/such/mount/")), DriveType::NoRoot);
}

} // namespace
