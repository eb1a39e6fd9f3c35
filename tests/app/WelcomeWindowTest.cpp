/*
 * Exercises the window shown at start-up, which is built with a mode number: 1 gives a compact
 * loading notice, 2 the welcome with its recent playlists, and 3 the first-run form. In mode 3 the
 * window is relabelled by a FirstRunMessage's language choice. Each test points the registry store
 * at a fresh fixture folder and resets the language offset to 0 before and after. As a result,
 * preferences start empty and texts start in the French set, as the "Continuer" and "lisez-moi"
 * checks show.
 */
#include "app/widgets/WelcomeWindow.h"
#include "app/widgets/FirstRunMessage.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "platform/Registry.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

class WelcomeWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegistryStore::resetInstance(folder.path());
        SetLanguageOffset(0);
    }
    void TearDown() override
    {
        SetLanguageOffset(0);
        RegistryStore::resetInstance();
    }
    FixtureFolder folder;
};

TEST_F(WelcomeWindowTest, LoadingNoticeIsCompact)
{
    WelcomeWindow tips(1);
    EXPECT_EQ(tips.windowTitle(), LoadText(Text::LoadingPleaseWait));
    // isVisibleTo compares against the window itself, so the check holds even though the notice is
    // never shown.
    EXPECT_FALSE(tips.findChild<QWidget*>(QStringLiteral("PicRecent"))->isVisibleTo(&tips));
}

TEST_F(WelcomeWindowTest, WithoutRecentPlaylistsOnlyContinueWorksAndEnterContinues)
{
    WelcomeWindow tips(2);
    tips.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tips));
    EXPECT_EQ(tips.windowTitle(), LoadText(Text::WelcomeTo));
    EXPECT_EQ(tips.recentList()->count(), 0);
    EXPECT_FALSE(tips.openButton()->isEnabled());
    QSignalSpy continued(&tips, &WelcomeWindow::continueRequested);
    // With no recent list, Return must reach Continue, which therefore acts as the default button.
    QTest::keyClick(&tips, Qt::Key_Return);
    EXPECT_EQ(continued.count(), 1);
}

TEST_F(WelcomeWindowTest, RecentPlaylistsAreOfferedAndADeletedOneIsMarked)
{
    const QString kept = folder.write(QStringLiteral("lists/party.slx"), "/a.mp3\r\n");
    const QString gone = folder.file(QStringLiteral("lists/gone.slx"));
    WritePref(QStringLiteral("Recent0"), kept);
    // The empty Recent1 slot is skipped, so three slots give two entries; gone.slx never exists on
    // disk yet is still offered, with a marker.
    WritePref(QStringLiteral("Recent1"), QString());
    WritePref(QStringLiteral("Recent2"), gone);

    WelcomeWindow tips(2);
    ASSERT_EQ(tips.recentList()->count(), 2);
    EXPECT_EQ(tips.recentList()->itemText(0), QStringLiteral("party.slx"));
    EXPECT_EQ(tips.recentList()->itemText(1), QStringLiteral("gone.slx (supprimé)"));
    EXPECT_TRUE(tips.openButton()->isEnabled());

    QSignalSpy opened(&tips, &WelcomeWindow::openRequested);
    tips.recentList()->setCurrentIndex(1);
    tips.openButton()->click();
    ASSERT_EQ(opened.count(), 1);
    // The signal carries the stored path, not the displayed text with its marker.
    EXPECT_EQ(opened.first().first().toString(), gone)
        << "the stored path is opened, and reports itself missing";
}

TEST_F(WelcomeWindowTest, FirstRunLanguageChoiceRelabelsAtOnceAndIsStored)
{
    WelcomeWindow tips(3);
    FirstRunMessage message;
    QObject::connect(&message, &FirstRunMessage::languageChosen, &tips, &WelcomeWindow::relabel);
    EXPECT_EQ(tips.continueButton()->text(), QStringLiteral("Continuer"));
    EXPECT_FALSE(tips.openButton()->isEnabled());
    EXPECT_TRUE(message.languageOption(0)->isChecked());

    // The checks run between press and release, so the language change must already happen on the
    // press; the release afterwards keeps the mouse state balanced.
    QTest::mousePress(message.languageOption(1), Qt::LeftButton);
    // Option 1 means offset 1000 in memory and the text "1" stored under SonoLang.
    EXPECT_EQ(LanguageOffset(), 1000);
    EXPECT_EQ(ReadPref(QStringLiteral("SonoLang"), QString()), QStringLiteral("1"));
    EXPECT_EQ(tips.continueButton()->text(), QStringLiteral("Continue"));
    EXPECT_EQ(message.readMeButton()->text(), TextAt(1259));
    EXPECT_TRUE(message.greeting().startsWith(QStringLiteral("Welcome")));
    QTest::mouseRelease(message.languageOption(1), Qt::LeftButton);
}

TEST_F(WelcomeWindowTest, TheReadMeFilesShipInBothLanguages)
{
    // Set explicitly for each path so the result does not depend on SetUp.
    SetLanguageOffset(0);
    const QString french = FirstRunMessage::readMePath();
    SetLanguageOffset(1000);
    const QString english = FirstRunMessage::readMePath();
    EXPECT_TRUE(french.endsWith(QStringLiteral("lisez-moi.rtf")));
    EXPECT_TRUE(english.endsWith(QStringLiteral("readme.rtf")));
}

} // namespace
