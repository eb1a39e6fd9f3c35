#include "platform/SafeSaveFile.h"
#include "platform/IniProfile.h"
#include "platform/Registry.h"

#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/WriteFailure.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace sonolux;
using sonolux::test::FixtureFolder;
using sonolux::test::WritesFailBeyond;

namespace {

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
    for (const QByteArray& bytes : {QByteArray("new content\r\n"), longer}) {
        SCOPED_TRACE(bytes.size());
        bool written = true;
        {
            WritesFailBeyond full(4);
            written = WriteFileAtomically(path, bytes);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(contents(path), QByteArray("old line\r\n"));
    }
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
        EXPECT_NE(
            WriteRegString(RegRoot::CurrentUser, key, QStringLiteral("Lost"), QStringLiteral("no")),
            kRegSuccess);
        EXPECT_FALSE(WriteIniString(ini, QStringLiteral("mci extensions"), QStringLiteral("wav"),
                                    QStringLiteral("waveaudio")));
    }
    RegistryStore::resetInstance(folder.path());
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, key, QStringLiteral("Kept"), QString()),
              QStringLiteral("yes"));
    EXPECT_TRUE(RegistryStore::instance().takeDamageNotice().isEmpty())
        << "the store file is whole";
    EXPECT_EQ(contents(ini), QByteArray("[mci extensions]\nmid=Sequencer\n"));
    RegistryStore::resetInstance();
}

} // namespace
