/*
 * Exercises RegistryStore, which keeps registry-style keys and values in files under a folder, one
 * file per root. The fixture points the shared instance at a fresh folder before each test and
 * away from it afterwards; calling resetInstance with the folder inside a test drops what is in
 * memory and loads the files again, as a restart would. The free functions write and read through
 * that shared instance, while reopened() builds a separate store over the same files. Key and
 * value names match whatever their case, and a damaged file is renamed aside with a notice given
 * once.
 */
#include "platform/Registry.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

// Key path shared by most tests; some derive case variants from it with toUpper and toLower.
const QString kKey = QStringLiteral("Software\\Orvane\\Orvane Sonolux\\Preferences");

class RegistryStoreTest : public ::testing::Test
{
protected:
    // Each test starts from an empty store in its own folder, so values written by one never reach
    // another.
    void SetUp() override { RegistryStore::resetInstance(folder.path()); }
    // Without a folder argument the instance stops pointing at this test's folder.
    void TearDown() override { RegistryStore::resetInstance(); }

    // A fresh store reading the same folder, as the next run of the program would.
    RegistryStore reopened() const { return RegistryStore(folder.path()); }

    FixtureFolder folder;
};

TEST_F(RegistryStoreTest, ValuesSurviveARestartWhateverTheCaseOfTheirName)
{
    WriteRegString(RegRoot::CurrentUser, kKey, QStringLiteral("KarLeft"), QStringLiteral("240"));
    WriteRegDword(RegRoot::CurrentUser, QStringLiteral("Software\\Sonolux\\MOD Plugin"),
                  QStringLiteral("Quality"), 3);

    // Reloading from the files proves the values reached disk; the reads below then match although
    // key, value name and case all differ from what was written.
    RegistryStore::resetInstance(folder.path());
    EXPECT_EQ(
        ReadRegString(RegRoot::CurrentUser, kKey.toUpper(), QStringLiteral("karleft"), QString()),
        QStringLiteral("240"));
    EXPECT_EQ(ReadRegDword(RegRoot::CurrentUser, QStringLiteral("software\\sonolux\\mod plugin"),
                           QStringLiteral("QUALITY"), 0),
              3u);

    // Writing with another case keeps the name as first written.
    WriteRegString(RegRoot::CurrentUser, kKey, QStringLiteral("KARLEFT"), QStringLiteral("300"));
    // reopened reads only the file, so a single name here shows the second write replaced the
    // value in place instead of adding a differently cased twin.
    EXPECT_EQ(reopened().valueNames(RegRoot::CurrentUser, kKey),
              QStringList{QStringLiteral("KarLeft")});
}

TEST_F(RegistryStoreTest, MissingKeysAndValuesGiveTheDefault)
{
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, QStringLiteral("No\\Such\\Key"),
                            QStringLiteral("x"), QStringLiteral("fallback")),
              QStringLiteral("fallback"));
    // An empty value name asks for the key's default value; with no such key the given 7 comes
    // back.
    EXPECT_EQ(ReadRegDword(RegRoot::ClassesRoot, QStringLiteral(".slx"), QString(), 7), 7u);
    // Deleting a value that is not there reports kRegNotFound, not success.
    EXPECT_EQ(DeleteRegValue(RegRoot::CurrentUser, kKey, QStringLiteral("nothing")), kRegNotFound);
}

TEST_F(RegistryStoreTest, AValueLongerThanTheReadLimitReadsAsTheDefault)
{
    // The boundary sits at kRegReadLimit: one character below it reads back whole, while a string
    // of exactly that length reads as the default although both go through the same write.
    const QString fits(kRegReadLimit - 1, QLatin1Char('a'));
    const QString tooLong(kRegReadLimit, QLatin1Char('a'));
    WriteRegString(RegRoot::CurrentUser, kKey, QStringLiteral("Fits"), fits);
    WriteRegString(RegRoot::CurrentUser, kKey, QStringLiteral("TooLong"), tooLong);
    EXPECT_EQ(
        ReadRegString(RegRoot::CurrentUser, kKey, QStringLiteral("Fits"), QStringLiteral("d")),
        fits);
    EXPECT_EQ(
        ReadRegString(RegRoot::CurrentUser, kKey, QStringLiteral("TooLong"), QStringLiteral("d")),
        QStringLiteral("d"));
}

TEST_F(RegistryStoreTest, TypesReadBackAsText)
{
    RegistryStore& store = RegistryStore::instance();
    // Each RegValue fills only the field that fits its type: text, strings or number.
    RegValue expand;
    expand.name = QStringLiteral("Expand");
    expand.type = RegType::ExpandSz;
    expand.text = QStringLiteral("%SONOLUX_TEST_VAR%/x %UNSET_SONOLUX_VAR%");
    // The variable that is set gets expanded on reading; the unset one stays verbatim, percent
    // signs included.
    qputenv("SONOLUX_TEST_VAR", "/music");
    store.setValue(RegRoot::CurrentUser, kKey, expand);

    RegValue multi;
    multi.name = QStringLiteral("Multi");
    multi.type = RegType::MultiSz;
    multi.strings = QStringList{QStringLiteral("first \"quoted\""), QStringLiteral("second")};
    store.setValue(RegRoot::CurrentUser, kKey, multi);

    RegValue big;
    big.name = QStringLiteral("Big");
    big.type = RegType::DwordBigEndian;
    big.number = 0x01020304;
    store.setValue(RegRoot::CurrentUser, kKey, big);
    WriteRegDword(RegRoot::CurrentUser, kKey, QStringLiteral("Little"), 4294967295u);

    RegistryStore::resetInstance(folder.path());
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKey, QStringLiteral("Expand"), QString()),
              QStringLiteral("/music/x %UNSET_SONOLUX_VAR%"));
    // A multi-string read as text gives only its first string, quotes kept.
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKey, QStringLiteral("Multi"), QString()),
              QStringLiteral("first \"quoted\""));
    // The big-endian DWORD reads as the decimal of its number, and the largest DWORD reads
    // unsigned: 4294967295, not -1.
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKey, QStringLiteral("Big"), QString()),
              QString::number(0x01020304));
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKey, QStringLiteral("Little"), QString()),
              QStringLiteral("4294967295"));
    // A text value read as a number gives the default.
    EXPECT_EQ(ReadRegDword(RegRoot::CurrentUser, kKey, QStringLiteral("Expand"), 9), 9u);
}

TEST_F(RegistryStoreTest, TextWithQuotesBackslashesAndLineBreaksRoundTrips)
{
    // Holds quotes, backslashes, a line break, a tab and a trailing backslash, each of which the
    // file's text must escape and restore; the value name carries quotes too and is looked up in
    // another case.
    const QString tricky = QStringLiteral("C:\\a \"b\"\nline\ttab\\");
    WriteRegString(RegRoot::CurrentUser, kKey, QStringLiteral("Name \"with\" quotes"), tricky);
    RegistryStore::resetInstance(folder.path());
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKey, QStringLiteral("name \"WITH\" quotes"),
                            QString()),
              tricky);
    // No notice means the reloaded file parsed without being set aside.
    EXPECT_TRUE(RegistryStore::instance().takeDamageNotice().isEmpty());
}

TEST_F(RegistryStoreTest, DeletingAKeyTakesItsSubKeysAndLeavesSiblings)
{
    const QString formats = QStringLiteral("Software\\Orvane\\Orvane Sonolux\\Formats");
    WriteRegString(RegRoot::CurrentUser, formats + QStringLiteral("\\Set A"), QStringLiteral("v"),
                   QStringLiteral("1"));
    WriteRegString(RegRoot::CurrentUser, formats + QStringLiteral("\\Set B"), QStringLiteral("v"),
                   QStringLiteral("2"));
    WriteRegString(RegRoot::CurrentUser, kKey, QStringLiteral("SonoLang"), QStringLiteral("1"));

    // Only the direct children of formats are listed, by their last name component.
    EXPECT_EQ(RegistryStore::instance().subKeyNames(RegRoot::CurrentUser, formats),
              (QStringList{QStringLiteral("Set A"), QStringLiteral("Set B")}));
    // The lower-cased path still deletes kKey; its sibling Formats and the sub-keys under it stay,
    // as the read of set b shows.
    EXPECT_EQ(DeleteRegKey(RegRoot::CurrentUser, kKey.toLower()), kRegSuccess);
    EXPECT_FALSE(RegistryStore::instance().keyExists(RegRoot::CurrentUser, kKey));
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, formats + QStringLiteral("\\set b"),
                            QStringLiteral("V"), QString()),
              QStringLiteral("2"));

    EXPECT_EQ(DeleteRegKey(RegRoot::CurrentUser, formats), kRegSuccess);
    // Deleting a key takes its sub-keys with it, and a store reading the file afresh agrees.
    EXPECT_TRUE(reopened().subKeyNames(RegRoot::CurrentUser, formats).isEmpty());
}

TEST_F(RegistryStoreTest, TheStoreFileIsPrivateAndEachRootHasItsOwn)
{
    WriteRegString(RegRoot::CurrentUser, kKey, QStringLiteral("a"), QStringLiteral("1"));
    WriteRegString(RegRoot::ClassesRoot, QStringLiteral(".slx"), QString(),
                   QStringLiteral("OV_Sonolux"));
    // fileOf gives the file behind each root; two roots must not share one.
    const QString user = RegistryStore::instance().fileOf(RegRoot::CurrentUser);
    const QString classes = RegistryStore::instance().fileOf(RegRoot::ClassesRoot);
    ASSERT_NE(user, classes);
    for (const QString& file : {user, classes}) {
        // Neither file may grant read or write to group or others.
        EXPECT_EQ(QFileInfo(file).permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
    }
    EXPECT_EQ(ReadRegString(RegRoot::ClassesRoot, QStringLiteral(".SLX"), QString(), QString()),
              QStringLiteral("OV_Sonolux"));
    // The value under ClassesRoot does not appear under CurrentUser with the same key.
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, QStringLiteral(".slx"), QString(),
                            QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST_F(RegistryStoreTest, ADamagedFileIsSetAsideAndGivesDefaultsWithOneNotice)
{
    // Each row breaks one rule that the other rows keep: a header line, a bracketed key line, then
    // lines of quoted name, type and value.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } damaged[] = {
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        {"unknown header", QByteArray("Some other file\n[Key]\n\"a\"=sz:\"1\"\n")},
        {"value before any key", QByteArray("Sonolux registry 1\n\"a\"=sz:\"1\"\n")},
        {"unterminated text", QByteArray("Sonolux registry 1\n[K]\n\"a\"=sz:\"1\n")},
        {"bad number", QByteArray("Sonolux registry 1\n[K]\n\"a\"=dword:xyz\n")},
        {"unknown type", QByteArray("Sonolux registry 1\n[K]\n\"a\"=blob:00\n")},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so one case's .bad copy is never taken for another's.
        FixtureFolder own;
        const QString file = own.write(QStringLiteral("HKEY_CURRENT_USER.reg"), c.bytes);
        RegistryStore::resetInstance(own.path());

        EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, QStringLiteral("K"), QStringLiteral("a"),
                                QStringLiteral("def")),
                  QStringLiteral("def"));
        const QString notice = RegistryStore::instance().takeDamageNotice();
        // The notice names the copy the damaged file was moved to.
        EXPECT_TRUE(notice.contains(QStringLiteral(".bad")));
        EXPECT_TRUE(RegistryStore::instance().takeDamageNotice().isEmpty())
            << "the notice comes once";

        QFile aside(file + QStringLiteral(".bad"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        // The copy holds the original bytes, not a rewrite of them.
        EXPECT_EQ(aside.readAll(), c.bytes) << "the damaged file is kept as it was";

        // Writing afterwards starts a sound file and never touches the copy.
        WriteRegString(RegRoot::CurrentUser, QStringLiteral("K"), QStringLiteral("a"),
                       QStringLiteral("new"));
        // Reloading after the write finds a file that parses, with the new value and no fresh
        // notice.
        RegistryStore::resetInstance(own.path());
        EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, QStringLiteral("K"), QStringLiteral("a"),
                                QString()),
                  QStringLiteral("new"));
        EXPECT_TRUE(RegistryStore::instance().takeDamageNotice().isEmpty());
    }
    // Points the shared store away from the last case's folder, which ended with its loop
    // iteration, and back at the fixture's.
    RegistryStore::resetInstance(folder.path());
}

TEST_F(RegistryStoreTest, ASecondDamageDoesNotOverwriteTheFirstCopy)
{
    // Text with no valid header, so each load finds the file damaged.
    folder.write(QStringLiteral("HKEY_CURRENT_USER.reg"), "first damage");
    RegistryStore::resetInstance(folder.path());
    RegistryStore::instance().takeDamageNotice();
    folder.write(QStringLiteral("HKEY_CURRENT_USER.reg"), "second damage");
    RegistryStore::resetInstance(folder.path());
    RegistryStore::instance().takeDamageNotice();

    QFile first(folder.file(QStringLiteral("HKEY_CURRENT_USER.reg.bad")));
    // A second copy gets .1 appended instead of replacing the first.
    QFile second(folder.file(QStringLiteral("HKEY_CURRENT_USER.reg.bad.1")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("first damage"));
    EXPECT_EQ(second.readAll(), QByteArray("second damage"));
}

} // namespace
