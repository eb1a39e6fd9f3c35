#include "platform/IniProfile.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(IniProfile, ReadsSectionsAndKeysWithoutRegardToCase)
{
    FixtureFolder folder;
    const QString ini =
        folder.write(QStringLiteral("win.ini"),
                     "; comment\r\n[MCI Extensions]\r\nmid=Sequencer\r\n  WAV = waveaudio  \r\n"
                     "avi=\"AVIVideo\"\r\n\r\n[other]\r\nmid=nothing\r\n");
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("mci extensions"), QStringLiteral("MID")),
              QStringLiteral("Sequencer"));
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("MCI EXTENSIONS"), QStringLiteral("wav")),
              QStringLiteral("waveaudio"));
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("mci extensions"), QStringLiteral("avi")),
              QStringLiteral("AVIVideo"));
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("mci extensions"), QStringLiteral("mp3"),
                            QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ReadIniString(folder.file(QStringLiteral("missing.ini")), QStringLiteral("s"),
                            QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(IniKeyNames(ini, QStringLiteral("Mci Extensions")),
              (QStringList{QStringLiteral("mid"), QStringLiteral("WAV"), QStringLiteral("avi")}));
    EXPECT_EQ(IniSectionNames(ini),
              (QStringList{QStringLiteral("MCI Extensions"), QStringLiteral("other")}));
}

TEST(IniProfile, WritingKeepsEveryOtherLineAndTheLineEnds)
{
    FixtureFolder folder;
    const QString ini =
        folder.write(QStringLiteral("system.ini"),
                     "; keep me\r\n[mci]\r\nsequencer=mciseq.drv\r\n\r\n[drivers]\r\nwave=x\r\n");
    ASSERT_TRUE(WriteIniString(ini, QStringLiteral("MCI"), QStringLiteral("SEQUENCER"),
                               QStringLiteral("fluid")));
    ASSERT_TRUE(WriteIniString(ini, QStringLiteral("mci"), QStringLiteral("cdaudio"),
                               QStringLiteral("cdio")));
    ASSERT_TRUE(
        WriteIniString(ini, QStringLiteral("new"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(contents(ini),
              QByteArray("; keep me\r\n[mci]\r\nsequencer=fluid\r\ncdaudio=cdio\r\n\r\n"
                         "[drivers]\r\nwave=x\r\n\r\n[new]\r\nk=v\r\n"));

    ASSERT_TRUE(DeleteIniKey(ini, QStringLiteral("mci"), QStringLiteral("Sequencer")));
    ASSERT_TRUE(DeleteIniSection(ini, QStringLiteral("DRIVERS")));
    EXPECT_EQ(QString::fromLatin1(contents(ini)),
              QStringLiteral("; keep me\r\n[mci]\r\ncdaudio=cdio\r\n\r\n[new]\r\nk=v\r\n"));
}

TEST(IniProfile, CreatesAMissingFileAndRefusesLineBreaksInsideValues)
{
    FixtureFolder folder;
    const QString ini = folder.file(QStringLiteral("shortcuts.ini"));
    ASSERT_TRUE(WriteIniString(ini, QStringLiteral("Shortcuts"), QStringLiteral("1"),
                               QStringLiteral("/home/é")));
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("shortcuts"), QStringLiteral("1")),
              QStringLiteral("/home/é"));
    EXPECT_FALSE(WriteIniString(ini, QStringLiteral("Shortcuts"), QStringLiteral("2"),
                                QStringLiteral("a\n[evil]\nk=v")));
    EXPECT_TRUE(IniSectionNames(ini) == QStringList{QStringLiteral("Shortcuts")});
}

TEST(IniProfile, AFileInWindows1252KeepsItsBytes)
{
    FixtureFolder folder;
    const QString ini =
        folder.write(QStringLiteral("cdplayer.ini"), "[A1B2]\r\nartist=Beyonc\xe9\r\n");
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("a1b2"), QStringLiteral("artist")),
              QStringLiteral("Beyoncé"));
    ASSERT_TRUE(WriteIniString(ini, QStringLiteral("A1B2"), QStringLiteral("title"),
                               QStringLiteral("Déjà vu")));
    EXPECT_EQ(contents(ini), QByteArray("[A1B2]\r\nartist=Beyonc\xe9\r\ntitle=D\xe9j\xe0 vu\r\n"));
}

} // namespace
