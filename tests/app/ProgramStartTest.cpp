#include "core/Preferences.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/WaveFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

using namespace sonolux;
using sonolux::test::FixtureFolder;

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

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

bool waitForFile(const QString& path, const QProcess& program)
{
    return test::WaitUntil(
               [&] { return QFile::exists(path) || program.state() != QProcess::Running; }) &&
           QFile::exists(path);
}

void endWithSigterm(QProcess& program)
{
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000)) << "SIGTERM ends the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// Start-up's message boxes come before the program's event loop; a
// termination request while one waits ends the program all the same.
TEST(ProgramStart, SigtermWhileAStartUpMessageWaitsEndsTheProgram)
{
    WritePref(QStringLiteral("NbRun"), QStringLiteral("3"));
    RegistryStore::resetInstance();
    // A damaged settings file: the start says so in a box and waits for OK.
    const QString settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/sonolux/HKEY_CURRENT_USER.reg");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\x89PNG not settings at all");
    file.close();

    QProcess program;
    program.setProcessEnvironment(offscreen());
    program.start(QStringLiteral(SONOLUX_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    // The damaged file is set aside and the lock taken just before the box.
    ASSERT_TRUE(waitForFile(SingleInstance().lockPath(), program));
    ASSERT_TRUE(waitForFile(settings + QStringLiteral(".bad"), program));
    endWithSigterm(program);
    EXPECT_FALSE(QFile::exists(SingleInstance().lockPath())) << "the instance lock is released";

    QFile::remove(settings + QStringLiteral(".bad"));
    RegistryStore::resetInstance();
}

// Under a file-size limit a write fails with EFBIG; it must not end the program.
TEST(ProgramStart, AFileSizeLimitDoesNotEndTheProgram)
{
    WritePref(QStringLiteral("NbRun"), QStringLiteral("3"));
    RegistryStore::resetInstance();

    QProcess program;
    program.setProcessEnvironment(offscreen());
    program.setChildProcessModifier([] {
        // Room for the instance lock, none for the settings files.
        constexpr rlim_t kBytes = 200;
        const rlimit limit{kBytes, kBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(SONOLUX_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    ASSERT_TRUE(waitForFile(SingleInstance().channelPath(), program)) << "started";
    endWithSigterm(program);
}

// What a file manager's "Open with" does while Sonolux runs: a second start
// with the file, from the file's folder. It hands the file over and ends
// without a word, and the running instance goes on.
TEST(ProgramStart, ASecondStartHandsItsFileToTheRunningInstance)
{
    WritePref(QStringLiteral("NbRun"), QStringLiteral("3"));
    RegistryStore::resetInstance();
    FixtureFolder files;
    test::WaveTone tone;
    tone.seconds = 0.5;
    files.write(QStringLiteral("Album/it's.wav"), test::MakeWave(tone));

    QProcess running;
    running.setProcessEnvironment(offscreen());
    running.start(QStringLiteral(SONOLUX_PROGRAM), {});
    ASSERT_TRUE(running.waitForStarted(30000));
    ASSERT_TRUE(waitForFile(SingleInstance().channelPath(), running))
        << "the running instance listens for later starts";

    QProcess second;
    second.setProcessEnvironment(offscreen());
    second.setWorkingDirectory(files.file(QStringLiteral("Album")));
    second.start(QStringLiteral(SONOLUX_PROGRAM), {QStringLiteral("it's.wav")});
    ASSERT_TRUE(second.waitForFinished(60000)) << "no \"already open\" box waits";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(running.state(), QProcess::Running);
    endWithSigterm(running);
}

} // namespace
