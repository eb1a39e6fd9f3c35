// Entry point of every test program: a QApplication (offscreen unless the
// test asks for X11) and private configuration, data and runtime folders, so
// that no test ever reads or writes the real user's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

namespace sonolux::test {
// Defined for each test program by sonolux_add_test().
extern const bool kNeedsX11;
} // namespace sonolux::test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray root = QFile::encodeName(home.path());
    for (const char* sub : {"config", "data", "cache", "runtime", "home"}) {
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    }
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
    setenv("HOME", (root + "/home").constData(), 1);

    // Windows are drawn offscreen unless the program tests what only a real X
    // server does (window shapes, embedded video); those skip without one.
    if (!sonolux::test::kNeedsX11 || qEnvironmentVariableIsEmpty("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No test reaches a sound card: the null sink, unless a test chose another.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SONOLUX_AUDIO_SINK", "null", 0);

    QApplication app(argc, argv);
    // Text formats written by the program use '.' as decimal point whatever
    // the locale; libmpv insists on it as well.
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
