/*
 * Drives SlxEditSession through load, deleteSearchText, normalise and saveTo on real files in a
 * fixture folder, and checks the bytes that end up on disk. The tests cover lines made relative to
 * the playlist's folder and Windows code-page bytes kept through a save. They also cover a failed
 * load that leaves the session's text and path as they were, and failed saves that leave the
 * target as it was. Those saves fail on a missing folder, a folder in the way, a read-only folder
 * and a write cut short.
 */
#include "slxedit/SlxEditSession.h"

#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/WriteFailure.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <cstring>

namespace sonolux::slxedit {
namespace {

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file never
// matches an expected empty content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(SlxeditSession, MakesLinesBelowThePlaylistsFolderRelative)
{
    test::FixtureFolder folder;
    // The music folder with its trailing slash is the search text the session is expected to
    // propose, since the playlist lives directly in it.
    const QString music = folder.path() + QStringLiteral("/home/u/music/");
    // The blank line and the line outside the music folder show that only matching prefixes are
    // removed; the expected bytes also show the blank line gone after delete and normalise.
    const QString playlist = folder.write(
        QStringLiteral("home/u/music/list.slx"),
        (music + QStringLiteral("a.mp3\r\n") + music + QStringLiteral("live/b.ogg\r\n") +
         QStringLiteral("\r\n") + folder.path() + QStringLiteral("/home/u/other/c.mp3\r\n") +
         music + QStringLiteral("d.mid\r\n"))
            .toUtf8());

    SlxEditSession session;
    ASSERT_TRUE(session.load(playlist)) << session.errorString().toStdString();
    EXPECT_EQ(session.searchText(), music);
    EXPECT_EQ(session.filePath(), playlist);

    session.deleteSearchText();
    EXPECT_EQ(session.workBuffer(), session.playlistText());
    session.normalise();
    const QString saved = folder.file(QStringLiteral("home/u/music/relative.slx"));
    ASSERT_TRUE(session.saveTo(saved)) << session.errorString().toStdString();
    EXPECT_EQ(readAll(saved), (QStringLiteral("a.mp3\r\nlive/b.ogg\r\n") + folder.path() +
                               QStringLiteral("/home/u/other/c.mp3\r\nd.mid\r\n"))
                                  .toUtf8());
    // A successful saveTo moves the session's file path to the new target.
    EXPECT_EQ(session.filePath(), saved);
}

TEST(SlxeditSession, WindowsPlaylistKeepsItsBytesThroughASave)
{
    // Written on Windows in its ANSI code page: é is byte E9, the no-break
    // space A0, and 0x81 a byte the code page leaves undefined.
    const QByteArray original("D:\\Musique\\\xE9t\xE9\xA0"
                              "1.mp3\r\n"
                              "D:\\Musique\\f\x81te.mp3\r\n"
                              "E:\\autre\\\x8Cuvre.mid\r\n");
    test::FixtureFolder folder;
    const QString path = folder.write(QStringLiteral("list.slx"), original);

    SlxEditSession session;
    ASSERT_TRUE(session.load(path));
    EXPECT_EQ(session.encoding(), PlaylistEncoding::Windows1252);

    // Normalising and saving without any deletion must give back the original bytes exactly,
    // undefined byte included.
    session.normalise();
    ASSERT_TRUE(session.saveTo(path));
    EXPECT_EQ(readAll(path), original);

    // The search text is lower case while the lines are mixed case, yet both D: lines lose their
    // prefix in the expected bytes, so the match ignores case; the E: line stays.
    session.setSearchText(QStringLiteral("d:\\musique\\"));
    session.deleteSearchText();
    session.normalise();
    ASSERT_TRUE(session.saveTo(path));
    EXPECT_EQ(readAll(path), QByteArray("\xE9t\xE9\xA0"
                                        "1.mp3\r\nf\x81te.mp3\r\n"
                                        "E:\\autre\\\x8Cuvre.mid\r\n"));
}

TEST(SlxeditSession, UnreadableFileChangesNothing)
{
    test::FixtureFolder folder;
    const QString good = folder.write(QStringLiteral("good.slx"), "/a/b.mp3\r\n");
    SlxEditSession session;
    ASSERT_TRUE(session.load(good));

    EXPECT_FALSE(session.load(folder.file(QStringLiteral("missing.slx"))));
    EXPECT_FALSE(session.errorString().isEmpty());
    EXPECT_FALSE(session.load(folder.path())); // a folder is not a playlist
    // Both failing loads must leave the previously loaded text and path in place.
    EXPECT_EQ(session.playlistText(), QStringLiteral("/a/b.mp3\r\n"));
    EXPECT_EQ(session.filePath(), good);
}

TEST(SlxeditSession, FailedSaveIsReportedAndLeavesTheFileAsItWas)
{
    test::FixtureFolder folder;
    SlxEditSession session;
    session.setPlaylistText(QStringLiteral("a.mp3\r\n"));

    EXPECT_FALSE(session.saveTo(folder.file(QStringLiteral("no/such/folder/list.slx"))));
    EXPECT_FALSE(session.errorString().isEmpty());

    // The name is taken by a folder: the rename at the end fails, the folder
    // and what it holds stay.
    const QString inside = folder.write(QStringLiteral("taken.slx/keep.mp3"), "x");
    EXPECT_FALSE(session.saveTo(folder.file(QStringLiteral("taken.slx"))));
    EXPECT_EQ(readAll(inside), QByteArray("x"));
}

TEST(SlxeditSession, SaveIntoAReadOnlyFolderLeavesTheFileAsItWas)
{
    test::FixtureFolder folder;
    SlxEditSession session;
    session.setPlaylistText(QStringLiteral("a.mp3\r\n"));

    // A folder that cannot be written to: the existing playlist stays intact.
    const QString path = folder.write(QStringLiteral("locked/list.slx"), "old.mp3\r\n");
    const QString locked = folder.file(QStringLiteral("locked"));
    // Only the owner's write bit is taken away, and it is given back before the checks so the
    // fixture folder can still be removed.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // A probe file tells whether this user is really kept out of the folder, which decides whether
    // a write failure must be forced.
    QFile probe(locked + QStringLiteral("/probe"));
    const bool writable = probe.open(QIODevice::WriteOnly);
    probe.remove();
    bool saved = false;
    if (writable) {
        // Root ignores folder permissions: fail the write as a full disk would.
        test::WritesFailBeyond full(2);
        saved = session.saveTo(path);
    } else {
        saved = session.saveTo(path);
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll(path), QByteArray("old.mp3\r\n"));
}

// A byte-order mark opens the file, not its first line: that line is made
// relative like the others, and the mark is written back.
TEST(SlxeditSession, AByteOrderMarkIsNotPartOfTheFirstLine)
{
    test::FixtureFolder folder;
    const QString music = folder.path() + QStringLiteral("/music/");
    const QString playlist = folder.write(
        QStringLiteral("music/list.slx"),
        "\xEF\xBB\xBF" +
            (music + QStringLiteral("été.mp3\r\n") + music + QStringLiteral("b.ogg\r\n")).toUtf8());
    SlxEditSession session;
    ASSERT_TRUE(session.load(playlist));
    // The loaded text starts with the music folder, so the mark is not held as part of the first
    // line and deleteSearchText can match it.
    EXPECT_TRUE(session.playlistText().startsWith(music));
    session.deleteSearchText();
    session.normalise();
    ASSERT_TRUE(session.saveTo(playlist));
    EXPECT_EQ(readAll(playlist), QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9.mp3\r\nb.ogg\r\n"));
}

// A write the disk cuts short says why, not "Unknown error".
TEST(SlxeditSession, AShortWriteReportsItsCause)
{
    test::FixtureFolder folder;
    const QString path = folder.write(QStringLiteral("list.slx"), "old.mp3\r\n");
    SlxEditSession session;
    session.setPlaylistText(
        QString(QStringLiteral("/some/long/folder/song.mp3\r\n")).repeated(400));
    bool saved = true;
    {
        test::WritesFailBeyond full(4096);
        saved = session.saveTo(path);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll(path), QByteArray("old.mp3\r\n"));
    // The message must be the system's own text for EFBIG, the error for a file grown past its
    // allowed size.
    EXPECT_EQ(session.errorString(), QString::fromLocal8Bit(std::strerror(EFBIG)))
        << session.errorString().toStdString();
}

} // namespace
} // namespace sonolux::slxedit
