/*
 * Tests the non-widget side of browsing. This covers listing and sorting a folder, planning what a
 * drop does, looking up used types, and the folder history. It also covers the path box's shortcut
 * names and reading and writing the shortcut ini file. Each FolderBrowser is built with a callable
 * that returns the used extensions, and results are read back as model column texts or path lists.
 * One test counts, through inotify, how often reading the ini file opens it. The last test checks
 * that a shown folder follows changes on disk once following is switched on.
 */
#include "browser/FolderBrowser.h"
#include "browser/DroppedPaths.h"
#include "browser/ShortcutFolders.h"
#include "browser/UsedTypeTable.h"
#include "platform/Folders.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include <sys/inotify.h>
#include <unistd.h>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

// The used extensions: .txt and others fall outside it.
const QStringList kUsed = {"mid", "mp3", "wav"};

// One text per row for the given column, the ".." row included.
QStringList columnTexts(const BrowserModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.count(); ++row)
        texts.append(model.columnText(row, column));
    return texts;
}

} // namespace

TEST(FolderBrowser, ListsFoldersThenUsedFilesGroupedByTypeWithExactExtensions)
{
    FixtureFolder folder;
    for (const char* name :
         {"b.mp3", "A.MP3", "c.mp3x", "d.wav", "e.mid", "f.txt", "Z.wav", "noext", ".mp3"})
        folder.write(QLatin1String(name), "x");
    for (const char* sub : {"Beta", "alpha", ".hidden"})
        QDir(folder.path()).mkdir(QLatin1String(sub));

    FolderBrowser browser([] { return kUsed; });
    ASSERT_TRUE(browser.BrowseFolder(folder.path()));
    EXPECT_EQ(browser.currentFolder(), folder.path() + QLatin1Char('/'));
    const BrowserModel& model = *browser.model();

    QStringList names = columnTexts(model, BrowserModel::NameColumn);
    // Up row, folders by name (case ignored), then the files.
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.mid(0, 3), (QStringList{"..", "alpha", "Beta"}));
    // File order depends on the desktop's type texts, so only the set of names is compared here; a
    // plain sort puts capitals first.
    QStringList files = names.mid(3);
    QStringList sortedFiles = files;
    sortedFiles.sort();
    EXPECT_EQ(sortedFiles, (QStringList{".mp3", "A.MP3", "Z.wav", "b.mp3", "d.wav", "e.mid"}));

    // Files are grouped by type text and by name within a type.
    for (int row = 4; row < model.count(); ++row) {
        const QString previousType = model.columnText(row - 1, BrowserModel::TypeColumn);
        const QString type = model.columnText(row, BrowserModel::TypeColumn);
        const int byType = previousType.compare(type, Qt::CaseInsensitive);
        EXPECT_LE(byType, 0) << row;
        if (byType == 0) {
            EXPECT_LE(
                model.columnText(row - 1, 0).compare(model.columnText(row, 0), Qt::CaseInsensitive),
                0)
                << row;
        }
    }
    EXPECT_TRUE(browser.isFolderRow(0));
    EXPECT_TRUE(browser.isFolderRow(1));
    EXPECT_TRUE(browser.isFileRow(3));
    EXPECT_EQ(browser.allFilePaths().size(), 6);

    // Sorting by size keeps type grouping away; by date it groups by type again.
    browser.sortByColumn(BrowserModel::SizeColumn);
    // After a size sort ".." still heads the list; sorting by name again restores exactly the
    // earlier order.
    EXPECT_EQ(model.columnText(0, BrowserModel::NameColumn), QStringLiteral(".."));
    browser.sortByColumn(BrowserModel::NameColumn);
    EXPECT_EQ(columnTexts(model, BrowserModel::NameColumn), names);
}

// Written in an order that is neither a file manager's nor its reverse.
TEST(FolderBrowser, NamesAreListedAndAddedInTheFileManagersOrder)
{
    FixtureFolder folder;
    for (const char* name : {"track 2.mp3", "Track 10.mp3", "track 1.mp3", "Track 11.mp3",
                             "track 9.mp3", "Intro.mp3", "Outro 3.wav", "outro 12.wav"})
        folder.write(QLatin1String(name), "x");
    for (const char* sub : {"cd 2", "CD 10", "CD 1"})
        QDir(folder.path()).mkdir(QLatin1String(sub));

    FolderBrowser browser([] { return kUsed; });
    ASSERT_TRUE(browser.BrowseFolder(folder.path()));
    // Numbers compare by value and case is ignored: "CD 1", "cd 2", "CD 10", and "track 9" before
    // "Track 10".
    const QStringList listed = {"..",           "CD 1",         "cd 2",        "CD 10",
                                "Intro.mp3",    "track 1.mp3",  "track 2.mp3", "track 9.mp3",
                                "Track 10.mp3", "Track 11.mp3", "Outro 3.wav", "outro 12.wav"};
    // The file rows go by type text: look the two types' order up rather
    // than assume the desktop's descriptions.
    TypeIconCache& types = browser.model()->typeIcons();
    const QString mp3 = types.typeText(types.slotFor(QStringLiteral("a.mp3")));
    const QString wav = types.typeText(types.slotFor(QStringLiteral("a.wav")));
    const bool mp3First = mp3.compare(wav, Qt::CaseInsensitive) <= 0;
    QStringList expected = listed.mid(0, 4);
    // If the mp3 type text sorts after the wav one, the two wav rows (from 10) come before the six
    // mp3 rows (4 to 9).
    expected += mp3First ? listed.mid(4) : listed.mid(10) + listed.mid(4, 6);
    EXPECT_EQ(columnTexts(*browser.model(), BrowserModel::NameColumn), expected);

    // "Add all" takes the files in the list's order.
    QStringList paths;
    // Skips the four rows for ".." and the three folders.
    for (const QString& name : expected.mid(4))
        paths.append(folder.file(name));
    EXPECT_EQ(browser.allFilePaths(), paths);

    // Sorting by date and back by name gives the same order again.
    browser.sortByColumn(BrowserModel::DateColumn);
    browser.sortByColumn(BrowserModel::NameColumn);
    EXPECT_EQ(columnTexts(*browser.model(), BrowserModel::NameColumn), expected);
}

TEST(DroppedPaths, FoldersScanPlaylistsOpenUsedFilesAdd)
{
    FixtureFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("album"));
    const struct
    {
        const char* name;
        bool exists;
        std::optional<DropStep::Kind> kind;
    } cases[] = {
        {"album", true, DropStep::Kind::ScanFolder},
        {"list.slx", true, DropStep::Kind::OpenPlaylist},
        {"party.M3U", true, DropStep::Kind::OpenPlaylist},
        {"party.m3u8", true, DropStep::Kind::OpenPlaylist},
        {"radio.pls", true, DropStep::Kind::OpenPlaylist},
        {"song.MP3", true, DropStep::Kind::AddFile},
        {"notes.txt", true, std::nullopt},
        {"gone.pls", false, std::nullopt},
    };
    QStringList paths;
    std::vector<DropStep::Kind> expected;
    for (const auto& c : cases) {
        const QString path = folder.file(QLatin1String(c.name));
        // "album" already exists as a folder; other existing cases get a file. gone.pls is never
        // written, and like notes.txt it yields no step.
        if (c.exists && !QFileInfo(path).isDir())
            folder.write(QLatin1String(c.name), "x");
        paths.append(path);
        if (c.kind)
            expected.push_back(*c.kind);
    }
    // One step per accepted path, in the order given.
    const std::vector<DropStep> steps = PlanDroppedPaths(paths, kUsed);
    std::vector<DropStep::Kind> kinds;
    for (const DropStep& step : steps)
        kinds.push_back(step.kind);
    EXPECT_EQ(kinds, expected);
}

TEST(UsedTypeTable, MatchesWholeExtensionsWithAsciiLettersLowered)
{
    // Holds a duplicate mp3, a 40-character type and an empty one. Expected results: a duplicate
    // resolves to its last place, 4; only whole matches count, so "m" and "mp34" miss "mp". The
    // 40-character and empty types are never found.
    const UsedTypeTable table({"mp3", "ogg", "mp", "flac", "mp3", QString(40, 'x'), ""});
    const struct
    {
        const char* extension;
        int index;
    } cases[] = {
        {"mp3", 4}, // listed twice: its last place
        {"MP3", 4},
        {"Ogg", 1},
        {"mp", 2},
        {"m", -1},
        {"mp34", -1},
        {"flac", 3},
        {"fla", -1},
        {"", -1},
        {"\xc3\x89", -1},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", -1}, // longer than any type can be
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.find(c.extension, std::strlen(c.extension)), c.index) << c.extension;
    EXPECT_TRUE(UsedTypeTable({}).isEmpty());
    EXPECT_EQ(UsedTypeTable({}).find("mp3", 3), -1);
}

TEST(FolderBrowser, TheRootHasNoUpRowAndEnteringRowsMovesAround)
{
    FolderBrowser browser([] { return kUsed; });
    ASSERT_TRUE(browser.BrowseFolder(QStringLiteral("/")));
    ASSERT_GT(browser.model()->count(), 0);
    // The root's first row is not "..".
    EXPECT_NE(browser.model()->columnText(0, 0), QStringLiteral(".."));

    FixtureFolder folder;
    QDir(folder.path()).mkpath(QStringLiteral("inner/deeper"));
    ASSERT_TRUE(browser.BrowseFolder(folder.path() + QStringLiteral("/inner")));
    // Row 0 is "..", row 1 the only subfolder.
    EXPECT_EQ(browser.model()->columnText(1, 0), QStringLiteral("deeper"));
    ASSERT_TRUE(browser.enterRow(1));
    EXPECT_EQ(browser.currentFolder(), folder.path() + QStringLiteral("/inner/deeper/"));
    ASSERT_TRUE(browser.enterRow(0)); // ".."
    EXPECT_EQ(browser.currentFolder(), folder.path() + QStringLiteral("/inner/"));
    // A row past the end returns false.
    EXPECT_FALSE(browser.enterRow(99));

    // A folder that cannot be opened leaves the current one.
    EXPECT_FALSE(browser.BrowseFolder(folder.path() + QStringLiteral("/gone")));
    EXPECT_EQ(browser.currentFolder(), folder.path() + QStringLiteral("/inner/"));
}

TEST(FolderBrowser, HistoryKeepsTwentyOneDistinctFoldersMostRecentFirst)
{
    FixtureFolder folder;
    FolderBrowser browser([] { return kUsed; });
    QStringList visited;
    // Twenty-two distinct folders: the history keeps the 21 newest, newest first, each with a
    // trailing slash, so f0 drops out.
    for (int i = 0; i < 22; ++i) {
        const QString path = folder.path() + QStringLiteral("/f%1").arg(i);
        QDir().mkpath(path);
        ASSERT_TRUE(browser.BrowseFolder(path));
        visited.prepend(path + QLatin1Char('/'));
    }
    EXPECT_EQ(browser.history().entries(), visited.mid(0, 21));
    // Visiting one again moves it to the top without a duplicate.
    ASSERT_TRUE(browser.BrowseFolder(folder.path() + QStringLiteral("/f5")));
    EXPECT_EQ(browser.history().entries().size(), 21);
    EXPECT_EQ(browser.history().entries().first(), folder.path() + QStringLiteral("/f5/"));
    EXPECT_EQ(browser.history().entries().count(folder.path() + QStringLiteral("/f5/")), 1);
}

TEST(FolderBrowser, PathBoxKnowsMediaShortcutsAndExistingFolders)
{
    FixtureFolder data;
    // "media" resolves inside the program folder, which is overridden here.
    SetProgramFolderOverride(data.path());
    QDir().mkpath(data.path() + QStringLiteral("/media"));
    FixtureFolder music;
    QDir().mkpath(music.path() + QStringLiteral("/Music"));

    ShortcutFolders shortcuts;
    shortcuts.set(QStringLiteral("Music"), music.path() + QStringLiteral("/Music"));
    // Names match ignoring case, so the second set replaces the first and keeps the later
    // spelling.
    shortcuts.set(QStringLiteral("music"), music.path() + QStringLiteral("/Music")); // replaces
    ASSERT_TRUE(shortcuts.write());
    shortcutFolders() = ShortcutFolders::read();
    EXPECT_EQ(shortcutFolders().names, QStringList{"music"});
    // The folder keeps its letters' case.
    EXPECT_EQ(shortcutFolders().paths, QStringList{music.path() + QStringLiteral("/Music")});

    FolderBrowser browser([] { return kUsed; });
    // Typed names match shortcuts and the media folder ignoring case.
    ASSERT_TRUE(browser.pathEntered(QStringLiteral("MEDIA")));
    EXPECT_EQ(browser.currentFolder(), data.path() + QStringLiteral("/media/"));
    ASSERT_TRUE(browser.pathEntered(QStringLiteral("MUSIC")));
    EXPECT_EQ(browser.currentFolder(), music.path() + QStringLiteral("/Music/"));
    EXPECT_FALSE(browser.pathEntered(QStringLiteral("no such thing")));
    EXPECT_EQ(browser.currentFolder(), music.path() + QStringLiteral("/Music/"));
    ASSERT_TRUE(browser.pathEntered(data.path()));
    EXPECT_EQ(browser.currentFolder(), data.path() + QLatin1Char('/'));
    // The global shortcuts and the program-folder override are reset so other tests see neither.
    shortcutFolders() = ShortcutFolders();
    SetProgramFolderOverride(QString());
}

TEST(ShortcutFolders, ReadsTheIniFileAsWritten)
{
    FixtureFolder folder;
    // Each value splits at its first "|" into name and path. A value without one gives an empty
    // name, so "a|b|c" gives name a and path b|c.
    const QString file = folder.write(QStringLiteral("shortcuts.ini"),
                                      "[total]\r\ncount=3\r\n[shortcuts]\r\n"
                                      "short0=jazz|/srv/Jazz\r\nshort1=/plain/path\r\n"
                                      "short2=a|b|c\r\n");
    const ShortcutFolders read = ShortcutFolders::read(file);
    EXPECT_EQ(read.names, (QStringList{"jazz", "", "a"}));
    EXPECT_EQ(read.paths, (QStringList{"/srv/Jazz", "/plain/path", "b|c"}));
    EXPECT_EQ(read.pathOf(QStringLiteral("JAZZ")), QStringLiteral("/srv/Jazz"));
    // An empty name finds nothing, even though short1's name is empty.
    EXPECT_EQ(read.pathOf(QString()), QString());
}

namespace {

// How many times work opens the file, as the kernel tells it. The closes
// are watched too: the kernel merges an event into the one before when they
// are alike, and an open after a close is not.
int opensOf(const QString& file, const std::function<void()>& work)
{
    // Non-blocking, so read fails once every queued event is drained, which ends the loop. The
    // watch is set before work runs so that every open is seen.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 ||
        inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_OPEN | IN_CLOSE) < 0)
        return -1;
    work();
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(watch, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (event->mask & IN_OPEN) ? 1 : 0;
            // Events vary in length: the header plus len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    return opens;
}

} // namespace

TEST(ShortcutFolders, ReadingOpensTheFileOnce)
{
    FixtureFolder folder;
    ShortcutFolders shortcuts;
    for (int i = 0; i < 50; ++i)
        shortcuts.set(QStringLiteral("n%1").arg(i), QStringLiteral("/srv/f%1").arg(i));
    const QString file = folder.file(QStringLiteral("shortcuts.ini"));
    ASSERT_TRUE(shortcuts.write(file));
    ShortcutFolders read;
    // Fifty pairs must still be read with a single open.
    EXPECT_EQ(opensOf(file, [&] { read = ShortcutFolders::read(file); }), 1);
    EXPECT_EQ(read.names, shortcuts.names);
    EXPECT_EQ(read.paths, shortcuts.paths);
}

// Written back, read again: the same pairs, in order; a key written twice
// counts once, as its first line says.
TEST(ShortcutFolders, WriteAndReadAgainKeepThePairs)
{
    FixtureFolder folder;
    ShortcutFolders shortcuts;
    for (int i = 0; i < 300; ++i)
        shortcuts.set(QStringLiteral("Name%1").arg(i), QStringLiteral("/srv/Folder %1").arg(i));
    const QString file = folder.file(QStringLiteral("shortcuts.ini"));
    ASSERT_TRUE(shortcuts.write(file));
    const ShortcutFolders again = ShortcutFolders::read(file);
    EXPECT_EQ(again.names, shortcuts.names);
    EXPECT_EQ(again.paths, shortcuts.paths);

    const QString twice =
        folder.write(QStringLiteral("twice.ini"), "[total]\ncount=2\n[shortcuts]\nshort0=a|/first\n"
                                                  "SHORT0=b|/second\nshort1=c|/third\n");
    const ShortcutFolders read = ShortcutFolders::read(twice);
    EXPECT_EQ(read.names, (QStringList{"a", "c"}));
    EXPECT_EQ(read.paths, (QStringList{"/first", "/third"}));
}

TEST(FolderBrowser, FollowsChangesOnDiskWhileShownAndF5ListsAgain)
{
    FixtureFolder folder;
    folder.write(QStringLiteral("one.mp3"), "x");
    FolderBrowser browser([] { return kUsed; });
    ASSERT_TRUE(browser.BrowseFolder(folder.path()));
    EXPECT_EQ(browser.allFilePaths().size(), 1);

    // Not followed: only a refresh shows the new file.
    folder.write(QStringLiteral("two.mp3"), "x");
    // Without following, the listing stays as it was read.
    EXPECT_EQ(browser.allFilePaths().size(), 1);
    browser.refresh();
    EXPECT_EQ(browser.allFilePaths().size(), 2);

    browser.setFollowChanges(true);
    folder.write(QStringLiteral("three.wav"), "x");
    // With following on, an added file and then a removed one each show up within 20 s, without a
    // refresh.
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.allFilePaths().size() == 3; }, 20000));
    QFile::remove(folder.file(QStringLiteral("one.mp3")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.allFilePaths().size() == 2; }, 20000));
}
