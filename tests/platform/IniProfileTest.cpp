/*
 * Tests the INI profile functions: case-blind reads of strings, key names and section names;
 * writes of one key, many keys or a whole file; deletion of keys and sections; and file
 * permissions. Each test builds its files in a FixtureFolder and compares raw bytes through
 * contents. Several tests write the same starting file twice, once key by key with WriteIniString
 * and once with WriteIniStrings, and require identical bytes and the same success result.
 */
#include "platform/IniProfile.h"
#include "platform/Folders.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

// An unreadable or missing file gives an empty array, so it compares equal to an empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(IniProfile, ReadsSectionsAndKeysWithoutRegardToCase)
{
    FixtureFolder folder;
    // The fixture mixes a comment, CRLF ends, blanks around a key and value, a quoted value and
    // the same key in a second section, so the reads below check trimming, quote removal and that
    // a lookup stays in its section.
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
    // A key that is absent gives back the default passed as fourth argument; a missing file does
    // the same below.
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("mci extensions"), QStringLiteral("mp3"),
                            QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ReadIniString(folder.file(QStringLiteral("missing.ini")), QStringLiteral("s"),
                            QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
    // Key and section names come back spelled as in the file, not as asked.
    EXPECT_EQ(IniKeyNames(ini, QStringLiteral("Mci Extensions")),
              (QStringList{QStringLiteral("mid"), QStringLiteral("WAV"), QStringLiteral("avi")}));
    EXPECT_EQ(IniSectionNames(ini),
              (QStringList{QStringLiteral("MCI Extensions"), QStringLiteral("other")}));
}

// Many keys in one rewrite must give the very bytes of one rewrite a key,
// refused entries included, and a section read at once what key-by-key reads
// give.
TEST(IniProfile, ManyKeysAtOnceAsOneAtATime)
{
    FixtureFolder folder;
    const QByteArray start = "; keep me\r\n[list]\r\nOld=1\r\n\r\n[after]\r\nk=v\r\n";
    const QString single = folder.write(QStringLiteral("single.ini"), start);
    const QString batch = folder.write(QStringLiteral("batch.ini"), start);
    // The key holding '=' and the value holding a line end are refused, so allSingle ends false.
    // The batch must report false too while still writing the other three, as the byte comparison
    // below shows.
    const IniEntries entries = {{QStringLiteral("new"), QStringLiteral("2")},
                                {QStringLiteral("OLD"), QStringLiteral("\"3\"")},
                                {QStringLiteral("bad=key"), QStringLiteral("x")},
                                {QStringLiteral("line"), QStringLiteral("a\nb")},
                                {QStringLiteral("last"), QStringLiteral("  4 ")}};
    bool allSingle = true;
    for (const auto& [key, value] : entries)
        allSingle = WriteIniString(single, QStringLiteral("LIST"), key, value) && allSingle;
    EXPECT_EQ(WriteIniStrings(batch, QStringLiteral("LIST"), entries), allSingle);
    EXPECT_FALSE(allSingle);
    EXPECT_EQ(contents(batch), contents(single));
    ASSERT_TRUE(WriteIniStrings(batch, QStringLiteral("fresh"),
                                {{QStringLiteral("a"), QStringLiteral("1")}}));
    EXPECT_EQ(ReadIniString(batch, QStringLiteral("fresh"), QStringLiteral("a")),
              QStringLiteral("1"));

    // Three entries: Old, new and last; the refused key and the refused value were never written.
    const IniEntries read = ReadIniSection(batch, QStringLiteral("list"));
    ASSERT_EQ(read.size(), 3);
    for (const auto& [key, value] : read)
        EXPECT_EQ(value, ReadIniString(batch, QStringLiteral("list"), key)) << key.toStdString();
    // Rewriting OLD kept the file's spelling "Old", and the written value "\"3\"" reads back
    // without its quotes.
    EXPECT_EQ(read.at(0), (QPair<QString, QString>{QStringLiteral("Old"), QStringLiteral("3")}));
    EXPECT_TRUE(ReadIniSection(batch, QStringLiteral("none")).isEmpty());
}

// The one-pass write against key-by-key writes over awkward files: keys
// given twice or in another case, keys written twice in the file, a section
// named twice, blank lines closing the section, a missing section, an empty
// file, Windows-1252 text.
TEST(IniProfile, ManyKeysAtOnceMatchOneAtATimeOverAwkwardFiles)
{
    const QByteArray starts[] = {
        "",
        "[list]\r\n",
        "[other]\nx=1\n",
        "[LIST]\r\na=1\r\nA=2\r\n\r\n\r\n[next]\r\nb=3\r\n",
        "[list]\na=1\n[list]\nb=2\n",
        "; head\n[list]\n ; note\nb = 1\n\n",
        "[list]\nk\xe9=caf\xe9\n",
    };
    // Keys repeat in another case, with and without a leading blank, twice empty, and "a" is
    // written first and last, so the batch must settle every clash as the single writes do.
    const IniEntries entries = {
        {QStringLiteral("a"), QStringLiteral("x")},
        {QStringLiteral("new"), QStringLiteral("1")},
        {QStringLiteral("B"), QStringLiteral("y")},
        {QStringLiteral("NEW"), QStringLiteral("2")},
        {QStringLiteral(" c"), QStringLiteral("3")},
        {QStringLiteral("c"), QStringLiteral("4")},
        {QStringLiteral(" c"), QStringLiteral("5")},
        {QString(), QStringLiteral("6")},
        {QString(), QStringLiteral("7")},
        {QStringLiteral(u"Ké"), QStringLiteral(u"é")},
        {QStringLiteral("bad=key"), QStringLiteral("8")},
        {QStringLiteral("a"), QStringLiteral("z")},
    };
    FixtureFolder folder;
    for (const QByteArray& start : starts) {
        // Percent-encoding keeps CR, LF and the byte that is not UTF-8 readable in the failure
        // trace.
        SCOPED_TRACE(start.toPercentEncoding().toStdString());
        const QString single = folder.write(QStringLiteral("single.ini"), start);
        const QString batch = folder.write(QStringLiteral("batch.ini"), start);
        bool allSingle = true;
        for (const auto& [key, value] : entries)
            allSingle = WriteIniString(single, QStringLiteral("List"), key, value) && allSingle;
        EXPECT_EQ(WriteIniStrings(batch, QStringLiteral("List"), entries), allSingle);
        EXPECT_EQ(contents(batch), contents(single));
    }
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
    // A rewritten key keeps the file's spelling, a new key goes after the section's last key and
    // before its blank line, and a new section is appended after a blank line; every added line
    // ends in CRLF as the file's do.
    EXPECT_EQ(contents(ini),
              QByteArray("; keep me\r\n[mci]\r\nsequencer=fluid\r\ncdaudio=cdio\r\n\r\n"
                         "[drivers]\r\nwave=x\r\n\r\n[new]\r\nk=v\r\n"));

    // Deleting the whole section also takes the blank line that followed it, as the expected text
    // shows.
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
    // A value with line ends is refused, so it cannot bring a new section into the file; only one
    // section exists afterwards.
    EXPECT_FALSE(WriteIniString(ini, QStringLiteral("Shortcuts"), QStringLiteral("2"),
                                QStringLiteral("a\n[evil]\nk=v")));
    EXPECT_TRUE(IniSectionNames(ini) == QStringList{QStringLiteral("Shortcuts")});
}

// WriteIniFile replaces the whole file: the comment and the [old] section are gone, and only the
// given sections remain, in the given order.
TEST(IniProfile, AWholeFileIsReplacedAtOnceAndReadsBackAsGiven)
{
    FixtureFolder folder;
    const QString ini = folder.write(QStringLiteral("shortcuts.ini"),
                                     "; kept?\n[total]\ncount=9\n[old]\nstale=1\n");
    const QList<IniSection> sections = {
        {QStringLiteral("total"), {{QStringLiteral("count"), QStringLiteral("3")}}},
        {QStringLiteral("shortcuts"),
         {{QStringLiteral("short0"), QStringLiteral("a|/srv/Trailing blank ")},
          {QStringLiteral("short1"), QStringLiteral("\"b|/srv/quoted\"")},
          {QStringLiteral("short2"), QStringLiteral("c|/srv/x=y")}}}};
    ASSERT_TRUE(WriteIniFile(ini, sections));
    EXPECT_EQ(IniSectionNames(ini), (QStringList{"total", "shortcuts"}));
    // The trailing blank, the surrounding quotes and the '=' read back exactly, although the
    // reader trims blanks and strips quotes, so the writer must store these values in a form that
    // survives a read.
    EXPECT_EQ(ReadIniSection(ini, QStringLiteral("shortcuts")), sections.at(1).entries);
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("total"), QStringLiteral("count")),
              QStringLiteral("3"));

    // Nothing that would read back otherwise is written, and the file stays.
    const QByteArray before = contents(ini);
    // A line break, a carriage return, '=' in a key, a key starting as a comment and a blank key
    // would each read back otherwise. Each write must fail and leave every byte of the file as it
    // was.
    for (const IniEntries& bad :
         {IniEntries{{QStringLiteral("k"), QStringLiteral("line\nbreak")}},
          IniEntries{{QStringLiteral("k"), QStringLiteral("carriage\rreturn")}},
          IniEntries{{QStringLiteral("a=b"), QStringLiteral("v")}},
          IniEntries{{QStringLiteral(";k"), QStringLiteral("v")}},
          IniEntries{{QStringLiteral(" "), QStringLiteral("v")}}}) {
        EXPECT_FALSE(WriteIniFile(ini, {{QStringLiteral("s"), bad}}));
        EXPECT_EQ(contents(ini), before);
    }
}

// A file holding bytes that are not UTF-8 is read as Windows-1252, and a new value is written in
// that code page, so the existing line keeps its bytes.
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

// Rewriting one value must leave every other value reading as before, and a
// value the code page cannot hold is stored, not turned into question marks.
TEST(IniProfile, RewritingAValueNeverChangesTheOthers)
{
    const QString title = QStringLiteral("Ã©tÃ©"); // what these bytes mean in Windows-1252
    // staysWindows1252 says whether the title line keeps its original bytes. Where the file can no
    // longer stay in the code page, the title's bytes change while its text, as read, stays the
    // same.
    const struct
    {
        const char* what;
        QString newArtist;
        bool staysWindows1252;
    } cases[] = {
        {"the one byte that was not UTF-8 goes", QStringLiteral("Beyonce"), false},
        {"a character of the code page", QStringLiteral("Beyoncé €"), true},
        {"a character outside the code page", QStringLiteral("坂本龍一"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        const QString ini =
            folder.write(QStringLiteral("cdplayer.ini"),
                         "[A1B2]\r\ntitle=\xC3\xA9t\xC3\xA9\r\nartist=Beyonc\xe9\r\n");
        ASSERT_EQ(ReadIniString(ini, QStringLiteral("A1B2"), QStringLiteral("title")), title);
        ASSERT_TRUE(
            WriteIniString(ini, QStringLiteral("A1B2"), QStringLiteral("artist"), c.newArtist));
        EXPECT_EQ(ReadIniString(ini, QStringLiteral("A1B2"), QStringLiteral("artist")),
                  c.newArtist);
        EXPECT_EQ(ReadIniString(ini, QStringLiteral("A1B2"), QStringLiteral("title")), title);
        EXPECT_EQ(contents(ini).contains("title=\xC3\xA9t\xC3\xA9\r\n"), c.staysWindows1252);
    }
}

// The INI files beside the settings store are as private as the store, and
// so is their folder, whoever made it first.
TEST(IniProfile, FilesBesideTheStoreArePrivate)
{
    // Widening the folder first shows that the later WindowsFolder calls tighten a folder that
    // already exists; after them, group and others hold no right to it.
    const QString folder = WindowsFolder();
    const QFile::Permissions wide = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, wide));
    const QString winIni = WindowsFolder() + QStringLiteral("win.ini");
    const QString systemIni = WindowsFolder() + QStringLiteral("system.ini");
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(folder) & others);

    // win.ini is absent and will be created by the write, while system.ini already exists readable
    // by everyone, so both a new file and an existing one are checked.
    QFile::remove(winIni);
    {
        QFile old(systemIni);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("[mci]\n");
    }
    ASSERT_TRUE(QFile::setPermissions(systemIni, QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadGroup | QFile::ReadOther));
    for (const QString& ini : {winIni, systemIni}) {
        ASSERT_TRUE(
            WriteIniString(ini, QStringLiteral("test"), QStringLiteral("k"), QStringLiteral("v")));
        // After one write, neither file grants any right to group or others.
        EXPECT_FALSE(QFile::permissions(ini) & others) << ini.toStdString();
    }
}

} // namespace
