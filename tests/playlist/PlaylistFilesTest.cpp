// Reading and writing SLX and M3U files: line forms, encodings, line ends,
// hostile content, and the bytes written.
#include "core/RecentPlaylists.h"
#include "platform/TextCodec.h"
#include "playlist/BackgroundStat.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistLine.h"
#include "playlist/PlaylistReader.h"
#include "playlist/PlaylistWriter.h"
#include "playlist/SequentialStat.h"
#include "tests/support/fixtures/PlaylistFixture.h"
#include "tests/support/fixtures/WriteFailure.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <unistd.h>

namespace sonolux {
namespace {

using test::PlaylistFixture;
using test::ReadBytes;

TEST(PlaylistLineForms, EachFormResolvesAgainstThePlaylistFolder)
{
    const QString folder = QStringLiteral("/music/lists/");
    const struct
    {
        const char* line;
        ResolvedLine::Kind kind;
        const char* candidate;
    } cases[] = {
        {"/srv/a.mp3", ResolvedLine::Absolute, "/srv/a.mp3"},
        {"d:\\music\\a.mp3", ResolvedLine::Drive, ""},
        {"C:a.mp3", ResolvedLine::Drive, ""},
        {"\\rock\\a.mp3", ResolvedLine::FolderRooted, "/music/lists/rock/a.mp3"},
        {"rock\\a.mp3", ResolvedLine::Relative, "/music/lists/rock/a.mp3"},
        {"rock/a.mp3", ResolvedLine::Relative, "/music/lists/rock/a.mp3"},
        {"a.mp3", ResolvedLine::Relative, "/music/lists/a.mp3"},
        {"..\\b.mp3", ResolvedLine::Relative, "/music/b.mp3"},
        {"#EXTM3U", ResolvedLine::Relative, "/music/lists/#EXTM3U"},
    };
    for (const auto& c : cases) {
        // A drive line gives no candidate. A line starting with a backslash is rooted at the
        // playlist folder, not at "/". "..\\b.mp3" climbs out: "/music/lists/" plus "../b.mp3"
        // gives "/music/b.mp3". This resolver treats "#EXTM3U" as an ordinary relative name.
        const ResolvedLine r = ResolvePlaylistLine(QString::fromLatin1(c.line), folder);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ(r.candidate, QString::fromLatin1(c.candidate)) << c.line;
    }

    // Other players' lists may also hold URLs.
    const struct
    {
        const char* line;
        ResolvedLine::Kind kind;
        const char* candidate;
    } foreign[] = {
        {"file:///srv/My%20Song.mp3", ResolvedLine::Absolute, "/srv/My Song.mp3"},
        {"FILE:/srv/a.mp3", ResolvedLine::Absolute, "/srv/a.mp3"},
        {"file:///srv/raw name.mp3", ResolvedLine::Absolute, "/srv/raw name.mp3"},
        {"file://server/share/a.mp3", ResolvedLine::Elsewhere, ""},
        {"http://radio.example/live", ResolvedLine::Elsewhere, ""},
        {"rtsp+tcp://x/y", ResolvedLine::Elsewhere, ""},
        {"Artist: Title.mp3", ResolvedLine::Relative, "/music/lists/Artist: Title.mp3"},
        {"file: notes.mp3", ResolvedLine::Relative, "/music/lists/file: notes.mp3"},
        {"d:\\music\\a.mp3", ResolvedLine::Drive, ""},
        {"/srv/a.mp3", ResolvedLine::Absolute, "/srv/a.mp3"},
        {"rock\\a.mp3", ResolvedLine::Relative, "/music/lists/rock/a.mp3"},
    };
    for (const auto& c : foreign) {
        // The foreign resolver also takes URLs. A file URL naming a local path becomes Absolute
        // with %20 decoded, a raw space is kept, and the scheme matches in any case. A file URL
        // with a host, and any other scheme, is Elsewhere with no candidate. A word with a colon
        // but no slashes after it stays a relative name.
        const ResolvedLine r = ResolveForeignPlaylistLine(QString::fromLatin1(c.line), folder);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ(r.candidate, QString::fromLatin1(c.candidate)) << c.line;
    }
}

TEST(PlaylistLineForms, LinesAreUtf8ElseWindows1252)
{
    // Valid UTF-8 is taken as it is; a line that is not valid UTF-8 is read byte by byte as
    // Windows-1252, as the next two checks show.
    EXPECT_EQ(DecodePlaylistLine("caf\xc3\xa9.mp3"), QStringLiteral(u"café.mp3"));
    EXPECT_EQ(DecodePlaylistLine("caf\xe9.mp3"), QStringLiteral(u"café.mp3"));
    EXPECT_EQ(DecodePlaylistLine("\x80uro.mp3"), QStringLiteral(u"€uro.mp3"));
}

class PlaylistFileTest : public ::testing::Test
{
protected:
    QStringList names() const
    {
        QStringList out;
        // Playlist positions run from 1 to count(), not from 0.
        for (int p = 1; p <= list.count(); ++p)
            out << list.name(p);
        return out;
    }
    // Reads and checks that reading left the file exactly as it was.
    ReadOutcome read(const QString& path)
    {
        // Takes a snapshot of the bytes and the modification time, so the checks below show that
        // reading never writes to or touches the playlist file.
        const QByteArray before = ReadBytes(path);
        const QDateTime stamp = QFileInfo(path).lastModified();
        const ReadOutcome outcome = ReadPlaylistLines(path, list);
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(QFileInfo(path).lastModified(), stamp);
        return outcome;
    }

    // Makes media files and playlists under a temporary folder; playlist() writes the given lines
    // and write() writes raw bytes.
    PlaylistFixture files;
    Playlist list;
};

TEST_F(PlaylistFileTest, EveryLineFormFindsItsFile)
{
    const QString absolute = files.media(QStringLiteral("elsewhere/abs.mp3"));
    files.media(QStringLiteral("lists/rel.mp3"));
    files.media(QStringLiteral("lists/sub/rooted.ogg"));
    files.media(QStringLiteral("lists/sub/below.wav"));
    files.media(QStringLiteral("up.mid"));
    const QString pl = files.playlist(
        QStringLiteral("lists/mix.slx"),
        {absolute.toUtf8(), "rel.mp3", "\\sub\\rooted.ogg", "sub\\below.wav", "..\\up.mid"});
    const ReadOutcome outcome = read(pl);
    EXPECT_TRUE(outcome.opened);
    // lines counts the lines read, added counts the entries made, and missing says whether any
    // line failed to name a file.
    EXPECT_EQ(outcome.lines, 5);
    EXPECT_EQ(outcome.added, 5);
    EXPECT_FALSE(outcome.missing);
    EXPECT_EQ(names(), QStringList({"abs.mp3", "rel.mp3", "rooted.ogg", "below.wav", "up.mid"}));
    // The folder-rooted line becomes a real path below the playlist's folder, with its backslashes
    // turned into slashes.
    EXPECT_EQ(list.fullPath(3), files.path() + QStringLiteral("/lists/sub/rooted.ogg"));
}

TEST_F(PlaylistFileTest, MissingFilesAreReportedExceptFolderRootedOnes)
{
    files.media(QStringLiteral("ok.mp3"));
    const struct
    {
        QByteArray missingLine;
        bool reported;
    } cases[] = {
        {"gone.mp3", true},
        {"d:\\music\\gone.mp3", true},
        {"/nowhere/gone.mp3", true},
        {"\\sub\\gone.mp3", false},
        {"", true}, // a blank line names the playlist's folder, no file
        {"empty.mp3", true},
    };
    // Created empty before the loop; its case expects it to be reported and never added, like a
    // file that does not exist.
    files.media(QStringLiteral("empty.mp3"), 0);
    for (const auto& c : cases) {
        // A fresh playlist for each case, while case.slx is rewritten each time. Each list has two
        // good lines around the bad one, so a count of 2 shows the bad line was never added, even
        // when it goes unreported.
        Playlist fresh;
        const QString pl =
            files.playlist(QStringLiteral("case.slx"), {"ok.mp3", c.missingLine, "ok.mp3"});
        const ReadOutcome outcome = ReadPlaylistLines(pl, fresh);
        EXPECT_EQ(outcome.missing, c.reported) << c.missingLine.constData();
        EXPECT_EQ(fresh.count(), 2) << c.missingLine.constData();
    }
}

TEST_F(PlaylistFileTest, LinesEndAtCrLfCrLfOrLfAndTheLastMayHaveNone)
{
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        files.media(QString::fromLatin1(name));
    const struct
    {
        QByteArray bytes;
        int lines;
    } cases[] = {
        {"a.mp3\r\nb.mp3\r\nc.mp3\r\n", 3},
        {"a.mp3\rb.mp3\rc.mp3", 3},
        {"a.mp3\nb.mp3\nc.mp3\n", 3},
        {"a.mp3\r\nb.mp3\nc.mp3\r", 3},
    };
    // The cases cover CR LF, lone CR, LF and a mix of them. A CR at the very end closes the last
    // line and does not start an empty fourth one.
    for (const auto& c : cases) {
        Playlist fresh;
        const QString pl = files.write(QStringLiteral("ends.slx"), c.bytes);
        const ReadOutcome outcome = ReadPlaylistLines(pl, fresh);
        // Percent-encoding makes the CR and LF bytes visible in failure messages.
        EXPECT_EQ(outcome.lines, c.lines) << c.bytes.toPercentEncoding().constData();
        EXPECT_FALSE(outcome.missing) << c.bytes.toPercentEncoding().constData();
        EXPECT_EQ(fresh.count(), 3);
    }
}

TEST_F(PlaylistFileTest, AWindowsMadePlaylistAddsWhatItCanResolve)
{
    files.media(QStringLiteral(u"Musique/Été/café.mp3"));
    files.media(QStringLiteral("Musique/Rock/Song.MP3"));
    // Written on Windows: drive letters, backslashes, CR LF, Windows-1252 names.
    const QByteArray bytes = "c:\\Documents\\Musique\\Rock\\Song.MP3\r\n"
                             "Musique\\Rock\\Song.MP3\r\n"
                             "Musique\\\xc9t\xe9\\caf\xe9.mp3\r\n"
                             "\\Musique\\Rock\\Song.MP3\r\n"
                             "Musique\\rock\\song.mp3\r\n";
    // Three lines resolve: the relative one, the Windows-1252 one and the folder-rooted one. The
    // drive line cannot resolve, and the last line differs from the real file only in case, so it
    // is not found.
    const QString pl = files.write(QStringLiteral("windows.slx"), bytes);
    const ReadOutcome outcome = read(pl);
    EXPECT_EQ(outcome.added, 3);
    EXPECT_TRUE(outcome.missing) << "the drive letter line and the wrong-case line";
    EXPECT_EQ(names(), QStringList({"Song.MP3", QStringLiteral(u"café.mp3"), "Song.MP3"}));
}

// Lists as other players write them: extended M3U with information and
// option lines, byte order marks, file: URLs, streams, and PLS files.
TEST_F(PlaylistFileTest, OtherPlayersListsOpenWithoutReportingTheirCommentsAsFiles)
{
    files.media(QStringLiteral("one.mp3"));
    files.media(QStringLiteral("two.mp3"));
    files.media(QStringLiteral(u"Été/café.mp3"));
    files.media(QStringLiteral("My Song.mp3"));
    files.media(QStringLiteral("Artist: Title.mp3"));
    const QByteArray three = files.media(QStringLiteral("abs/three.mp3")).toUtf8();
    // toEncoded percent-encodes the space in "My Song.mp3", so the reader has to decode it to find
    // the file.
    const QByteArray threeUrl = QUrl::fromLocalFile(QString::fromUtf8(three)).toEncoded();
    const QByteArray songUrl =
        QUrl::fromLocalFile(files.file(QStringLiteral("My Song.mp3"))).toEncoded();
    // In M3U, '#' lines and blank or whitespace-only lines are skipped without being reported. An
    // "#EXTM3U" first line makes even an .slx read as M3U. A plain .slx takes "#one.mp3" as a file
    // name, which is missing. PLS entries follow their numbers, not their order in the file. Keys
    // match in any case, spaces may surround '=', and only the [playlist] section counts. There,
    // the first File1 wins, and File0, Filex, File, an empty File4 and an overlong number are
    // ignored without being reported.
    const struct
    {
        const char* what;
        const char* name;
        QByteArray bytes;
        QStringList names;
        bool missing;
    } cases[] = {
        {"extended M3U",
         "ext.m3u",
         "#EXTM3U\n#EXTINF:123,Artist - One\none.mp3\n\n#EXTINF:99,Two\n" + three + "\n",
         {"one.mp3", "three.mp3"},
         false},
        {"M3U8 with a byte order mark and CR LF",
         "bom.m3u8",
         "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:1,\xC3\x89t\xC3\xA9\r\n\xC3\x89t\xC3\xA9/"
         "caf\xC3\xA9.mp3\r\n",
         {QStringLiteral(u"café.mp3")},
         false},
        {"file: URLs and player options",
         "vlc.m3u",
         "#EXTM3U\n#EXTINF:-1,Song\n#EXTVLCOPT:start-time=3\n" + songUrl + "\n  \n" + threeUrl +
             "\n",
         {"My Song.mp3", "three.mp3"},
         false},
        {"a plain M3U names files with colons",
         "plain.m3u",
         "Artist: Title.mp3\r\n",
         {"Artist: Title.mp3"},
         false},
        {"a stream cannot be opened",
         "stream.m3u",
         "one.mp3\nhttp://radio.example/live\n",
         {"one.mp3"},
         true},
        {"a line written on Windows",
         "windows.m3u",
         "#EXTM3U\nd:\\music\\one.mp3\none.mp3\n",
         {"one.mp3"},
         true},
        {"an extended M3U under another name",
         "ext.slx",
         "#EXTM3U\n#EXTINF:1,One\none.mp3\n",
         {"one.mp3"},
         false},
        {"an SLX has no comments", "notes.slx", "one.mp3\r\n#one.mp3\r\n", {"one.mp3"}, true},
        {"PLS, entries by number",
         "list.pls",
         "[playlist]\r\nNumberOfEntries=3\r\nFile2=two.mp3\r\nTitle2=Two\r\nFile1=one.mp3\r\n"
         "file3 = " +
             threeUrl + "\r\nLength1=-1\r\nVersion=2\r\n",
         {"one.mp3", "two.mp3", "three.mp3"},
         false},
        {"PLS with a stream",
         "radio.PLS",
         "[Playlist]\nFile1=http://radio.example/live\nFile2=one.mp3\n",
         {"one.mp3"},
         true},
        {"PLS: other sections, numbers given twice, keys that are no entries",
         "odd.pls",
         "[other]\nFile1=two.mp3\n[playlist]\nFile1=one.mp3\nFile1=two.mp3\nFile0=two.mp3\n"
         "Filex=two.mp3\nFile=two.mp3\nFile4=\nFile1234567890=two.mp3\n",
         {"one.mp3"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's list is shared by all cases, so it is emptied before each one.
        list.clear();
        const QString pl = files.write(QString::fromLatin1(c.name), c.bytes);
        const ReadOutcome outcome = read(pl);
        EXPECT_TRUE(outcome.opened);
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(outcome.missing, c.missing);
    }
}

TEST_F(PlaylistFileTest, OpeningAppendsToTheEntriesAlreadyThere)
{
    files.media(QStringLiteral("one.mp3"));
    const QString pl = files.playlist(QStringLiteral("one.slx"), {"one.mp3"});
    // Reading does not clear the list: the same file read twice gives its entry twice.
    read(pl);
    read(pl);
    EXPECT_EQ(names(), QStringList({"one.mp3", "one.mp3"}));
}

TEST_F(PlaylistFileTest, HostileContentNeitherCrashesNorAddsWrongFiles)
{
    files.media(QStringLiteral("real.mp3"));
    // A NUL byte must not cut the line short onto an existing file.
    const QByteArray nul = QByteArray("real.mp3\0junk", 13);
    const QByteArray huge(10 * 1024 * 1024, 'x');
    QByteArray picture = "\x89PNG\r\n\x1a\n";
    // A fixed seed gives the same random bytes on every run.
    QRandomGenerator random(7);
    for (int i = 0; i < 300000; ++i)
        picture += static_cast<char>(random.bounded(256));
    const struct
    {
        const char* what;
        QByteArray bytes;
        int added;
    } cases[] = {
        {"NUL inside a line", nul + "\r\nreal.mp3\r\n", 1},
        {"a 10 MB line", huge + "\r\nreal.mp3\r\n", 1},
        {"a 10 MB last line without end", "real.mp3\r\n" + huge, 1},
        {"only NUL bytes", QByteArray(5000, '\0'), 0},
        {"a picture renamed .slx", picture, 0},
    };
    for (const auto& c : cases) {
        list.clear();
        const QString pl = files.write(QStringLiteral("hostile.slx"), c.bytes);
        const ReadOutcome outcome = read(pl);
        // Every case reports something missing, even those that add nothing. Only the clean
        // "real.mp3" line may be added; a line cut short at a NUL or a 10 MB name must not be.
        EXPECT_TRUE(outcome.missing) << c.what;
        EXPECT_EQ(list.count(), c.added) << c.what;
        for (int p = 1; p <= list.count(); ++p)
            EXPECT_EQ(list.name(p), QStringLiteral("real.mp3")) << c.what;
    }
}

// Absolute plain-ASCII lines take a shorter way than the others: a NUL byte
// or a letter beyond ASCII anywhere in them, whichever place it takes
// among the bytes checked together, sends them the long way.
TEST_F(PlaylistFileTest, AbsoluteLinesWithNulOrLettersBeyondAsciiAreReadAsTheOthers)
{
    const QByteArray real = files.media(QStringLiteral("real.mp3")).toUtf8();
    const QByteArray cafe = files.media(QStringLiteral(u"Été/café.mp3")).toUtf8();
    // Each extra leading slash shifts every later byte by one. Nine shifts move the NUL and the
    // trailing non-ASCII byte through nine successive places among the bytes checked together.
    for (int shift = 0; shift < 9; ++shift) {
        // Extra leading slashes name the same file and move every byte along.
        const QByteArray slashes(shift, '/');
        list.clear();
        const QString pl =
            files.write(QStringLiteral("absolute.slx"),
                        slashes + real + QByteArray("\0junk", 5) + "\r\n" + slashes + real +
                            "\r\n" + slashes + cafe + "\r\n" + slashes + real + "\xff\r\n");
        const ReadOutcome outcome = read(pl);
        EXPECT_TRUE(outcome.missing) << shift;
        ASSERT_EQ(list.count(), 2) << shift;
        EXPECT_EQ(list.name(1), QStringLiteral("real.mp3")) << shift;
        EXPECT_EQ(list.name(2), QStringLiteral(u"café.mp3")) << shift;
    }
}

// Runs of files in one folder are looked up relative to that folder; every
// answer must still be the one a plain stat() of the full path gives.
TEST_F(PlaylistFileTest, StatsInRunsOfOneFolderAnswerAsSingleStatsDo)
{
    const QString root = files.path();
    files.media(QStringLiteral("a/one.mp3"), 10);
    files.media(QStringLiteral("a/two.mp3"), 20);
    files.media(QStringLiteral("a/three.mp3"), 30);
    files.media(QStringLiteral("a/empty.mp3"), 0);
    files.media(QStringLiteral("a/sub/inner.mp3"), 40);
    files.media(QStringLiteral("b/one.mp3"), 50);
    files.media(QStringLiteral(u"é/one.mp3"), 60);
    // "link" points at folder a, "alias.mp3" points at one.mp3 next to it, and "dead.mp3" points
    // at nothing.
    ASSERT_EQ(::symlink(QFile::encodeName(root + QStringLiteral("/a")).constData(),
                        QFile::encodeName(root + QStringLiteral("/link")).constData()),
              0);
    ASSERT_EQ(::symlink("one.mp3", QFile::encodeName(root + QStringLiteral("/a/alias.mp3"))), 0);
    ASSERT_EQ(::symlink("nowhere.mp3", QFile::encodeName(root + QStringLiteral("/a/dead.mp3"))), 0);
    // Runs of paths in one folder, broken by a missing file, a folder, symlinks, a path through a
    // file, a return to a folder already left, a missing folder, a folder reached by a symlink,
    // "..", a non-ASCII folder, a trailing slash and the root.
    const QStringList sequence = {
        "a/one.mp3",
        "a/two.mp3",
        "a/missing.mp3",
        "a/three.mp3",
        "a/empty.mp3",
        "a/sub",
        "a/alias.mp3",
        "a/dead.mp3",
        "a/one.mp3/x.mp3",
        "a/sub/inner.mp3",
        "a/one.mp3",
        "b/one.mp3",
        "b/one.mp3",
        "gone/x.mp3",
        "gone/y.mp3",
        "link/two.mp3",
        "link/three.mp3",
        "a/../b/one.mp3",
        "a/../b/one.mp3",
        QStringLiteral(u"é/one.mp3"),
        QStringLiteral(u"é/one.mp3"),
        "a/",
        "a/",
        "",
    };
    SequentialStat runs;
    for (const QString& relative : sequence) {
        // The empty entry stands for the root itself.
        const QString path = relative.isEmpty() ? QStringLiteral("/") : root + '/' + relative;
        const FileFacts expected = StatFile(path);
        // The same SequentialStat answers the whole sequence, so any state it keeps from one run
        // is tested against the next path.
        const FileFacts got = runs.stat(path);
        EXPECT_EQ(got.found, expected.found) << qPrintable(relative);
        EXPECT_EQ(got.isFolder, expected.isFolder) << qPrintable(relative);
        EXPECT_EQ(got.size, expected.size) << qPrintable(relative);
        EXPECT_EQ(got.modified, expected.modified) << qPrintable(relative);
        EXPECT_EQ(got.fileExists(), expected.fileExists()) << qPrintable(relative);
    }
    // A path holding a NUL names no file, even where its first part does.
    const QString cut = root + QStringLiteral("/a/one.mp3") + QChar(0) + QStringLiteral("x");
    EXPECT_FALSE(runs.stat(cut).found);
}

// The worker answers each path as a stat() of it would, batch by batch in
// the order they went out, whatever their sizes.
TEST_F(PlaylistFileTest, BatchesStattedOnTheWorkerComeBackInOrderWithSingleStatAnswers)
{
    files.media(QStringLiteral("a/one.mp3"), 10);
    files.media(QStringLiteral("a/empty.mp3"), 0);
    files.media(QStringLiteral("b/two.mp3"), 20);
    const QStringList targets = {"a/one.mp3", "a/empty.mp3", "a/gone.mp3", "b/two.mp3", "a", "c/x"};
    QList<QByteArray> paths;
    for (int i = 0; i < 700; ++i)
        paths << QFile::encodeName(files.path() + '/' + targets[(i * 7 + i / 50) % targets.size()]);
    BackgroundStat stats;
    qsizetype sent = 0;
    qsizetype checked = 0;
    // The sizes add up to 700, exactly the number of paths, so the last batch takes the rest.
    for (const qsizetype size : {1, 5, 64, 3, 200, 1, 426}) {
        auto batch = std::make_unique<StatBatch>();
        for (qsizetype k = 0; k < size && sent < paths.size(); ++k, ++sent)
            batch->add(paths[sent].constData(), std::size_t(paths[sent].size()));
        stats.submit(std::move(batch));
        // Sometimes taken at once, sometimes left out while more go.
        while (std::unique_ptr<StatBatch> done = stats.take(size % 2 == 1)) {
            for (std::size_t i = 0; i < done->size(); ++i, ++checked) {
                ASSERT_EQ(QByteArray(done->path(i)), paths[checked]);
                const FileFacts expected = StatFile(QFile::decodeName(paths[checked]));
                EXPECT_EQ(done->facts[i].found, expected.found) << checked;
                EXPECT_EQ(done->facts[i].isFolder, expected.isFolder) << checked;
                EXPECT_EQ(done->facts[i].size, expected.size) << checked;
                EXPECT_EQ(done->facts[i].modified, expected.modified) << checked;
            }
        }
    }
    // Whatever is still out is taken with true and only counted.
    while (std::unique_ptr<StatBatch> done = stats.take(true))
        checked += qsizetype(done->size());
    // All 700 paths came back, nothing is outstanding, and one more take(true) gives nothing.
    EXPECT_EQ(checked, paths.size());
    EXPECT_EQ(stats.outstanding(), 0u);
    EXPECT_EQ(stats.take(true), nullptr);
    // Left with a batch out, it stops and lets go of it.
    auto last = std::make_unique<StatBatch>();
    last->add(paths[0].constData(), std::size_t(paths[0].size()));
    // This batch is never taken; stats goes out of scope at the end of the test with it still
    // submitted.
    stats.submit(std::move(last));
}

// A long list goes to the worker in many batches; the entries, their order
// and the missing files must come out as from a line-by-line reading.
TEST_F(PlaylistFileTest, ALongListKeepsItsOrderAcrossBatches)
{
    files.media(QStringLiteral("m/a.mp3"), 10);
    files.media(QStringLiteral("m/b.ogg"), 2000);
    files.media(QStringLiteral(u"m/é.wav"), 30);
    files.media(QStringLiteral("m/sub/c.mid"), 40);
    const QByteArray folder = QFile::encodeName(files.path() + QStringLiteral("/m/"));
    // Absolute, relative, folder-rooted, with letters beyond ASCII, and missing.
    const QList<QByteArray> forms = {
        folder + "a.mp3",    "b.ogg",           "\\sub\\c.mid",   "\xc3\xa9.wav",
        folder + "nope.mp3", "\\sub\\nope.mid", folder + "b.ogg", "sub/c.mid"};
    QList<QByteArray> lines;
    QStringList expected;
    // An empty entry marks forms 4 and 5, which name missing files and add nothing.
    const QStringList added = {"a.mp3",   "b.ogg",   "c.mid", QStringLiteral(u"é.wav"),
                               QString(), QString(), "b.ogg", "c.mid"};
    for (int i = 0; i < 9000; ++i) {
        // A run that only misses, so that some batches add nothing.
        const int form = i >= 3000 && i < 3300 ? 5 : (i * 5 + i / 13) % forms.size();
        lines << forms[form];
        if (!added[form].isEmpty())
            expected << added[form];
    }
    // 9000 lines are far more than one batch, so order and missing reports must hold across batch
    // boundaries.
    const ReadOutcome outcome = read(files.playlist(QStringLiteral("m/long.slx"), lines));
    EXPECT_EQ(outcome.lines, 9000);
    EXPECT_EQ(outcome.added, expected.size());
    EXPECT_TRUE(outcome.missing);
    EXPECT_EQ(names(), expected);
}

// Absolute lines in plain ASCII take the quick way through the reader; they
// must add the same entries as the same files named otherwise.
TEST_F(PlaylistFileTest, AbsoluteLinesAddWhatRelativeLinesAdd)
{
    files.media(QStringLiteral("m/a/one.mp3"), 11);
    files.media(QStringLiteral("m/a/two.OGG"), 22);
    files.media(QStringLiteral("m/a/empty.mp3"), 0);
    files.media(QStringLiteral("m/b/three.wav"), 33);
    files.media(QStringLiteral(u"m/b/été.mp3"), 44);
    // A file whose name holds a real backslash, which a relative line could not name because there
    // a backslash separates folders.
    files.media(QStringLiteral("m/b/back\\slash.mp3"), 55);
    const QList<QByteArray> relative = {"a/one.mp3",     "a/two.OGG",   "a/empty.mp3",
                                        "a/missing.mp3", "b/three.wav", "b/\xc3\xa9t\xc3\xa9.mp3",
                                        "a/one.mp3"};
    QList<QByteArray> absolute;
    const QByteArray folder = QFile::encodeName(files.path() + QStringLiteral("/m/"));
    for (const QByteArray& line : relative)
        absolute << folder + line;
    absolute << folder + "b/back\\slash.mp3";
    const QString relativeList = files.playlist(QStringLiteral("m/relative.slx"), relative);
    // The relative list lives in m/ and the absolute list in the fixture root, so both name the
    // same files.
    const QString absoluteList = files.playlist(QStringLiteral("absolute.slx"), absolute);

    Playlist fromRelative;
    // Read directly, since only the absolute reading goes through read() and its check that the
    // file is unchanged.
    const ReadOutcome relativeOutcome = ReadPlaylistLines(relativeList, fromRelative);
    const ReadOutcome absoluteOutcome = read(absoluteList);
    EXPECT_TRUE(relativeOutcome.missing);
    EXPECT_TRUE(absoluteOutcome.missing);
    // The absolute list has one extra line, the backslash name, and it comes last.
    ASSERT_EQ(list.count(), fromRelative.count() + 1);
    for (int p = 1; p <= fromRelative.count(); ++p) {
        const PlaylistItem* a = list.itemAt(p);
        const PlaylistItem* r = fromRelative.itemAt(p);
        // Every entry must match field by field, down to the text in the type column.
        EXPECT_EQ(a->fullPath(), r->fullPath());
        EXPECT_EQ(QString(a->name), QString(r->name));
        EXPECT_EQ(QString(a->folder), QString(r->folder));
        EXPECT_EQ(a->size, r->size);
        EXPECT_EQ(a->modified, r->modified);
        EXPECT_EQ(list.model()->columnText(p - 1, PlaylistModel::TypeColumn),
                  fromRelative.model()->columnText(p - 1, PlaylistModel::TypeColumn));
    }
    EXPECT_EQ(list.name(1), QStringLiteral("one.mp3"));
    EXPECT_EQ(list.name(4), QStringLiteral(u"été.mp3"));
    // In an absolute line a backslash is part of the name.
    EXPECT_EQ(list.name(list.count()), QStringLiteral("back\\slash.mp3"));
    EXPECT_EQ(list.itemAt(list.count())->size, 55);
}

TEST_F(PlaylistFileTest, AnUnreadableFileIsNotOpened)
{
    // The file was never created, so nothing is opened and the list stays empty.
    const ReadOutcome outcome = ReadPlaylistLines(files.file(QStringLiteral("none.slx")), list);
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(PlaylistFileTest, SlxWritesEveryFullPathWithCrLfAfterEachLine)
{
    const QString a = files.media(QStringLiteral("Capital Folder/Mixed Case.mp3"));
    const QString b = files.media(QStringLiteral(u"Été/b.wav"));
    list.AddPlaylistItem(a);
    list.AddPlaylistItem(b);
    const QString out = files.file(QStringLiteral("saved.slx"));
    EXPECT_TRUE(WriteSlxFile(out, list));
    // Each full path is written in UTF-8 with its case kept and CR LF after every line, the last
    // one included.
    EXPECT_EQ(ReadBytes(out), a.toUtf8() + "\r\n" + b.toUtf8() + "\r\n");
    // Saving puts the file first in the recent playlists.
    EXPECT_EQ(RecentPlaylists::load().value(0), out);

    // And it reads back to the same list.
    Playlist back;
    EXPECT_FALSE(ReadPlaylistLines(out, back).missing);
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.fullPath(1), a);
    EXPECT_EQ(back.fullPath(2), b);
}

TEST_F(PlaylistFileTest, AnEmptyPlaylistIsSavedAsAZeroByteFile)
{
    const QString out = files.write(QStringLiteral("was-full.slx"), "old content\r\n");
    // Saving an empty list succeeds and truncates the old file to zero bytes rather than leaving
    // it in place.
    EXPECT_TRUE(WriteSlxFile(out, list));
    EXPECT_TRUE(QFileInfo::exists(out));
    EXPECT_EQ(QFileInfo(out).size(), 0);
}

// An M3U holds any file: a list of songs, sounds and MIDI files saved as M3U
// opens again with every entry.
TEST_F(PlaylistFileTest, M3uWritesEveryEntryAndReadsBackTheSameList)
{
    QByteArray expected;
    // Unusual extensions, a folder name with a dot and files with no extension must all be written
    // out and read back.
    for (const char* name : {"song.mp3", "SONG.MP2", "sound.wav", "tune.mid", "odd.mp3x",
                             "my.music/song.mp3", "my.music/noext", "x.mp3s/noext"}) {
        const QString path = files.media(QString::fromLatin1(name));
        list.AddPlaylistItem(path);
        expected += path.toUtf8() + "\r\n";
    }
    const QString out = files.file(QStringLiteral("saved.m3u"));
    EXPECT_TRUE(WriteM3uFile(out, list));
    EXPECT_EQ(ReadBytes(out), expected);
    Playlist again;
    const ReadOutcome outcome = ReadPlaylistLines(out, again);
    EXPECT_FALSE(outcome.missing);
    ASSERT_EQ(again.count(), list.count());
    for (int position = 1; position <= list.count(); ++position)
        EXPECT_EQ(again.fullPath(position), list.fullPath(position));

    // Another rule can be given (the formats registry's playable types).
    const QString wavOnly = files.file(QStringLiteral("wav.m3u"));
    // The last argument decides which entries are written; here only the .wav entry passes.
    WriteM3uFile(wavOnly, list, nullptr, [](const QString& p) { return p.endsWith(".wav"); });
    EXPECT_EQ(ReadBytes(wavOnly), files.file(QStringLiteral("sound.wav")).toUtf8() + "\r\n");
}

TEST_F(PlaylistFileTest, AWriteIntoAMissingFolderFailsAndCreatesNothing)
{
    list.AddPlaylistItem(files.media(QStringLiteral("a.mp3")));
    // The write fails, and no folder along the path ("no") is created.
    EXPECT_FALSE(WriteSlxFile(files.file(QStringLiteral("no/such/folder/x.slx")), list));
    EXPECT_FALSE(QFileInfo::exists(files.file(QStringLiteral("no"))));
}

TEST_F(PlaylistFileTest, AFailedWriteLeavesTheOldFileAlone)
{
    list.AddPlaylistItem(files.media(QStringLiteral("a.mp3")));
    const QString locked = files.write(QStringLiteral("locked/keep.slx"), "keep\r\n");
    // Read and execute only, so no file can be created in or renamed into the folder.
    QFile::setPermissions(files.file(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
    // When the permissions do not hold, the test makes the write fail through WritesFailBeyond
    // instead.
    if (QFileInfo(files.file(QStringLiteral("locked"))).isWritable()) {
        // Root ignores folder permissions: fail the write as a full disk would.
        test::WritesFailBeyond full(2);
        EXPECT_FALSE(WriteSlxFile(locked, list));
    } else {
        EXPECT_FALSE(WriteSlxFile(locked, list));
    }
    // Either way, the old contents stay byte for byte.
    EXPECT_EQ(ReadBytes(locked), QByteArray("keep\r\n"));
    // Write permission is given back so the folder and its file can be removed afterwards.
    QFile::setPermissions(files.file(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
} // namespace sonolux
