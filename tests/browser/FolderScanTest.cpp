#include "browser/FolderScan.h"
#include "browser/FileSystemKind.h"
#include "playlist/Playlist.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

const QStringList kUsed = {"mid", "mp3", "wav"};

// The trees these helpers read hold no numbers of different lengths and no
// accents: there, a file manager's order is the plain order of the letters.
constexpr QDir::SortFlags kNameOrder = QDir::Name | QDir::IgnoreCase;

// Sub-folder names in a file manager's order.
QStringList subfoldersInOrder(const QString& folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, kNameOrder);
}

// A folder's used files, grouped by used type, by name within a type.
QStringList filesInOrder(const QString& folder)
{
    QStringList result;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, kNameOrder);
    for (const QString& type : kUsed)
        for (const QString& name : names)
            if (QFileInfo(name).suffix().toLower() == type)
                result.append(folder + QLatin1Char('/') + name);
    return result;
}

void preOrder(const QString& folder, QStringList& out)
{
    out += filesInOrder(folder);
    for (const QString& sub : subfoldersInOrder(folder))
        preOrder(folder + QLatin1Char('/') + sub, out);
}

// What a scan of root must give: each sub-folder tree depth first, the root's files last.
QStringList expectedScan(const QString& root)
{
    QStringList out;
    for (const QString& sub : subfoldersInOrder(root))
        preOrder(root + QLatin1Char('/') + sub, out);
    out += filesInOrder(root);
    return out;
}

QStringList playlistPaths(const Playlist& playlist)
{
    QStringList paths;
    for (int i = 1; i <= playlist.count(); ++i)
        paths.append(playlist.fullPath(i));
    return paths;
}

void buildNestedTree(const FixtureFolder& tree)
{
    for (const char* name : {"root.mp3", "root.wav", "A/x.wav", "A/y.mp3", "A/z.mid", "A/skip.txt",
                             "A/A1/deep.mp3", "A/A1/A11/deeper.wav", "A/A2/two.mid", "B/b.mp3",
                             "B/B1/b1.wav", "C/none.txt", "D.mp3/inside.mp3", ".hidden/h.mp3"})
        tree.write(QLatin1String(name), "data");
}

bool runScan(FolderScan& scan, const QString& root)
{
    QSignalSpy finished(&scan, &FolderScan::finished);
    scan.start(root, kUsed);
    return finished.wait(60000) || finished.count() > 0;
}

} // namespace

TEST(FolderScan, NestedTreeArrivesDepthFirstWithTheRootsFilesLast)
{
    FixtureFolder tree;
    buildNestedTree(tree);
    Playlist playlist;
    FolderScan scan(playlist);
    ASSERT_TRUE(runScan(scan, tree.path()));
    EXPECT_FALSE(scan.wasCancelled());
    const QStringList expected = expectedScan(tree.path());
    EXPECT_EQ(expected.size(), 12);
    EXPECT_EQ(playlistPaths(playlist), expected);
    EXPECT_EQ(scan.added(), 12);
    // The root's own files come last, in used-types order (mp3 before wav).
    EXPECT_EQ(playlistPaths(playlist).mid(10),
              (QStringList{tree.file(QStringLiteral("root.mp3")),
                           tree.file(QStringLiteral("root.wav"))}));
    // Entries carry the file's facts.
    EXPECT_EQ(playlist.itemAt(1)->size, 4);
}

// An album as a user sees it in a file manager, written in an order that is
// neither that order nor its reverse, so that no file system's own order
// (creation, reverse creation, hash) passes by chance.
TEST(FolderScan, AlbumsArriveInTheFileManagersOrderWhateverTheDiskOrder)
{
    FixtureFolder tree;
    for (const char* name :
         {"Disc 10/track 2.mp3", "disc 2/Track 10.mp3", "Disc 10/Track 10.mp3",
          "disc 2/track 2.mp3", "Disc 1/track 9.mp3", "Disc 1/Track 10.mp3", "Disc 1/Bonus 2.wav",
          "Disc 1/track 1.mp3", "Disc 1/Track 11.mp3", "Disc 1/Bonus 10.wav",
          "Disc 1/Track 02b.mp3", "Disc 1/Écho.mp3", "Disc 1/Extra/a.mp3", "Disc 1/Edit/b.mp3",
          "Root 3.mp3", "root 20.mp3", "Root 100.mp3"})
        tree.write(QString::fromUtf8(name), "data");
    Playlist playlist;
    FolderScan scan(playlist);
    ASSERT_TRUE(runScan(scan, tree.path()));
    QStringList expected;
    for (const char* name :
         {"Disc 1/Écho.mp3", "Disc 1/track 1.mp3", "Disc 1/Track 02b.mp3", "Disc 1/track 9.mp3",
          "Disc 1/Track 10.mp3", "Disc 1/Track 11.mp3", "Disc 1/Bonus 2.wav", "Disc 1/Bonus 10.wav",
          "Disc 1/Edit/b.mp3", "Disc 1/Extra/a.mp3", "disc 2/track 2.mp3", "disc 2/Track 10.mp3",
          "Disc 10/track 2.mp3", "Disc 10/Track 10.mp3", "Root 3.mp3", "root 20.mp3",
          "Root 100.mp3"})
        expected.append(tree.file(QString::fromUtf8(name)));
    EXPECT_EQ(playlistPaths(playlist), expected);
}

TEST(FolderScan, LinkLoopsBadNamesAndMissingRootsEndTheScanNormally)
{
    FixtureFolder tree;
    tree.write(QStringLiteral("a/song.mp3"), "x");
    tree.write(QStringLiteral("a/b/other.wav"), "x");
    // A link back up the tree, a link to a sibling, and a dangling link.
    ASSERT_EQ(symlink("..", QFile::encodeName(tree.file(QStringLiteral("a/b/up"))).constData()), 0);
    ASSERT_EQ(
        symlink("../a", QFile::encodeName(tree.file(QStringLiteral("a/b/again"))).constData()), 0);
    ASSERT_EQ(symlink("nowhere.mp3",
                      QFile::encodeName(tree.file(QStringLiteral("a/dead.mp3"))).constData()),
              0);
    // A name that is not UTF-8 (Latin-1 "é") cannot be carried by a path: left out.
    const QByteArray bad = QFile::encodeName(tree.file(QStringLiteral("a/"))) + "caf\xe9.mp3";
    {
        const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    Playlist playlist;
    FolderScan scan(playlist);
    ASSERT_TRUE(runScan(scan, tree.path()));
    EXPECT_EQ(playlistPaths(playlist), (QStringList{tree.file(QStringLiteral("a/song.mp3")),
                                                    tree.file(QStringLiteral("a/b/other.wav"))}));

    Playlist empty;
    FolderScan nothing(empty);
    ASSERT_TRUE(runScan(nothing, tree.file(QStringLiteral("missing"))));
    EXPECT_EQ(empty.count(), 0);
}

TEST(FileSystemKind, TellsTheKernelsViewsAndMemoryFromDisks)
{
    EXPECT_EQ(FileSystemKindOf(QStringLiteral("/proc")), FileSystemKind::Kernel);
    EXPECT_EQ(FileSystemKindOf(QStringLiteral("/sys")), FileSystemKind::Kernel);
    EXPECT_EQ(FileSystemKindOf(QStringLiteral("/proc/self/task")), FileSystemKind::Kernel);
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir()) {
        EXPECT_EQ(FileSystemKindOf(QStringLiteral("/dev/shm")), FileSystemKind::Memory);
    }
    EXPECT_NE(FileSystemKindOf(QStringLiteral("/")), FileSystemKind::Kernel);
    EXPECT_EQ(FileSystemKindOf(QStringLiteral("/no/such/folder")), FileSystemKind::Ordinary);
}

// Records the folders the walk enters, and stops it as soon as it enters
// one below a link that leads out of the tree.
class EnteredFolders : public ScanSink
{
public:
    explicit EnteredFolders(QStringList forbidden) : forbidden_(std::move(forbidden)) {}
    void folderStarted(const QString& folder) override
    {
        for (const QString& below : std::as_const(forbidden_))
            if (folder.startsWith(below) && folder.size() > below.size())
                wrong.append(folder);
    }
    void files(std::vector<PlaylistItem>&& found) override
    {
        for (const PlaylistItem& item : found)
            paths.append(item.fullPath());
    }
    bool shouldStop() override { return !wrong.isEmpty(); }

    QStringList wrong;
    QStringList paths;

private:
    QStringList forbidden_;
};

// Scanning "/" would meet /proc, /sys, /dev and /run as mounts; a tree can
// meet them by links too. The walk goes into neither.
TEST(FolderScan, KernelAndMemoryFileSystemsAreNeitherEnteredNorFollowedByLinks)
{
    FixtureFolder tree;
    tree.write(QStringLiteral("album/one.mp3"), "x");
    QStringList forbidden;
    for (const char* target : {"/proc", "/sys", "/proc/self", "/dev", "/dev/shm", "/run"}) {
        const QString path = QString::fromLatin1(target);
        const bool memoryMount = FileSystemKindOf(path) == FileSystemKind::Memory &&
                                 FileSystemKindOf(tree.path()) != FileSystemKind::Memory;
        if (FileSystemKindOf(path) != FileSystemKind::Kernel && !memoryMount)
            continue; // not a system file system on this machine
        const QString link = tree.file(QStringLiteral("to") +
                                       QString(path).replace(QLatin1Char('/'), QLatin1Char('-')));
        ASSERT_EQ(symlink(target, QFile::encodeName(link).constData()), 0);
        forbidden.append(link + QLatin1Char('/'));
    }
    ASSERT_GE(forbidden.size(), 3); // /proc, /sys and /proc/self at least
    EnteredFolders sink(forbidden);
    EXPECT_TRUE(WalkFolderTree(tree.path(), {"mp3"}, sink));
    EXPECT_EQ(sink.wrong, QStringList());
    EXPECT_EQ(sink.paths, QStringList{tree.file(QStringLiteral("album/one.mp3"))});
}

TEST(FolderScan, UnreadableFoldersContributeNothing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every folder";
    FixtureFolder tree;
    tree.write(QStringLiteral("open/a.mp3"), "x");
    tree.write(QStringLiteral("closed/b.mp3"), "x");
    QFile::setPermissions(tree.file(QStringLiteral("closed")), QFileDevice::WriteOwner);
    Playlist playlist;
    FolderScan scan(playlist);
    ASSERT_TRUE(runScan(scan, tree.path()));
    QFile::setPermissions(tree.file(QStringLiteral("closed")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(playlistPaths(playlist), QStringList{tree.file(QStringLiteral("open/a.mp3"))});
}

TEST(FolderScan, CancelStopsAtOnceAndKeepsWhatWasAdded)
{
    // The walk runs on its own thread: on a busy machine it can reach the end
    // of the tree before the window's thread first takes entries, and then
    // there is nothing left to cancel. Such a try proves nothing either way;
    // the next one uses a larger tree.
    FixtureFolder tree;
    int files = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int folders = 300 << attempt;
        for (int folder = files / 20; folder < folders; ++folder)
            for (int file = 0; file < 20; ++file)
                tree.write(QStringLiteral("f%1/s%2/t%3.mp3")
                               .arg(folder % 10)
                               .arg(folder, 4, 10, QLatin1Char('0'))
                               .arg(file, 2, 10, QLatin1Char('0')),
                           "x");
        files = folders * 20;

        Playlist playlist;
        FolderScan scan(playlist);
        QSignalSpy finished(&scan, &FolderScan::finished);
        QSignalSpy added(&scan, &FolderScan::entriesAdded);
        scan.start(tree.path(), kUsed);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return playlist.count() > 0 || finished.count() > 0; }, 60000));
        if (finished.count() > 0)
            continue;
        scan.cancel();
        ASSERT_EQ(finished.count(), 1);
        EXPECT_TRUE(finished.first().first().toBool());
        const int kept = playlist.count();
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, files);
        // The entries that were added are a prefix of the full scan's order.
        const QStringList expected = expectedScan(tree.path());
        EXPECT_EQ(playlistPaths(playlist), expected.mid(0, kept));
        // Nothing arrives after the cancel, however long the worker takes to notice.
        const int signalsAtCancel = static_cast<int>(added.count());
        QTest::qWait(300);
        EXPECT_EQ(playlist.count(), kept);
        EXPECT_EQ(added.count(), signalsAtCancel);
        return;
    }
    FAIL() << "every scan ended before it could be cancelled, up to " << files << " files";
}
