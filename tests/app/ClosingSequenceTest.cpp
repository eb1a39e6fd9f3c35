#include "core/AppHooks.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "platform/Registry.h"
#include "platform/TerminationSignals.h"
#include "ui/Sono.h"

#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <csignal>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

class ClosingSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegistryStore::resetInstance(folder.path());
        SetLanguageOffset(0);
    }
    void TearDown() override
    {
        appHooks() = AppHooks{};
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
    appHooks().closeAll = [&] {
        devicesClosed = true;
        EXPECT_EQ(pref("NbRun"), QStringLiteral("<none>"))
            << "devices close before anything is stored";
    };
    Sono sono;
    sono.resize(700, 500);
    sono.move(30, 40);
    sono.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sono));
    sono.setLeftPaneWidth(250);
    sono.close();

    EXPECT_TRUE(devicesClosed);
    EXPECT_EQ(pref("NbRun"), QStringLiteral("1"));
    EXPECT_EQ(pref("SonoWidth"), QString::number(700 * 15));
    EXPECT_EQ(pref("SonoHeight"), QString::number(500 * 15));
    EXPECT_EQ(pref("SonoLeft"), QString::number(sono.frameGeometry().x() * 15));
    EXPECT_EQ(pref("JTabW"), QString::number(sono.leftPaneWidth()));
    EXPECT_EQ(pref("AppPath"), QApplication::applicationFilePath());
}

TEST_F(ClosingSequenceTest, TwoExitsRaiseTheCounterByTwo)
{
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
    std::raise(SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(!sono.isVisible(), 10000);
    EXPECT_EQ(pref("NbRun"), QStringLiteral("1"));
}

TEST_F(ClosingSequenceTest, ChoosingALanguageRelabelsTheWindowAndIsStored)
{
    Sono sono;
    EXPECT_EQ(sono.menu(QStringLiteral("mnuShell"))->title(), LoadText(1));
    bool told = false;
    QObject::connect(&sono, &Sono::languageChanged, [&] { told = true; });
    sono.menuAction(QStringLiteral("mnuLang2(1)"))->trigger();
    EXPECT_TRUE(told);
    EXPECT_EQ(pref("SonoLang"), QStringLiteral("1"));
    EXPECT_EQ(sono.menu(QStringLiteral("mnuShell"))->title(), TextAt(1001));
    EXPECT_EQ(sono.menuAction(QStringLiteral("mnuSortBy(1)"))->text(), TextAt(1045));
    EXPECT_EQ(sono.menu(QStringLiteral("mnuLang"))->title(), QStringLiteral("Langage"));
    EXPECT_TRUE(sono.menuAction(QStringLiteral("mnuLang2(1)"))->isChecked());
    sono.menuAction(QStringLiteral("mnuLang2(0)"))->trigger();
    EXPECT_EQ(sono.menu(QStringLiteral("mnuShell"))->title(), TextAt(1));
}

TEST_F(ClosingSequenceTest, EveryCaptionOfTheTableIsPresentInBothLanguages)
{
    Sono sono;
    const QStringList named = {QStringLiteral("mnuNew"),       QStringLiteral("mnuOpen"),
                               QStringLiteral("mnuSave"),      QStringLiteral("mnuCommand(4)"),
                               QStringLiteral("mnuSortNot"),   QStringLiteral("mnuFind"),
                               QStringLiteral("mnuUnScan(1)"), QStringLiteral("mnuAssociate")};
    for (int offset : {0, 1000}) {
        SetLanguageOffset(offset);
        sono.relabel();
        for (const QString& name : named) {
            QAction* action = sono.menuAction(name);
            ASSERT_NE(action, nullptr) << name.toStdString();
            EXPECT_FALSE(action->text().isEmpty()) << name.toStdString() << " at offset " << offset;
        }
    }
}

TEST_F(ClosingSequenceTest, FeaturesNotInstalledAreOfferedDisabled)
{
    Sono sono;
    EXPECT_FALSE(sono.menuAction(QStringLiteral("mnuOpen"))->isEnabled());
    EXPECT_TRUE(sono.menuAction(QStringLiteral("mnuTrayQuit"))->isEnabled());
    QMenu* options = sono.menu(QStringLiteral("mnuOptions"));
    emit options->aboutToShow();
    EXPECT_FALSE(sono.menuAction(QStringLiteral("mnuSpeed"))->isEnabled())
        << "a sub-menu with nothing enabled inside is greyed";
    sono.menuAction(QStringLiteral("mnuSpeed2(1)"))->setEnabled(true);
    emit options->aboutToShow();
    EXPECT_TRUE(sono.menuAction(QStringLiteral("mnuSpeed"))->isEnabled());
}

} // namespace
