/*
 * Tests MciDeviceTable, which opens MCI devices from command strings, chooses the driver from the
 * extension and device type entries in the ini files at MciWinIniPath and MciSystemIniPath, and
 * routes later commands to a device by its alias. FakeDevice stands in for every registered driver
 * and reports through info product which driver opened which file. Receiver collects the notify
 * flags posted to it. The fixture deletes both files and seeds them again before each test, so ini
 * edits made by one test do not reach the next; the tests then edit the files between opens and
 * expect each open to follow the edits.
 */
#include "media/mci/MciDeviceTable.h"
#include "media/mci/MciConfiguration.h"
#include "platform/IniProfile.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace sonolux;

namespace {

// A device that records what it is asked and plays for as long as told.
class FakeDevice : public MciDevice
{
public:
    FakeDevice(QString driver, QString type) : driver_(std::move(driver)), type_(std::move(type)) {}
    QString deviceType() const override { return type_; }
    long open(const QString& element, bool) override
    {
        element_ = element;
        // For a .noVideo file every driver but mciwave.drv answers kUseAudioDriver, and the
        // audio-driver test expects mciwave.drv to end up holding the file.
        if (element.endsWith(QLatin1String(".noVideo")) && driver_ != "mciwave.drv")
            return MciDeviceTable::kUseAudioDriver;
        // .bad elements fail with MCIERR_INVALID_FILE, so the table's error path can be tested
        // without a broken media file.
        return element.endsWith(QLatin1String(".bad")) ? MCIERR_INVALID_FILE : MCI_NO_ERROR;
    }
    long play(const MciPlayRequest&) override
    {
        playing_ = true;
        return 0;
    }
    long pause() override { return 0; }
    long resume() override { return 0; }
    long stop() override
    {
        playing_ = false;
        return 0;
    }
    long seek(MciSeekKind, qint64) override { return 0; }
    // Only the product item is answered, with the driver name and the opened element; this is how
    // the tests see which driver the table picked.
    long info(MciInfoItem item, QString* answer) override
    {
        if (item != MciInfoItem::Product)
            return MCIERR_UNRECOGNIZED_KEYWORD;
        *answer = driver_ + QLatin1Char(' ') + element_;
        return 0;
    }
    bool isPlaying() const override { return playing_; }
    // Public so a test can end a play by hand; isPlaying and mode read it.
    bool playing_ = false;

protected:
    qint64 positionMs() const override { return 0; }
    qint64 lengthMs() const override { return 1000; }
    QString mode() const override { return playing_ ? "playing" : "stopped"; }

private:
    QString driver_;
    QString type_;
    QString element_;
};

class Receiver : public QObject
{
public:
    // Notify events are recorded in arrival order; any other event goes to the base class.
    bool event(QEvent* e) override
    {
        if (e->type() != MciNotifyEvent::eventType())
            return QObject::event(e);
        flags.push_back(static_cast<MciNotifyEvent*>(e)->flags());
        return true;
    }
    std::vector<int> flags;
};

class MciDeviceTableTest : public ::testing::Test
{
protected:
    // Deleting both ini files before seeding gives each test the seeded configuration, since a
    // second seed does not restore entries that were changed (see the first test).
    void SetUp() override
    {
        QFile::remove(MciWinIniPath());
        QFile::remove(MciSystemIniPath());
        SeedMciConfiguration();
        for (const char* driver : {"mciwave.drv", "mciseq.drv", "mciqtz.drv", "mcicda.drv"}) {
            const QString name = QString::fromLatin1(driver);
            // Each driver is registered under its file name, and the factory remembers the last
            // device it made so a test can reach into it.
            table.registerDriver(name, [this, name](const QString& type) {
                auto d = std::make_unique<FakeDevice>(name, type == "cdaudio" ? "cdaudio" : type);
                last = d.get();
                return d;
            });
        }
    }

    // Returns the answer text, with the error code through the optional pointer; code() serves
    // when only the error matters.
    QString send(const QString& command, long* error = nullptr)
    {
        QString answer;
        const long e = table.send(command, &answer, nullptr);
        if (error)
            *error = e;
        return answer;
    }

    long code(const QString& command) { return table.send(command, nullptr, nullptr); }

    sonolux::test::FixtureFolder folder;
    MciDeviceTable table;
    FakeDevice* last = nullptr;
};

} // namespace

// The seed maps extensions whatever their case, and FindInstalledMciDeviceType gives the spelling
// installed, here MPEGVideo for mpegvideo.
TEST_F(MciDeviceTableTest, SeedsOnlyOnFirstStartAndKeepsChanges)
{
    EXPECT_EQ(MciDeviceTypeForExtension("WAV"), QStringLiteral("waveaudio"));
    EXPECT_EQ(MciDeviceTypeForExtension("kar"), QStringLiteral("sequencer"));
    EXPECT_EQ(MciDeviceTypeForExtension("cda"), QStringLiteral("cdaudio"));
    EXPECT_EQ(FindInstalledMciDeviceType("mpegvideo"), QStringLiteral("MPEGVideo"));
    EXPECT_EQ(MciDriverFileForDeviceType("MPEGVideo"), QStringLiteral("mciqtz.drv"));

    // Changes the user made survive a second seed: the deleted wav entry stays gone, and a full
    // Windows path to the driver is reduced to its lower-case file name.
    DeleteIniKey(MciWinIniPath(), "mci extensions", "wav");
    WriteIniString(MciSystemIniPath(), "mci", "sequencer", "C:\\WINDOWS\\SYSTEM\\MCISEQ.DRV");
    SeedMciConfiguration();
    EXPECT_TRUE(MciDeviceTypeForExtension("wav").isEmpty());
    EXPECT_EQ(MciDriverFileForDeviceType("sequencer"), QStringLiteral("mciseq.drv"));
}

TEST_F(MciDeviceTableTest, OpensByExtensionAndFollowsTheIniFiles)
{
    const QString wav = folder.write("a b/song.wav", "x");
    // The path holds a blank, so it is quoted.
    EXPECT_EQ(send("open \"" + wav + "\" alias GoMci"), QStringLiteral("1"));
    EXPECT_EQ(send("info GoMci product"), "mciwave.drv " + wav);
    // Aliases are looked up whatever their case.
    EXPECT_EQ(send("capability gomci device type"), QStringLiteral("waveaudio"));
    EXPECT_EQ(code("close all"), 0);
    // close all leaves no device open.
    EXPECT_EQ(table.openCount(), 0);

    // The user gives wav files to another device type: the device changes.
    WriteIniString(MciWinIniPath(), "mci extensions", "wav", "sequencer");
    // The ini files are read at each open, so the new extension mapping takes effect without a new
    // seed.
    EXPECT_EQ(code("open \"" + wav + "\" alias GoMci"), 0);
    EXPECT_EQ(send("info GoMci product"), "mciseq.drv " + wav);
    code("close GoMci");

    // ...or the device type to another driver.
    WriteIniString(MciSystemIniPath(), "mci", "sequencer", "mcicda.drv");
    EXPECT_EQ(code("open \"" + wav + "\" alias GoMci"), 0);
    EXPECT_EQ(send("info GoMci product"), "mcicda.drv " + wav);
    code("close GoMci");

    // A driver we do not have, and a device type that is not installed.
    WriteIniString(MciSystemIniPath(), "mci", "sequencer", "mystery.drv");
    // A driver name with no registered factory fails with MCIERR_CANNOT_LOAD_DRIVER, and a type
    // that is not installed fails with MCIERR_INVALID_DEVICE_NAME.
    EXPECT_EQ(code("open \"" + wav + "\" alias GoMci"), MCIERR_CANNOT_LOAD_DRIVER);
    WriteIniString(MciWinIniPath(), "mci extensions", "wav", "NoSuchType");
    EXPECT_EQ(code("open \"" + wav + "\" alias GoMci"), MCIERR_INVALID_DEVICE_NAME);
    // An explicit type skips the extension lookup, so the same file still opens with waveaudio.
    EXPECT_EQ(code("open \"" + wav + "\" type waveaudio alias GoMci"), 0);
    EXPECT_EQ(send("info GoMci product"), "mciwave.drv " + wav);
}

TEST_F(MciDeviceTableTest, OpenErrors)
{
    const QString wav = folder.write("song.wav", "x");
    const QString odd = folder.write("song.xyz", "x");
    const QString bad = folder.write("broken.bad", "x");
    // Mapping .bad to waveaudio lets the open reach FakeDevice and get its MCIERR_INVALID_FILE.
    WriteIniString(MciWinIniPath(), "mci extensions", "bad", "waveaudio");
    EXPECT_EQ(code("open " + folder.file("missing.wav") + " alias GoMci"), MCIERR_FILE_NOT_FOUND);
    // A directory, a named pipe and /dev/zero are each refused with MCIERR_FILE_NOT_FOUND, even
    // when the extension or the type would name a driver.
    EXPECT_EQ(code("open " + folder.path() + " alias GoMci"), MCIERR_FILE_NOT_FOUND);
    // An existing file whose extension has no mapping gives MCIERR_EXTENSION_NOT_FOUND.
    EXPECT_EQ(code("open " + odd + " alias GoMci"), MCIERR_EXTENSION_NOT_FOUND);
    const QString pipe = folder.file("pipe.mid");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(code("open " + pipe + " alias GoMci"), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(code("open /dev/zero type waveaudio alias GoMci"), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(code("open " + bad + " alias GoMci"), MCIERR_INVALID_FILE);
    // None of the failed opens may leave an entry in the table.
    EXPECT_EQ(table.openCount(), 0);
    EXPECT_EQ(code("open " + wav + " alias GoMci"), 0);
    // Duplicate aliases are compared without regard to case.
    EXPECT_EQ(code("open " + wav + " alias goMCI"), MCIERR_DUPLICATE_ALIAS);
    // all names every device, so it can be neither an alias nor the target of play.
    EXPECT_EQ(code("open " + wav + " alias all"), MCIERR_CANNOT_USE_ALL);
    EXPECT_EQ(code("play nobody"), MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(code("close nobody"), MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(code("play all"), MCIERR_CANNOT_USE_ALL);
    // The waveaudio device does not take number of tracks, and where is not a command it answers.
    EXPECT_EQ(code("status GoMci number of tracks"), MCIERR_UNRECOGNIZED_KEYWORD);
    EXPECT_EQ(code("where GoMci source"), MCIERR_UNRECOGNIZED_COMMAND);
}

TEST_F(MciDeviceTableTest, FileWithoutPictureGoesToTheAudioDriver)
{
    // MPEGVideo maps to mciqtz.drv, whose FakeDevice answers kUseAudioDriver for this extension,
    // so the open must go on with mciwave.drv.
    WriteIniString(MciWinIniPath(), "mci extensions", "novideo", "MPEGVideo");
    const QString file = folder.write("clip.noVideo", "x");
    EXPECT_EQ(code("open " + file + " alias GoMci"), 0);
    EXPECT_EQ(send("info GoMci product"), "mciwave.drv " + file);
}

TEST_F(MciDeviceTableTest, TheCdDriveIsSharedOnlyWhenBothAskForIt)
{
    // The first opener asked for shareable, so a second opener must ask for it too in order to
    // share.
    EXPECT_EQ(code("open cdaudio shareable alias GoMci"), 0);
    EXPECT_EQ(send("capability GoMci device type"), QStringLiteral("cdaudio"));
    EXPECT_EQ(code("open cdaudio alias Other"), MCIERR_MUST_USE_SHAREABLE);
    EXPECT_EQ(code("open cdaudio shareable alias Other"), 0);
    EXPECT_EQ(code("close all"), 0);
    // With no alias the device name itself serves as one, as the capability line below uses.
    EXPECT_EQ(code("open cdaudio"), 0);
    EXPECT_EQ(send("capability cdaudio device type"), QStringLiteral("cdaudio"));
    // The drive is now held without shareable, so even a shareable open is refused.
    EXPECT_EQ(code("open cdaudio shareable alias x"), MCIERR_MUST_USE_SHAREABLE);
}

TEST_F(MciDeviceTableTest, NotifyPostsWhenThePlayEndsOrIsInterrupted)
{
    const QString wav = folder.write("song.wav", "x");
    Receiver receiver;
    ASSERT_EQ(table.send("open " + wav + " alias GoMci notify", nullptr, &receiver), 0);
    FakeDevice* device = last;
    // Notifications are posted events, so they arrive only once the event loop runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.flags, (std::vector<int>{MCI_NOTIFY_SUCCESSFUL}));

    // The second play supersedes the first play's notify, and stop then aborts the second; the
    // three flags must come in that order after the open's.
    ASSERT_EQ(table.send("play GoMci notify", nullptr, &receiver), 0);
    ASSERT_EQ(table.send("play GoMci from 10 notify", nullptr, &receiver), 0);
    ASSERT_EQ(table.send("stop GoMci", nullptr, &receiver), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.flags,
              (std::vector<int>{MCI_NOTIFY_SUCCESSFUL, MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_ABORTED}));

    ASSERT_EQ(table.send("play GoMci notify", nullptr, &receiver), 0);
    // No stop is sent, so the table must notice on its own that the device stopped and post
    // success; WaitUntil runs events until then.
    device->playing_ = false; // the play reaches its end
    ASSERT_TRUE(test::WaitUntil([&] { return receiver.flags.size() >= 4; }));
    // Exactly four flags are expected, so the end is reported once and the earlier plays post
    // nothing more.
    ASSERT_EQ(receiver.flags.size(), 4u);
    EXPECT_EQ(receiver.flags.back(), MCI_NOTIFY_SUCCESSFUL);
}
