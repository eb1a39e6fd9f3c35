/*
 * Checks that a failing write leaves the previous file in place, for WriteFileAtomically itself
 * and for the registry store and INI profile writes, and that a save removes what an interrupted
 * earlier save left beside its file. Failure is brought on by a WritesFailBeyond guard for the
 * length of a scope; every file lives in a FixtureFolder.
 */
#include "platform/SafeSaveFile.h"
#include "platform/IniProfile.h"
#include "platform/Registry.h"

#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/WriteFailure.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace sonolux;
using sonolux::test::FixtureFolder;
using sonolux::test::WritesFailBeyond;

namespace {

// A file that cannot be opened reads as empty, so a missing file and a zero-byte one compare
// alike.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SafeSaveFile, AWriteCutShortByAFullDiskLeavesTheOldFile)
{
    FixtureFolder folder;
    const QString path = folder.write(QStringLiteral("list.slx"), "old line\r\n");
    const QByteArray longer(64 * 1024, 'x'); // more than Qt buffers before writing
    // Two sizes, one within Qt's buffer and one beyond it; both must fail without touching the old
    // file.
    for (const QByteArray& bytes : {QByteArray("new content\r\n"), longer}) {
        SCOPED_TRACE(bytes.size());
        bool written = true;
        {
            WritesFailBeyond full(4);
            written = WriteFileAtomically(path, bytes);
        }
        // The call reports the failure, and the target still holds its old bytes.
        EXPECT_FALSE(written);
        EXPECT_EQ(contents(path), QByteArray("old line\r\n"));
    }
    // Once the guard is gone the same path saves normally, so the failed attempts left nothing in
    // the way.
    EXPECT_TRUE(WriteFileAtomically(path, "fine\n"));
    EXPECT_EQ(contents(path), QByteArray("fine\n"));
}

TEST(SafeSaveFile, SettingsAndProfilesSurviveAFullDisk)
{
    FixtureFolder folder;
    RegistryStore::resetInstance(folder.path());
    const QString key = QStringLiteral("Software\\Test");
    WriteRegString(RegRoot::CurrentUser, key, QStringLiteral("Kept"), QStringLiteral("yes"));
    const QString ini =
        folder.write(QStringLiteral("win.ini"), "[mci extensions]\nmid=Sequencer\n");
    {
        WritesFailBeyond full(8);
        // With writes failing the store reports an error instead of success.
        EXPECT_NE(
            WriteRegString(RegRoot::CurrentUser, key, QStringLiteral("Lost"), QStringLiteral("no")),
            kRegSuccess);
        EXPECT_FALSE(WriteIniString(ini, QStringLiteral("mci extensions"), QStringLiteral("wav"),
                                    QStringLiteral("waveaudio")));
    }
    // Reloading from disk shows the earlier value kept and the file whole.
    RegistryStore::resetInstance(folder.path());
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, key, QStringLiteral("Kept"), QString()),
              QStringLiteral("yes"));
    EXPECT_TRUE(RegistryStore::instance().takeDamageNotice().isEmpty())
        << "the store file is whole";
    EXPECT_EQ(contents(ini), QByteArray("[mci extensions]\nmid=Sequencer\n"));
    // Sends the shared store back to its default location before the folder goes away.
    RegistryStore::resetInstance();
}

// What an interrupted save left beside a file ("NAME.XXXXXX", six letters
// from Qt's temporary names) goes at the next save of that file; nothing
// else does, whatever it is called.
TEST(SafeSaveFile, TheNextSaveRemovesWhatAnInterruptedOneLeft)
{
    FixtureFolder folder;
    const QString path = folder.write(QStringLiteral("[Mr. X] list.slx"), "old\n");
    // Only a suffix of exactly six letters, mixing upper and lower case, after the full file name
    // and a dot is removed; one case only, seven characters, digits, no dot, another file's name
    // or a further extension all keep the file.
    const struct
    {
        const char* name;
        bool removed;
    } cases[] = {
        {"[Mr. X] list.slx.QwErTy", true},
        {"[Mr. X] list.slx.aBcdef", true},
        {"[Mr. X] list.slx.backup", false}, // a user's own copy: one case only
        {"[Mr. X] list.slx.BACKUP", false},
        {"[Mr. X] list.slx.QwErTy1", false},
        {"[Mr. X] list.slx.QwEr12", false},
        {"[Mr. X] list.slxQwErTy", false},
        {"list.slx.QwErTy", false}, // another file's
        {"[Mr. X] list.slx.QwErTy.slx", false},
    };
    for (const auto& c : cases)
        folder.write(QString::fromUtf8(c.name), "left");
    // Links and folders of that shape are not ours either.
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("[Mr. X] list.slx.QwErTy")),
                            folder.file(QStringLiteral("[Mr. X] list.slx.LiNkEd"))));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("[Mr. X] list.slx.FoLder")));

    ASSERT_TRUE(WriteFileAtomically(path, "new\n"));
    EXPECT_EQ(contents(path), QByteArray("new\n"));
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(folder.file(QString::fromUtf8(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("[Mr. X] list.slx.LiNkEd"))).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("[Mr. X] list.slx.FoLder"))).isDir());
    // The saved file, the seven kept cases, the link and the folder: nothing of the save's own
    // temporary file remains.
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)
                  .size(),
              1 + 7 + 2)
        << "the save left nothing of its own";
}

} // namespace
