#include "tests/media/mci/MciTestSupport.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/VideoFixture.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <X11/Xlib.h>

using namespace sonolux;
using namespace sonolux::test;

namespace {

// Keeps the flags of the notifications it receives.
class NotifyLog : public QObject
{
public:
    QList<int> flags;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != MciNotifyEvent::eventType())
            return QObject::event(e);
        flags.append(static_cast<MciNotifyEvent*>(e)->flags());
        return true;
    }
};

} // namespace

// The video window hands its picture box to the device by its window id;
// the picture must appear inside that widget.
TEST(VideoEmbedded, PlaysInsideAWidgetOfOurs)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    FixtureFolder folder;
    const QString path = folder.file("clip.mp4");
    VideoClip clip;
    clip.width = 320;
    clip.height = 240;
    clip.seconds = 6;
    ASSERT_TRUE(WriteTestVideo(path, clip));

    QWidget window;
    window.setWindowTitle("Video");
    window.setStyleSheet("background: #202020");
    window.setGeometry(100, 100, 360, 280);
    QWidget screen(&window); // the picture box the video is drawn into
    screen.setGeometry(20, 20, 320, 240);
    screen.setAttribute(Qt::WA_NativeWindow);
    screen.setStyleSheet("background: black");
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return window.isVisible(); }));
    QApplication::processEvents();

    ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
    ASSERT_EQ(MciCode(QStringLiteral("window GoMci handle %1").arg(screen.winId())), 0);
    EXPECT_EQ(MciNumber("status GoMci window handle"), qint64(screen.winId()));
    ASSERT_EQ(MciCode("put GoMci destination"), 0);
    ASSERT_EQ(MciCode("play GoMci"), 0);
    ASSERT_TRUE(WaitUntil([] { return MciNumber("status GoMci position") > 1500; }));

    // Grab the whole screen, as the video window's screenshot does. The test
    // pattern is colourful; an empty black box is one colour. The picture
    // reaches the screen a little after the position moves: grab until it
    // shows or the deadline passes.
    QImage shot;
    const QPoint origin = screen.mapToGlobal(QPoint(0, 0));
    auto coloursInside = [&] {
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QSet<QRgb> colours;
        for (int y = 10; y < 230; y += 10)
            for (int x = 10; x < 310; x += 10)
                colours.insert(shot.pixel(origin.x() + x, origin.y() + y) & 0xF0F0F0);
        return colours.size();
    };
    EXPECT_TRUE(WaitUntil([&] { return coloursInside() > 8; }))
        << coloursInside() << " distinct colours inside the widget";
    // For a look at it: SONOLUX_TEST_SHOTS names a folder to keep the picture in.
    const QString shots = qEnvironmentVariable("SONOLUX_TEST_SHOTS");
    if (!shots.isEmpty())
        shot.save(QDir(shots).filePath(QStringLiteral("video-embedded.png")));
    EXPECT_EQ(MciCode("close all"), 0);
}

// Given no window, the device shows the picture in one of its own, as MCI's
// video devices do; "status window handle" names it.
TEST(VideoEmbedded, WithoutAWindowTheDeviceShowsItsOwn)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    FixtureFolder folder;
    const QString path = folder.file("anim.mkv");
    VideoClip clip;
    clip.width = 200;
    clip.height = 150;
    clip.seconds = 4;
    clip.withAudio = false;
    ASSERT_TRUE(WriteTestVideo(path, clip));
    ASSERT_EQ(MciCode("open " + path + " type Animation1 alias GoMci"), 0);
    EXPECT_EQ(Mci("capability GoMci device type"), QStringLiteral("animation"));
    const qint64 handle = MciNumber("status GoMci window handle");
    ASSERT_GT(handle, 0);
    QWindow* own = nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (qint64(w->winId()) == handle)
            own = w;
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->isVisible());
    ASSERT_EQ(MciCode("play GoMci"), 0);
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(own->size(), QSize(200, 150));
    ASSERT_TRUE(WaitUntil([] { return MciNumber("status GoMci position") > 1000; }));
    EXPECT_EQ(MciCode("window GoMci state hide"), 0);
    EXPECT_FALSE(own->isVisible());
    EXPECT_EQ(MciCode("close all"), 0);
}

TEST(VideoEmbedded, FullScreenPlaysInMpvsOwnWindowAndComesBack)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    FixtureFolder folder;
    const QString path = folder.file("clip.avi");
    VideoClip clip;
    clip.seconds = 5;
    ASSERT_TRUE(WriteTestVideo(path, clip));
    QWidget box;
    box.resize(320, 240);
    box.setAttribute(Qt::WA_NativeWindow);
    box.show();
    ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
    ASSERT_EQ(MciCode(QStringLiteral("window GoMci handle %1").arg(box.winId())), 0);
    ASSERT_EQ(MciCode("play GoMci fullscreen"), 0);
    ASSERT_TRUE(WaitUntil([] { return MciNumber("status GoMci position") > 500; }));
    const qint64 before = MciNumber("status GoMci position");
    // Back into the window, from where full screen was.
    ASSERT_EQ(MciCode("play GoMci"), 0);
    EXPECT_GE(MciNumber("status GoMci position") + 100, before);
    ASSERT_TRUE(WaitForStop("GoMci"));
    EXPECT_EQ(MciNumber("status GoMci position"), MciNumber("status GoMci length"));
    EXPECT_EQ(MciCode("close all"), 0);
}

// Full screen is the player's own window, which has the keyboard and the
// mouse: there Escape, the window's full screen key and a double click end
// the full screen play where it was, and its notification says it was cut
// short. The next plain play goes on in our window from there.
TEST(VideoEmbedded, LeavingFullScreenOnThePlayersWindowStopsItWhereItWas)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    if (!HaveXdotool())
        GTEST_SKIP() << "needs xdotool to press keys in another window";
    FixtureFolder folder;
    const QString path = folder.file("clip.mp4");
    VideoClip clip;
    clip.seconds = 30;
    ASSERT_TRUE(WriteTestVideo(path, clip));
    QWidget box;
    box.resize(320, 240);
    box.setAttribute(Qt::WA_NativeWindow);
    box.show();

    const struct
    {
        const char* how;
        std::function<bool(const QString&)> leave;
    } ways[] = {
        {"Escape", [](const QString& w) { return PressKey(w, QStringLiteral("Escape")); }},
        {"F12", [](const QString& w) { return PressKey(w, QStringLiteral("F12")); }},
        {"double click", [](const QString& w) { return DoubleClick(w); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
        ASSERT_EQ(MciCode(QStringLiteral("window GoMci handle %1").arg(box.winId())), 0);
        NotifyLog log;
        ASSERT_EQ(mciSendString("play GoMci fullscreen notify", nullptr, &log), 0);
        QString fullScreen;
        ASSERT_TRUE(WaitUntil([&] {
            fullScreen = FindOwnWindow(QStringLiteral("mpv"));
            return !fullScreen.isEmpty() && MciNumber("status GoMci position") > 500;
        }));

        ASSERT_TRUE(way.leave(fullScreen));
        ASSERT_TRUE(WaitUntil([&] { return !log.flags.isEmpty(); }));
        EXPECT_EQ(log.flags, QList<int>{MCI_NOTIFY_ABORTED});
        EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("stopped"));
        const qint64 left = MciNumber("status GoMci position");
        EXPECT_GT(left, 500);
        EXPECT_LT(left, MciNumber("status GoMci length"));
        EXPECT_TRUE(HoldsStill([] { return MciNumber("status GoMci position"); }));
        EXPECT_TRUE(FindOwnWindow(QStringLiteral("mpv")).isEmpty()) << "the full screen stays";

        ASSERT_EQ(MciCode("play GoMci"), 0);
        EXPECT_GE(MciNumber("status GoMci position") + 100, left);
        EXPECT_TRUE(WaitUntil([&] { return MciNumber("status GoMci position") > left + 300; }));
        EXPECT_EQ(MciCode("close all"), 0);
    }
}

// Paused full screen, the play is not over: its notify waits, and the user
// leaving full screen then ends it as aborted. The play stays paused where
// it was, its picture back in the window, and a "play" goes on there.
TEST(VideoEmbedded, LeavingAPausedFullScreenPlayKeepsItPausedInTheWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    if (!HaveXdotool())
        GTEST_SKIP() << "needs xdotool to press keys in another window";
    FixtureFolder folder;
    const QString path = folder.file("clip.mp4");
    VideoClip clip;
    clip.seconds = 30;
    ASSERT_TRUE(WriteTestVideo(path, clip));
    QWidget box;
    box.resize(320, 240);
    box.setAttribute(Qt::WA_NativeWindow);
    box.show();
    ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
    ASSERT_EQ(MciCode(QStringLiteral("window GoMci handle %1").arg(box.winId())), 0);
    NotifyLog log;
    ASSERT_EQ(mciSendString("play GoMci fullscreen notify", nullptr, &log), 0);
    QString fullScreen;
    ASSERT_TRUE(WaitUntil([&] {
        fullScreen = FindOwnWindow(QStringLiteral("mpv"));
        return !fullScreen.isEmpty() && MciNumber("status GoMci position") > 500;
    }));

    ASSERT_EQ(MciCode("pause GoMci"), 0);
    const qint64 paused = MciNumber("status GoMci position");
    EXPECT_TRUE(HoldsStill([&] { return log.flags.size(); }, 300)) << "still under way";
    EXPECT_TRUE(log.flags.isEmpty());

    ASSERT_TRUE(PressKey(fullScreen, QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntil([&] { return !log.flags.isEmpty(); }));
    EXPECT_EQ(log.flags, QList<int>{MCI_NOTIFY_ABORTED});
    EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("paused"));
    EXPECT_NEAR(double(MciNumber("status GoMci position")), double(paused), 100.0);
    EXPECT_TRUE(HoldsStill([] { return MciNumber("status GoMci position"); }));
    // The paused picture is in the box.
    const auto colours = [&] {
        const QImage shot = box.screen()->grabWindow(box.winId()).toImage();
        QSet<QRgb> seen;
        for (int y = 10; y < shot.height(); y += 10)
            for (int x = 10; x < shot.width(); x += 10)
                seen.insert(shot.pixel(x, y) & 0xF0F0F0);
        return seen.size();
    };
    EXPECT_TRUE(WaitUntil([&] { return colours() > 8; }));

    ASSERT_EQ(MciCode("play GoMci"), 0);
    EXPECT_TRUE(WaitUntil([&] { return MciNumber("status GoMci position") > paused + 300; }));
    EXPECT_EQ(log.flags.size(), 1);
    EXPECT_EQ(MciCode("close all"), 0);
}

namespace {

int xlibErrors = 0;

int countXlibError(Display*, XErrorEvent* event)
{
    ++xlibErrors;
    std::fprintf(stderr, "X error %d on request %d\n", int(event->error_code),
                 int(event->request_code));
    return 0;
}

} // namespace

// The widget the picture is drawn into can go while the video plays (its
// window closed for good, the program quitting): the player lets go of it
// first and plays on without a picture. Had it gone on using the window,
// the X errors would come when it closes, with Xlib's own handler, which
// ends the process, put back in place by the player; and that handler must
// not stay behind either.
TEST(VideoEmbedded, TheWindowCanGoWhileTheVideoPlays)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    FixtureFolder folder;
    const QString path = folder.file("clip.mp4");
    VideoClip clip;
    clip.seconds = 20;
    ASSERT_TRUE(WriteTestVideo(path, clip));
    XErrorHandler before = XSetErrorHandler(countXlibError);
    xlibErrors = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        auto window = std::make_unique<QWidget>();
        window->setGeometry(100, 100, 360, 280);
        auto* screen = new QWidget(window.get());
        screen->setGeometry(20, 20, 320, 240);
        screen->setAttribute(Qt::WA_NativeWindow);
        window->show();
        ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));

        ASSERT_EQ(MciCode("open " + path + " alias GoMci"), 0);
        ASSERT_EQ(MciCode(QStringLiteral("window GoMci handle %1").arg(screen->winId())), 0);
        ASSERT_EQ(MciCode("play GoMci"), 0);
        ASSERT_TRUE(WaitUntil([] { return MciNumber("status GoMci position") > 500; }));
        window.reset();
        const qint64 at = MciNumber("status GoMci position");
        EXPECT_TRUE(WaitUntil([&] { return MciNumber("status GoMci position") > at + 300; }));
        EXPECT_EQ(Mci("status GoMci mode"), QStringLiteral("playing"));
        EXPECT_EQ(MciCode("close all"), 0);
        EXPECT_EQ(xlibErrors, 0);
        // The program's handler is in place again.
        XErrorHandler now = XSetErrorHandler(countXlibError);
        EXPECT_EQ(now, &countXlibError);
    }
    XSetErrorHandler(before);
}
