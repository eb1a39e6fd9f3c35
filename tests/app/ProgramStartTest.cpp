#include "core/Preferences.h"
#include "platform/Registry.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

using namespace sonolux;

namespace {

QProcessEnvironment environmentWithout(const QStringList& names)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : names)
        env.remove(name);
    return env;
}

TEST(ProgramStart, WithoutADisplayItSaysSoInOneLineAndFails)
{
    QProcess program;
    program.setProcessEnvironment(
        environmentWithout({QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                            QStringLiteral("QT_QPA_PLATFORM")}));
    program.start(QStringLiteral(SONOLUX_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "no abort";
    EXPECT_EQ(program.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError()).trimmed();
    EXPECT_TRUE(errors.contains(QStringLiteral("display"))) << errors.toStdString();
    EXPECT_EQ(errors.count(QLatin1Char('\n')), 0) << errors.toStdString();
}

TEST(ProgramStart, SigtermEndsTheRunInAnOrderlyWay)
{
    // A later run (not the first): the loading notice leads straight to the main window.
    WritePref(QStringLiteral("NbRun"), QStringLiteral("3"));

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(SONOLUX_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(30000));

    // The instance lock is taken once the signal handlers are in place.
    const QString lock = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                         QStringLiteral("/sonolux.lock");
    test::WaitUntil([&] { return QFile::exists(lock) || program.state() != QProcess::Running; });
    ASSERT_TRUE(QFile::exists(lock));

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    RegistryStore::resetInstance();
    EXPECT_EQ(ReadPref(QStringLiteral("NbRun"), QString()), QStringLiteral("4"));
    EXPECT_EQ(ReadPref(QStringLiteral("AppPath"), QString()), QStringLiteral(SONOLUX_PROGRAM));
    EXPECT_FALSE(QFile::exists(lock)) << "the instance lock is released";
}

} // namespace
