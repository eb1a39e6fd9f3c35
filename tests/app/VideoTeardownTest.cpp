// The whole program on a real X server, as a user goes through it: a video
// plays, its window is closed, the karaoke window is opened, the tracks
// change there, and the program quits; many times in a row. No request may
// reach the X server for a window that is gone: Xlib's own error handler
// would end the program on the spot.
#include "app/widgets/ProgramSession.h"
#include "core/Preferences.h"
#include "platform/Registry.h"
#include "playback/PlaybackEngine.h"
#include "playlist/Playlist.h"
#include "ui/MainActions.h"
#include "ui/Sono.h"

#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/VideoFixture.h"
#include "tests/support/fixtures/WaveFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <cstdio>

#include <X11/Xlib.h>
// Xlib's names for event types hide Qt's.
#undef KeyPress
#undef KeyRelease

using namespace sonolux;
using namespace sonolux::test;

namespace {

// Every X error of the run: Xlib's (any display of the process) and those
// Qt reports of its own connection.
std::atomic<int> xlibErrors{0};
QStringList qtErrors;
QtMessageHandler previousMessages = nullptr;

int countXlibError(Display*, XErrorEvent* event)
{
    ++xlibErrors;
    std::fprintf(stderr, "X error %d on request %d, resource 0x%lx\n", int(event->error_code),
                 int(event->request_code), event->resourceid);
    return 0;
}

void countQtError(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QLatin1String("XCB error")))
        qtErrors << text;
    if (previousMessages)
        previousMessages(type, context, text);
}

QWidget* visibleWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

TEST(VideoTeardown, PlayingAVideoThenQuittingLeavesNoWindowInUseAfterItIsGone)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    FixtureFolder settings;
    FixtureFolder files;
    VideoClip clip;
    clip.seconds = 20.0;
    ASSERT_TRUE(WriteTestVideo(files.file(QStringLiteral("1 film.mp4")), clip));
    WaveTone tone;
    tone.seconds = 20.0;
    files.write(QStringLiteral("2 chanson.wav"), MakeWave(tone));
    ASSERT_TRUE(WriteTestVideo(files.file(QStringLiteral("3 clip.mp4")), clip));
    const QString list =
        files.write(QStringLiteral("soirée.m3u"), "1 film.mp4\r\n2 chanson.wav\r\n3 clip.mp4\r\n");

    previousMessages = qInstallMessageHandler(countQtError);
    const XErrorHandler before = XSetErrorHandler(countXlibError);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        RegistryStore::resetInstance(settings.path());
        playlistStore().clear();
        WritePref(QStringLiteral("NbRun"), QStringLiteral("4"));
        {
            ProgramSession session({list});
            ASSERT_TRUE(session.begin());
            Sono& sono = *session.mainWindow();
            auto* engine = sono.findChild<PlaybackEngine*>();
            ASSERT_TRUE(engine);
            session.run();

            // The video plays in its window; the window is closed.
            QWidget* video = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (video = visibleWindow("FrmVideo")) != nullptr; }));
            ASSERT_TRUE(WaitUntil([&] { return engine->display().position().value > 300; }));
            video->close();
            ASSERT_FALSE(engine->isOpen());

            // The karaoke window; F4 there goes through the list: the song,
            // the second video (its window again), the first one.
            sono.action(MainAction::Karaoke)->trigger();
            QWidget* karaoke = nullptr;
            ASSERT_TRUE(
                WaitUntil([&] { return (karaoke = visibleWindow("frmKaraoke")) != nullptr; }));
            for (int next = 0; next < 3; ++next) {
                QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
                QApplication::sendEvent(karaoke, &f4);
                ASSERT_TRUE(WaitUntil([&] { return engine->isOpen(); }));
                ASSERT_TRUE(WaitUntil([&] {
                    return engine->isPlaying() && engine->display().position().value > 200;
                }));
            }
            // A video plays when the program quits.
            ASSERT_TRUE(visibleWindow("FrmVideo"));
            sono.close();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(xlibErrors.load(), 0);
        // Nothing the run did may have put Xlib's own handler, which ends
        // the process at the next error, in the place of the program's.
        const XErrorHandler now = XSetErrorHandler(countXlibError);
        EXPECT_EQ(now, &countXlibError);
        EXPECT_TRUE(qtErrors.isEmpty()) << qtErrors.join(QLatin1Char('\n')).toStdString();
    }
    XSetErrorHandler(before);
    qInstallMessageHandler(previousMessages);
    playlistStore().clear();
    RegistryStore::resetInstance();
}

} // namespace
