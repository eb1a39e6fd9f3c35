// The karaoke maker's unsaved marks at the program's end: kept when the user
// says so, written to a recovery file when nobody can be asked, and offered
// back when the maker next opens on the song.
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "karaoke/SyncFile.h"
#include "karaoke/widgets/FrmKOK.h"
#include "karaoke/widgets/KaraokeMakerPort.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "ui/Sono.h"

#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

using namespace sonolux;
using namespace sonolux::karaoke;
using sonolux::test::FixtureFolder;

namespace {

// Stands in for the player: the track and lyrics come from the fixture, reopen gives back the same
// track, and the playback and window calls do nothing, so the maker runs without a real player.
class Port : public KaraokeMakerPort
{
public:
    QString track;
    QString folder;
    QString lyrics;
    QString currentPath() const override { return track; }
    QString displayName() const override { return QStringLiteral("Ma chanson.mp3"); }
    QString nameCdTrack(QWidget*) override { return QString(); }
    QString lyricsText() const override { return lyrics; }
    QString lyricsFolder() const override { return folder; }
    void closeMedia() override {}
    void play() override {}
    QString reopen() override { return track; }
    qint64 position() const override { return 0; }
    void setMainWindowAway(bool) override {}
};

// Answers every question box with `button` and notes what it asked.
class Answerer
{
public:
    explicit Answerer(QMessageBox::StandardButton button)
    {
        // The boxes are modal, so the test's own code is blocked inside the box's event loop; the
        // timer fires from within that loop and answers.
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                questions << box->text();
                // The question is noted before the click so tests can count and read it once the
                // box is gone.
                box->button(button)->click();
            }
        });
        timer_.start(20);
    }
    QStringList questions;

private:
    // The timer lives with the object, so answering stops when the Answerer's scope ends, which
    // keeps a No meant for one close from answering a later box.
    QTimer timer_;
};

class MakerRecovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Points the registry and the program folder at fixture folders; the recovery file is
        // expected under the program folder, as the unattended test checks.
        RegistryStore::resetInstance(settings.path());
        SetProgramFolderOverride(program.path());
        SetLanguageOffset(0);
        port.track = songs.file(QStringLiteral("Ma chanson.mp3"));
        port.folder = songs.file(QStringLiteral("lyrics"));
        port.lyrics = QStringLiteral("Bon²jour les a²mis\nc'est u²ne chan²son");
    }
    void TearDown() override
    {
        // Undoes both overrides so later tests see the default registry and program folder.
        SetProgramFolderOverride(QString());
        RegistryStore::resetInstance();
    }

    // A maker whose song is marked to the end and not saved.
    FrmKOK* markedMaker()
    {
        auto* maker = new FrmKOK(port);
        maker->maker().Prepare(port.lyrics);
        maker->maker().StartPlaying();
        // One click per syllable row, at 1000, 1250, 1500 ms and so on, marks every syllable,
        // which is what makes Unsaved() true.
        for (int k = 0; k < maker->maker().Table().Count(); ++k)
            maker->maker().Click(1000 + 250 * k);
        maker->show();
        return maker;
    }

    FixtureFolder settings;
    FixtureFolder program;
    FixtureFolder songs;
    Port port;
};

TEST_F(MakerRecovery, TheUserWhoKeepsTheMarksKeepsTheProgram)
{
    Sono sono;
    sono.show();
    // The QPointer clears if the maker is deleted, so the checks below can tell whether it
    // survived the quit.
    QPointer<FrmKOK> maker = markedMaker();
    {
        Answerer no(QMessageBox::No);
        // Quitting the main window makes the open maker ask; answering No keeps the marks, so the
        // quit is dropped and no recovery file is written.
        sono.action(MainAction::Quit)->trigger();
        EXPECT_EQ(no.questions.size(), 1) << "the maker asked";
    }
    EXPECT_FALSE(sono.hasClosed());
    ASSERT_TRUE(maker);
    EXPECT_TRUE(maker->isVisible());
    EXPECT_TRUE(maker->maker().Unsaved());
    EXPECT_FALSE(QFileInfo::exists(maker->RecoveryFilePath())) << "nothing to recover";
    delete maker;
}

TEST_F(MakerRecovery, ClosingTheMakerHalfWayThroughTheMarksAsksFirst)
{
    auto* maker = new FrmKOK(port);
    maker->maker().Prepare(port.lyrics);
    maker->maker().StartPlaying();
    maker->maker().Click(1000);
    maker->maker().Click(1250);
    maker->show();
    // Unsaved() stays false until every syllable is marked, yet closing must still ask because two
    // marks would be lost.
    ASSERT_FALSE(maker->maker().Unsaved()) << "the song is not marked to its end yet";
    {
        Answerer no(QMessageBox::No);
        // close() returns false when the answer is No, and the window stays shown.
        EXPECT_FALSE(maker->close());
        EXPECT_EQ(no.questions.size(), 1) << "the maker asked before losing two marks";
    }
    EXPECT_TRUE(maker->isVisible());
    {
        Answerer yes(QMessageBox::Yes);
        EXPECT_TRUE(maker->close());
    }
    delete maker;
}

TEST_F(MakerRecovery, MarksKeptAtAnUnattendedEndAreOfferedBack)
{
    QVector<qint32> times;
    QString recovery;
    int count = 0;
    {
        // The main window lives in its own scope so it is gone before the maker is opened on the
        // song again.
        Sono sono;
        sono.show();
        QPointer<FrmKOK> maker = markedMaker();
        for (const SyncEntry& entry : maker->maker().Table().Entries())
            times << entry.Time;
        recovery = maker->RecoveryFilePath();
        count = maker->maker().Table().Count();
        EXPECT_TRUE(recovery.startsWith(program.path()));
        Answerer none(QMessageBox::No);
        // An unattended close asks nobody and puts the marks in the recovery file rather than in
        // the song's own file.
        sono.closeUnattended();
        EXPECT_TRUE(none.questions.isEmpty()) << "nobody is asked";
        EXPECT_TRUE(sono.hasClosed());
        // The maker's deletion may come after closeUnattended returns, so the test waits until the
        // QPointer clears.
        EXPECT_TRUE(test::WaitUntil([&] { return maker.isNull(); })) << "the maker went";
    }
    SyncFile kept;
    ASSERT_TRUE(kept.ReadSyncFile(recovery));
    EXPECT_EQ(kept.Count(), count);
    EXPECT_GT(count, 0);
    EXPECT_FALSE(QFileInfo::exists(port.folder + QStringLiteral("/Ma chanson.kok")))
        << "the song's own file is not written behind the user's back";

    // The next time the maker opens on the song, it offers the marks back.
    Answerer yes(QMessageBox::Yes);
    // The constructor itself asks about the recovery file; the Answerer is already running, so the
    // question is answered during construction and counted before the next line.
    FrmKOK again(port);
    ASSERT_EQ(yes.questions.size(), 1);
    EXPECT_TRUE(yes.questions.first().contains(recovery));
    EXPECT_TRUE(again.maker().Unsaved()) << "they wait to be saved where they belong";
    QVector<qint32> resumed;
    for (const SyncEntry& entry : again.maker().Table().Entries())
        resumed << entry.Time;
    EXPECT_EQ(resumed, times);
    EXPECT_EQ(again.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(),
              port.lyrics);

    // The recovery file is checked only after both SaveSyncFile and Saved() have run.
    ASSERT_TRUE(again.SaveSyncFile());
    again.maker().Saved();
    EXPECT_FALSE(QFileInfo::exists(recovery)) << "saved, the recovery file goes";
}

} // namespace
