/*
 * Exercises Sono's closing sequence with a fresh settings store per test. Playback devices must
 * close before any preference is stored. The run counter NbRun and the window placement are
 * written, and placement is skipped when the window is minimised and partly skipped when it is
 * maximised. SIGTERM runs the same closing. A window holding unsaved work can stop the quit, or,
 * when nobody can be asked, has its work kept through keepForRecovery and closes. Also checks
 * relabelling when the language changes, that every action has text in both languages, and that
 * menus whose items are not installed are greyed.
 */
#include "core/PlaybackControl.h"
#include "core/Preferences.h"
#include "core/Seam.h"
#include "core/TextTable.h"
#include "core/UnsavedWork.h"
#include "platform/Registry.h"
#include "platform/TerminationSignals.h"
#include "ui/Sono.h"

#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

// Stands in for playback: records when the devices are closed.
class ClosingPlayback : public PlaybackControl
{
public:
    // closeAll calls onClose_, which lets a test both count the closing and check what was already
    // stored at that moment. The provision member makes this object the PlaybackControl that Sono
    // closes.
    explicit ClosingPlayback(std::function<void()> onClose) : onClose_(std::move(onClose)) {}
    void openCurrentAndPlay() override {}
    void closeAll() override { onClose_(); }
    bool isPlaying() const override { return false; }
    void command(TransportCommand) override {}

private:
    std::function<void()> onClose_;
    SeamProvision<PlaybackControl> provision_{this};
};

class ClosingSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test stores preferences in its own folder and starts at language offset 0, the one
        // the French item restores. TearDown resets both so no test sees another's settings.
        RegistryStore::resetInstance(folder.path());
        SetLanguageOffset(0);
    }
    void TearDown() override
    {
        SetLanguageOffset(0);
        RegistryStore::resetInstance();
    }

    static QString pref(const char* name)
    {
        return ReadPref(QLatin1String(name), QStringLiteral("<none>"));
    }

    FixtureFolder folder;
};

TEST_F(ClosingSequenceTest, ClosingStoresCounterPlacementPaneAndProgramPath)
{
    bool devicesClosed = false;
    ClosingPlayback playback([&] {
        devicesClosed = true;
        // This runs inside closeAll, so NbRun must still be absent when the devices close.
        EXPECT_EQ(pref("NbRun"), QStringLiteral("<none>"))
            << "devices close before anything is stored";
    });
    Sono sono;
    sono.resize(700, 500);
    sono.move(30, 40);
    sono.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sono));
    // The pane width is set before closing so that JTabW records 250.
    sono.setLeftPaneWidth(250);
    sono.close();

    EXPECT_TRUE(devicesClosed);
    EXPECT_EQ(pref("NbRun"), QStringLiteral("1"));
    // Sizes are stored at 15 units per pixel: a width of 700 gives 10500.
    EXPECT_EQ(pref("SonoWidth"), QString::number(700 * 15));
    EXPECT_EQ(pref("SonoHeight"), QString::number(500 * 15));
    EXPECT_EQ(pref("SonoLeft"), QString::number(sono.frameGeometry().x() * 15));
    EXPECT_EQ(pref("JTabW"), QString::number(sono.leftPaneWidth()));
    EXPECT_EQ(pref("AppPath"), QApplication::applicationFilePath());
}

TEST_F(ClosingSequenceTest, TwoExitsRaiseTheCounterByTwo)
{
    // Both windows share the fixture's store, so the counter goes from 1 to 2.
    for (int run = 0; run < 2; ++run) {
        Sono sono;
        sono.show();
        sono.close();
    }
    EXPECT_EQ(pref("NbRun"), QStringLiteral("2"));
}

TEST_F(ClosingSequenceTest, ClosingWhileMinimisedStoresNoPlacement)
{
    Sono sono;
    sono.showMinimized();
    // The window system reports minimising asynchronously, so the test waits for the state before
    // closing.
    ASSERT_TRUE(test::WaitUntil([&] { return sono.isMinimized(); }));
    sono.close();
    EXPECT_EQ(pref("NbRun"), QStringLiteral("1"));
    for (const char* name : {"SonoLeft", "SonoTop", "SonoWidth", "SonoHeight", "JTabW"})
        EXPECT_EQ(pref(name), QStringLiteral("<none>")) << name;
}

TEST_F(ClosingSequenceTest, ClosingWhileMaximisedKeepsTheLastNormalPlacement)
{
    Sono sono;
    sono.showMaximized();
    ASSERT_TRUE(test::WaitUntil([&] { return sono.isMaximized(); }));
    sono.close();
    // Maximised, no size is written, but the pane width still is.
    EXPECT_EQ(pref("SonoWidth"), QStringLiteral("<none>"));
    EXPECT_NE(pref("JTabW"), QStringLiteral("<none>"));
}

TEST_F(ClosingSequenceTest, TerminationSignalRunsTheSameClosing)
{
    Sono sono;
    TerminationSignals signalsToClose;
    QObject::connect(&signalsToClose, &TerminationSignals::terminationRequested, &sono,
                     [&sono] { sono.close(); });
    sono.show();
    // TerminationSignals turns the process's own SIGTERM into terminationRequested. The wait
    // allows up to 10 s for the event loop to deliver it and close the window.
    std::raise(SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(!sono.isVisible(), 10000);
    EXPECT_EQ(pref("NbRun"), QStringLiteral("1"));
}

// A window holding work, as the karaoke maker does: closing asks its user,
// who may keep it open; once told there is nobody to ask, it keeps the work
// for recovery and closes.
class WorkWindow : public QWidget, public UnsavedWork
{
public:
    // While userKeepsIt is true and nobodyToAsk_ is false, closeEvent refuses to close.
    bool userKeepsIt = true;
    bool askInABox = false; // the question waits in a modal box, as a real one does
    // Counts keepForRecovery calls: 0 means the user was asked, and at least 1 means the
    // unattended path ran.
    int kept = 0;

    QString keepForRecovery() override
    {
        ++kept;
        // After this, any later close accepts, whatever userKeepsIt says and without opening the
        // box.
        nobodyToAsk_ = true;
        return QStringLiteral("recovery.kok");
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        bool keep = userKeepsIt && !nobodyToAsk_;
        if (askInABox && !nobodyToAsk_)
            keep = QMessageBox::question(this, QStringLiteral("Work"), QStringLiteral("Close?"),
                                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes;
        if (keep)
            event->ignore();
        else
            event->accept();
    }

private:
    bool nobodyToAsk_ = false;
};

TEST_F(ClosingSequenceTest, AWindowWhoseUserKeepsItsWorkStopsTheQuit)
{
    // Both quit routes are checked. Each pass has its own settings folder, so NbRun starts
    // unwritten every time.
    const struct
    {
        const char* what;
        std::function<void(Sono&)> quit;
    } ways[] = {
        {"Quit in the tray's menu", [](Sono& sono) { sono.action(MainAction::Quit)->trigger(); }},
        {"the window's close button", [](Sono& sono) { sono.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        FixtureFolder settings;
        RegistryStore::resetInstance(settings.path());
        int devicesClosed = 0;
        ClosingPlayback playback([&] { ++devicesClosed; });
        Sono sono;
        bool closingTold = false;
        QObject::connect(&sono, &Sono::closing, [&] { closingTold = true; });
        sono.show();
        WorkWindow work;
        work.show();

        // The first quit is refused by the work window. Nothing of the closing may have happened:
        // no signal, no device closed, no counter stored.
        way.quit(sono);
        EXPECT_TRUE(sono.isVisible());
        EXPECT_TRUE(work.isVisible());
        EXPECT_FALSE(sono.hasClosed());
        EXPECT_FALSE(closingTold);
        EXPECT_EQ(devicesClosed, 0) << "playback goes on";
        EXPECT_EQ(pref("NbRun"), QStringLiteral("<none>"));
        EXPECT_EQ(work.kept, 0) << "the user is there to ask";

        // Asked again, the user lets the work go.
        work.userKeepsIt = false;
        // This time the work window accepts, so the devices close exactly once and the counter is
        // stored.
        way.quit(sono);
        EXPECT_FALSE(work.isVisible());
        EXPECT_TRUE(sono.hasClosed());
        EXPECT_EQ(devicesClosed, 1);
        EXPECT_EQ(pref("NbRun"), QStringLiteral("1"));
    }
}

TEST_F(ClosingSequenceTest, WithNobodyToAskTheWorkIsKeptAndTheProgramEnds)
{
    Sono sono;
    sono.show();
    WorkWindow work;
    work.show();
    // userKeepsIt is still true here, yet the work is kept once and the window closes.
    sono.closeUnattended();
    EXPECT_EQ(work.kept, 1);
    EXPECT_FALSE(work.isVisible());
    EXPECT_TRUE(sono.hasClosed());
    EXPECT_EQ(pref("NbRun"), QStringLiteral("1"));
}

TEST_F(ClosingSequenceTest, ATerminationRequestWhileTheUserIsAskedEndsTheProgram)
{
    Sono sono;
    sono.show();
    WorkWindow work;
    work.askInABox = true;
    work.show();
    // The request comes while the question waits for an answer.
    bool asked = false;
    // trigger below waits in the question box's nested event loop. The timer fires inside it every
    // 20 ms, and the asked flag makes it call closeUnattended only once.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!asked && qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            sono.closeUnattended();
        }
    });
    watcher.start(20);
    // The expectations after this line rely on trigger returning only once the box has gone.
    sono.action(MainAction::Quit)->trigger();
    EXPECT_TRUE(asked);
    EXPECT_GE(work.kept, 1);
    EXPECT_FALSE(work.isVisible());
    EXPECT_TRUE(sono.hasClosed());
}

TEST_F(ClosingSequenceTest, ChoosingALanguageRelabelsTheWindowAndIsStored)
{
    Sono sono;
    EXPECT_EQ(sono.menu(MainMenu::File)->title(), LoadText(Text::FileMenu));
    bool told = false;
    QObject::connect(&sono, &Sono::languageChanged, [&] { told = true; });
    sono.action(MainAction::LanguageEnglish)->trigger();
    EXPECT_TRUE(told);
    // English is stored as "1", and its texts sit at offset 1000: File menu text 1 becomes
    // TextAt(1001).
    EXPECT_EQ(pref("SonoLang"), QStringLiteral("1"));
    EXPECT_EQ(sono.menu(MainMenu::File)->title(), TextAt(1001));
    EXPECT_EQ(sono.action(MainAction::SortByPath)->text(), TextAt(1045));
    // The Language menu keeps the same title in both languages.
    EXPECT_EQ(sono.menu(MainMenu::Language)->title(), QStringLiteral("Langage"));
    EXPECT_TRUE(sono.action(MainAction::LanguageEnglish)->isChecked());
    sono.action(MainAction::LanguageFrench)->trigger();
    EXPECT_EQ(sono.menu(MainMenu::File)->title(), TextAt(1));
}

TEST_F(ClosingSequenceTest, EveryCaptionOfTheTableIsPresentInBothLanguages)
{
    Sono sono;
    // Offsets 0 and 1000 are the two languages. Separators have no text and are skipped.
    for (int offset : {0, 1000}) {
        SetLanguageOffset(offset);
        sono.relabel();
        for (int i = 0; i < static_cast<int>(MainAction::Count); ++i) {
            QAction* action = sono.action(static_cast<MainAction>(i));
            ASSERT_NE(action, nullptr) << "item " << i;
            if (action->isSeparator())
                continue;
            EXPECT_FALSE(action->text().isEmpty())
                << action->objectName().toStdString() << " at offset " << offset;
        }
        for (int i = 0; i < static_cast<int>(MainMenu::Count); ++i)
            ASSERT_NE(sono.menu(static_cast<MainMenu>(i)), nullptr) << "menu " << i;
    }
}

TEST_F(ClosingSequenceTest, FeaturesNotInstalledAreOfferedDisabled)
{
    Sono sono;
    EXPECT_FALSE(sono.action(MainAction::OpenList)->isEnabled());
    EXPECT_TRUE(sono.action(MainAction::Quit)->isEnabled());
    QMenu* options = sono.menu(MainMenu::Options);
    // Emitting aboutToShow runs the menu's update without showing it. The Speed sub-menu is greyed
    // until one of its items, such as SpeedNormal, is enabled.
    emit options->aboutToShow();
    EXPECT_FALSE(sono.menu(MainMenu::Speed)->menuAction()->isEnabled())
        << "a sub-menu with nothing enabled inside is greyed";
    sono.action(MainAction::SpeedNormal)->setEnabled(true);
    emit options->aboutToShow();
    EXPECT_TRUE(sono.menu(MainMenu::Speed)->menuAction()->isEnabled());
}

} // namespace
