/*
 * Tests the CD database file: how a section name comes from a disc identity, and how entries are
 * written along with the disc's track count while other content is kept. It also checks that an
 * interrupted or space-limited write leaves exactly the old file or the new one.
 */
#include "tags/CdDatabaseFile.h"

#include "platform/Folders.h"
#include "platform/IniProfile.h"
#include "tests/support/KillTest.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace sonolux {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CdDatabaseFile, SectionIsTheIdentityInUpperCaseHex)
{
    struct Case
    {
        quint32 id;
        const char* section;
    };
    // Leading zeros are dropped (0x0A0B0C0D gives "A0B0C0D"), and zero gives "0", not an empty
    // name.
    for (const Case& c :
         {Case{255, "FF"}, Case{0x0A0B0C0D, "A0B0C0D"}, Case{0xFFFFFFFF, "FFFFFFFF"}, Case{0, "0"}})
        EXPECT_EQ(CdDatabaseFile::SectionOf(c.id), QString::fromLatin1(c.section)) << c.id;
    // The string form parses decimal text with surrounding blanks trimmed; text that is not a
    // number gives an empty section.
    EXPECT_EQ(CdDatabaseFile::SectionOf(QStringLiteral("255")), QStringLiteral("FF"));
    EXPECT_EQ(CdDatabaseFile::SectionOf(QStringLiteral(" 3735928559 ")),
              QStringLiteral("DEADBEEF"));
    EXPECT_TRUE(CdDatabaseFile::SectionOf(QStringLiteral("not a number")).isEmpty());
}

TEST(CdDatabaseFile, WritesAKeyAndTheTrackCount)
{
    // The default database lives in the Windows folder.
    EXPECT_EQ(CdDatabaseFile().file(), WindowsFolder() + QStringLiteral("cdplayer.ini"));

    test::FixtureFolder dir;
    // Another player's entries and comments stay.
    const QString file = dir.write(QStringLiteral("cdplayer.ini"),
                                   "; shared with other players\r\n[FF]\r\nartist=Old\r\n"
                                   "[1234]\r\ntitle=Other disc\r\n");
    const CdDatabaseFile db(file);
    // Changing the third row's title writes key "2".
    ASSERT_TRUE(db.WriteCdEntry(QStringLiteral("FF"), CdDatabaseFile::TrackKey(3),
                                QStringLiteral(u"Troisième"), 12));
    // The lower-case "ff" reaches the same section as "FF": the artist read back from "FF" is
    // "New".
    ASSERT_TRUE(
        db.WriteCdEntry(QStringLiteral("ff"), QStringLiteral("artist"), QStringLiteral("New"), 12));
    // "ABC" does not exist yet; the first write creates it with numtracks 7.
    ASSERT_TRUE(db.WriteCdEntry(QStringLiteral("ABC"), QStringLiteral("title"),
                                QStringLiteral("First edit makes the section"), 7));
    EXPECT_EQ(db.trackTitle(QStringLiteral("FF"), 2), QStringLiteral(u"Troisième"));
    EXPECT_EQ(db.artist(QStringLiteral("FF")), QStringLiteral("New"));
    EXPECT_EQ(ReadIniString(file, QStringLiteral("FF"), QStringLiteral("numtracks")),
              QStringLiteral("12"));
    EXPECT_EQ(db.title(QStringLiteral("ABC")), QStringLiteral("First edit makes the section"));
    EXPECT_EQ(ReadIniString(file, QStringLiteral("ABC"), QStringLiteral("numtracks")),
              QStringLiteral("7"));
    EXPECT_EQ(db.title(QStringLiteral("1234")), QStringLiteral("Other disc"));
    // Row 0 has no title, because the title for row 3 was stored under key "2".
    EXPECT_TRUE(db.trackTitle(QStringLiteral("FF"), 0).isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("; shared with other players"));

    // An empty section name is refused.
    EXPECT_FALSE(db.WriteCdEntry(QString(), QStringLiteral("artist"), QStringLiteral("x"), 1));
}

// A title never lands without the disc's track count, wherever the program
// stops or the disk fills up: the file is the old one or the new one.
TEST(CdDatabaseFile, AnEntryAndItsTrackCountLandTogether)
{
    test::FixtureFolder dir;
    const QByteArray before = "[1234]\r\ntitle=Other disc\r\n\r\n[FF]\r\nartist=Old\r\n";
    const QString file = dir.write(QStringLiteral("cdplayer.ini"), before);
    const CdDatabaseFile db(file);
    auto write = [&] {
        return db.WriteCdEntry(QStringLiteral("FF"), QStringLiteral("title"),
                               QStringLiteral("New album"), 12);
    };
    // One write outside the harness captures `after`, the exact bytes the checker accepts as the
    // new file.
    ASSERT_TRUE(write());
    const QByteArray after = contents(file);
    ASSERT_TRUE(after.contains("title=New album") && after.contains("numtracks=12"));

    test::KillTest kill(
        [&] {
            test::RemoveTemporaryFilesOf(file);
            dir.write(QStringLiteral("cdplayer.ini"), before);
        },
        write, test::OldOrNew(file, before, after));
    QStringList failures = kill.killAtEverySystemCall();
    failures += kill.killAtRandomMoments(80, 73);
    // The size limits reach 5 bytes past the new file's length.
    failures += kill.limitFileSize(test::SizeLimits(0, after.size() + 5, 100));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace sonolux
