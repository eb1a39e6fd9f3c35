// The video window on a real X server: sizes, screenshots, speeds and the
// slideshow with the libmpv device drawing into the window.
#include "core/AppState.h"
#include "platform/Folders.h"
#include "playback/MciChannel.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playlist/Playlist.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/AnimationFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/VideoFixture.h"
#include "video/widgets/FrmVideo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sonolux {
namespace {

// How many distinct colours a picture holds, sampled on a grid: a black or
// blank frame has one.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += std::max(1, image.height() / 16))
        for (int x = 0; x < image.width(); x += std::max(1, image.width() / 16))
            colours.insert(image.pixel(x, y) & 0xF0F0F0);
    return int(colours.size());
}

// Whether the surface's lower right quarter shows a picture on screen (the
// picture fills the surface, not only the corner it started in).
bool showsPictureToTheCorner(QWidget* surface, int minimumColours)
{
    const QImage all = surface->screen()->grabWindow(surface->winId()).toImage();
    const QImage corner =
        all.copy(all.width() / 2, all.height() / 2, all.width() / 2, all.height() / 2);
    return colourCount(corner) >= minimumColours;
}

// Where a test leaves pictures of the window to be looked at, when asked.
void keepShot(const QPixmap& shot, const QString& name)
{
    const QString dir = qEnvironmentVariable("SONOLUX_TEST_SHOTS");
    if (!dir.isEmpty() && !shot.isNull())
        shot.save(QDir(dir).filePath(name));
}

// A 320 x 240 clip with colour bars, as most of these tests play.
bool writeClip(const QString& path, double seconds)
{
    test::VideoClip clip;
    clip.width = 320;
    clip.height = 240;
    clip.seconds = seconds;
    return test::WriteTestVideo(path, clip);
}

struct Player
{
    TrackDisplay display;
    PlaybackEngine engine{playlistStore(), display};
    Transport transport{engine};
    FrmVideo video{transport};
    Player() { engine.setVideoWindow(&video); }
    ~Player()
    {
        engine.CloseAll();
        playlistStore().clear();
    }
};

// A display of its own with a window manager, for the checks of stacking
// and focus, which only a window manager decides: Xvfb and IceWM are
// started for the run and stopped with it.
class DesktopWithWindowManager
{
public:
    DesktopWithWindowManager()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("icewm")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            return;
        for (int n = 150; n < 200 && display_.isEmpty(); ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            server_.start(QStringLiteral("Xvfb"),
                          {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!server_.waitForStarted())
                return;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (test::WaitUntil([&] { return QFile::exists(socket); }, 30000))
                display_ = QStringLiteral(":%1").arg(n);
        }
        if (display_.isEmpty())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        manager_.setProcessEnvironment(env);
        manager_.start(QStringLiteral("icewm"), {});
        // The manager is at work once it names itself on the root window.
        ready_ = manager_.waitForStarted() &&
                 test::WaitUntil(
                     [&] {
                         QProcess xprop;
                         xprop.setProcessEnvironment(env);
                         xprop.start(
                             QStringLiteral("xprop"),
                             {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                         xprop.waitForFinished();
                         return xprop.readAllStandardOutput().contains("window id");
                     },
                     30000);
    }
    ~DesktopWithWindowManager()
    {
        for (QProcess* p : {&manager_, &server_}) {
            p->terminate();
            if (!p->waitForFinished(10000))
                p->kill();
        }
    }
    bool ready() const { return ready_; }
    const QString& display() const { return display_; }

private:
    QProcess server_;
    QProcess manager_;
    QString display_;
    bool ready_ = false;
};

// Runs one test of this program again in a child, on `display`; true when
// it passed there.
::testing::AssertionResult passesOnDisplay(const QString& test, const QString& display)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("SONOLUX_TEST_WINDOW_MANAGER"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FrmVideoWindowTest.") + test});
    if (!child.waitForFinished(300000))
        return ::testing::AssertionFailure() << "the child did not finish";
    const QString out = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        !out.contains(QLatin1String("[  PASSED  ] 1 test")))
        return ::testing::AssertionFailure() << out.toStdString();
    return ::testing::AssertionSuccess();
}

// The client windows of the display from the bottom to the top, as the
// window manager stacks them.
QList<quint64> stackingOrder()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished();
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400007, 0x600003"
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    QList<quint64> order;
    for (const QString& id : out.section(QLatin1Char('#'), 1).split(QLatin1Char(','))) {
        bool ok = false;
        const quint64 value = id.trimmed().toULongLong(&ok, 16);
        if (ok)
            order.append(value);
    }
    return order;
}

bool above(quint64 upper, quint64 lower)
{
    const QList<quint64> order = stackingOrder();
    return order.contains(upper) && order.contains(lower) &&
           order.indexOf(upper) > order.indexOf(lower);
}

// A video started from the main window (a double click in its list) comes
// in front of it, whether the video window appears or was already open
// behind it, and it takes the focus when it appears.
TEST(FrmVideoWindowTest, TheVideoComesInFrontOfTheWindowItWasStartedFrom)
{
    if (qEnvironmentVariableIsEmpty("SONOLUX_TEST_WINDOW_MANAGER")) {
        DesktopWithWindowManager desktop;
        if (!desktop.ready())
            GTEST_SKIP() << "needs Xvfb, icewm and xprop";
        EXPECT_TRUE(passesOnDisplay(
            QStringLiteral("TheVideoComesInFrontOfTheWindowItWasStartedFrom"), desktop.display()));
        return;
    }
    test::FixtureFolder folder;
    playlistStore().clear();
    for (const char* name : {"first.mp4", "second.mp4"}) {
        const QString path = folder.file(QString::fromLatin1(name));
        ASSERT_TRUE(writeClip(path, 20.0));
        playlistStore().AddPlaylistItem(path);
    }
    // The main window the video window belongs to, large enough to cover it.
    QWidget main;
    main.setWindowTitle(QStringLiteral("Sonolux"));
    main.setGeometry(100, 100, 900, 700);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    TrackDisplay display;
    PlaybackEngine engine{playlistStore(), display};
    Transport transport{engine};
    auto* video = new FrmVideo(transport, &main);
    engine.setVideoWindow(video);
    const auto mainId = quint64(main.winId());

    // It appears: in front, and active.
    transport.command(TransportCommand::Next);
    ASSERT_TRUE(test::WaitUntil([&] { return video->isVisible(); }));
    const auto videoId = quint64(video->winId());
    EXPECT_TRUE(test::WaitUntil([&] { return above(videoId, mainId); }, 10000));
    EXPECT_TRUE(test::WaitUntil([&] { return video->isActiveWindow(); }, 10000));

    // The user goes back to the main window, which covers the video...
    main.raise();
    main.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return above(mainId, videoId); }, 10000));
    // ... and starts the next one there: it comes in front again.
    transport.command(TransportCommand::Next);
    ASSERT_EQ(playlistStore().activePosition(), 2);
    EXPECT_TRUE(test::WaitUntil([&] { return above(videoId, mainId); }, 10000));
    // The picture is what the screen shows there.
    QScreen* screen = video->screen()->screen();
    EXPECT_TRUE(test::WaitUntil([&] {
        const QRect r(video->screen()->mapToGlobal(QPoint(0, 0)), video->screen()->size());
        return colourCount(screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage()) >
               4;
    }));
    keepShot(screen->grabWindow(0), QStringLiteral("video-in-front.png"));
    engine.CloseAll();
    playlistStore().clear();
}

TEST(FrmVideoWindowTest, PlaysAtNormalAndDoubleAndSavesTheFrameAsBmp)
{
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("pattern clip.mp4"));
    test::VideoClip clip;
    clip.width = 320;
    clip.height = 240;
    clip.seconds = 6.0;
    clip.videoCodec = QStringLiteral("libx264");
    ASSERT_TRUE(test::WriteTestVideo(path, clip));
    playlistStore().clear();
    playlistStore().AddPlaylistItem(path);
    Player p;
    FrmVideo& video = p.video;

    p.transport.command(TransportCommand::Next);
    ASSERT_EQ(p.engine.deviceKind(), QStringLiteral("video"));
    ASSERT_TRUE(test::WaitUntil([&] { return video.isVisible(); }));
    EXPECT_EQ(video.screen()->size(), QSize(320, 240));
    EXPECT_EQ(video.sizeIndex(), 1);
    // The keys belong to the window: it must be the active one.
    video.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&video));
    ASSERT_TRUE(test::WaitUntil([&] { return p.display.position().value > 300; }));

    // The surface shows the picture, as the screen sees it.
    ASSERT_TRUE(test::WaitUntil([&] {
        QScreen* s = video.screen()->screen();
        return colourCount(s->grabWindow(video.screen()->winId()).toImage()) > 4;
    }));
    keepShot(video.screen()->screen()->grabWindow(video.winId()), QStringLiteral("normal.png"));

    // F7: "Double" doubles the picture, the bar stays above it.
    QTest::keyClick(&video, Qt::Key_F7);
    EXPECT_EQ(video.sizeIndex(), 2);
    ASSERT_TRUE(test::WaitUntil([&] { return video.screen()->size() == QSize(640, 480); }));
    EXPECT_EQ(video.screen()->y(), video.toolBar()->height());
    ASSERT_TRUE(test::WaitUntil([&] { return showsPictureToTheCorner(video.screen(), 3); }));
    keepShot(video.screen()->screen()->grabWindow(video.winId()), QStringLiteral("double.png"));

    // Ctrl+X twice: two BMP files of the frame at the source's size, the
    // second one named with an x.
    const QString images = QDir(ProgramFolder()).filePath(QStringLiteral("Images"));
    QTest::keyClick(&video, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&video, Qt::Key_X, Qt::ControlModifier);
    for (const char* name : {"pattern clip.bmp", "pattern clipx.bmp"}) {
        const QString shot = QDir(images).filePath(QString::fromLatin1(name));
        QImage image;
        ASSERT_TRUE(image.load(shot, "BMP")) << name;
        EXPECT_EQ(image.size(), QSize(320, 240)) << name;
        EXPECT_GT(colourCount(image), 4) << name;
        keepShot(QPixmap::fromImage(image), QString::fromLatin1(name) + QStringLiteral(".png"));
    }
    EXPECT_TRUE(p.engine.isPlaying());

    // Escape closes the window and the device.
    QTest::keyClick(&video, Qt::Key_Escape);
    EXPECT_FALSE(video.isVisible());
    EXPECT_FALSE(p.engine.isOpen());
}

// On a screen of twice the density the window's sizes are device-independent
// ("Normal" is the picture's size in the window's units) and the player
// draws the picture on all the screen pixels the surface covers, not on a
// quarter of them. Qt reads the scale when a program starts: the test runs
// its program again with the scale set, and checks there.
TEST(FrmVideoWindowTest, OnATwiceDenserScreenSizesAreDeviceIndependent)
{
    const QString name = QStringLiteral("OnATwiceDenserScreenSizesAreDeviceIndependent");
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QLatin1String("2")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FrmVideoWindowTest.") + name});
        ASSERT_TRUE(child.waitForFinished(300000));
        const QString out = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();
        return;
    }
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(writeClip(path, 20.0));
    playlistStore().clear();
    playlistStore().AddPlaylistItem(path);
    Player p;
    p.transport.command(TransportCommand::Next);
    ASSERT_TRUE(test::WaitUntil([&] { return p.video.isVisible(); }));
    ASSERT_DOUBLE_EQ(p.video.devicePixelRatioF(), 2.0);
    EXPECT_EQ(p.video.sizeIndex(), int(VideoSize::Normal));
    EXPECT_EQ(p.video.screen()->size(), QSize(320, 240));
    QScreen* screen = p.video.screen()->screen();
    ASSERT_TRUE(test::WaitUntil([&] { return showsPictureToTheCorner(p.video.screen(), 3); }));
    const QImage surface = screen->grabWindow(p.video.screen()->winId()).toImage();
    EXPECT_EQ(surface.size(), QSize(640, 480));
    keepShot(screen->grabWindow(p.video.winId()), QStringLiteral("normal-scale-2.png"));
}

// Whether the screen shows a picture from its left edge to its right edge
// along its middle row (a 4:3 picture on a 5:4 screen fills the width).
bool fillsTheScreenWidth(const QImage& screen)
{
    const int y = screen.height() / 2;
    int first = screen.width(), last = -1;
    for (int x = 0; x < screen.width(); ++x)
        if (qGray(screen.pixel(x, y)) > 40) {
            first = std::min(first, x);
            last = x;
        }
    return first < screen.width() / 8 && last > screen.width() * 7 / 8 && colourCount(screen) > 4;
}

TEST(FrmVideoWindowTest, FullScreenCoversTheScreenForEveryKindOfVideo)
{
    // One clip per container and codec family the video devices take.
    const struct
    {
        const char* name;
        const char* video;
        const char* audio;
    } kinds[] = {
        {"clip.mp4", "libx264", "aac"},       {"clip.avi", "mpeg4", "mp2"},
        {"clip.mpg", "mpeg1video", "mp2"},    {"clip.mkv", "libx264", "libvorbis"},
        {"clip.webm", "libvpx", "libvorbis"}, {"clip.mov", "mjpeg", "aac"},
        {"clip.wmv", "wmv2", "wmav2"},        {"clip.ogv", "libtheora", "libvorbis"},
        {"clip.flv", "flv", "libmp3lame"},    {"clip.ts", "mpeg2video", "mp2"},
        {"clip.m4v", "libx264", "aac"},       {"clip.3gp", "h263", "aac"},
        {"clip.asf", "msmpeg4v2", "wmav2"},
    };
    test::FixtureFolder folder;
    appState().FullOK = true;
    appState().Loop = false;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString path = folder.file(QString::fromLatin1(kind.name));
        test::VideoClip clip;
        clip.width = 352;
        clip.height = 288;
        clip.seconds = 12.0;
        clip.videoCodec = QString::fromLatin1(kind.video);
        clip.audioCodec = QString::fromLatin1(kind.audio);
        ASSERT_TRUE(test::WriteTestVideo(path, clip));
        playlistStore().clear();
        playlistStore().AddPlaylistItem(path);
        Player p;
        p.transport.command(TransportCommand::Next);
        ASSERT_EQ(p.engine.deviceKind(), QStringLiteral("video"));
        ASSERT_TRUE(test::WaitUntil([&] { return p.video.isVisible(); }));

        // "Plein écran" plays the clip again over the whole screen.
        p.video.chooseSize(int(VideoSize::FullScreen));
        EXPECT_EQ(p.video.fullScreenFlag(), 1);
        EXPECT_TRUE(p.engine.isPlaying());
        QScreen* screen = QGuiApplication::primaryScreen();
        const bool filled =
            test::WaitUntil([&] { return fillsTheScreenWidth(screen->grabWindow(0).toImage()); });
        keepShot(screen->grabWindow(0), QStringLiteral("fullscreen-%1.png")
                                            .arg(QString::fromLatin1(kind.name).section('.', 1)));
        ASSERT_TRUE(filled);

        // "Normal" brings the next play back into the window.
        p.video.chooseSize(int(VideoSize::Normal));
        EXPECT_EQ(p.video.fullScreenFlag(), 0);
        p.transport.command(TransportCommand::Play);
        ASSERT_TRUE(test::WaitUntil([&] {
            return colourCount(screen->grabWindow(p.video.screen()->winId()).toImage()) > 4;
        }));
        EXPECT_FALSE(fillsTheScreenWidth(screen->grabWindow(0).toImage()));
    }
    appState().FullOK = false;
    appState().Loop = true;
}

// Full screen is the player's own window, which holds the keyboard: Escape
// pressed there brings the picture back into the window, playing on from
// where it was, at the size it had before.
TEST(FrmVideoWindowTest, EscapeInFullScreenBringsThePictureBackIntoTheWindow)
{
    if (!test::HaveXdotool())
        GTEST_SKIP() << "needs xdotool to press a key in the player's window";
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(writeClip(path, 40.0));
    playlistStore().clear();
    playlistStore().AddPlaylistItem(path);
    appState().FullOK = true;
    Player p;
    p.transport.command(TransportCommand::Next);
    ASSERT_TRUE(test::WaitUntil([&] { return p.video.isVisible(); }));

    p.video.chooseSize(int(VideoSize::FullScreen));
    ASSERT_EQ(p.video.fullScreenFlag(), 1);
    QScreen* screen = QGuiApplication::primaryScreen();
    QString player;
    ASSERT_TRUE(test::WaitUntil([&] {
        player = test::FindOwnWindow(QStringLiteral("mpv"));
        return !player.isEmpty() && fillsTheScreenWidth(screen->grabWindow(0).toImage());
    }));
    ASSERT_TRUE(test::WaitUntil([&] { return p.display.position().value > 500; }));

    ASSERT_TRUE(test::PressKey(player, QStringLiteral("Escape")));
    ASSERT_TRUE(test::WaitUntil([&] { return p.video.fullScreenFlag() == 0; }));
    EXPECT_EQ(p.video.sizeIndex(), int(VideoSize::Normal));
    EXPECT_TRUE(p.engine.isPlaying());
    EXPECT_TRUE(p.video.isVisible());
    EXPECT_EQ(p.video.screen()->size(), QSize(320, 240));
    // Playing on in the window from where full screen was left: the picture
    // is in the surface, the screen no longer covered.
    const qint64 left = p.display.position().value;
    EXPECT_LT(left, 20000);
    ASSERT_TRUE(test::WaitUntil([&] { return p.display.position().value > left + 500; }));
    ASSERT_TRUE(test::WaitUntil([&] {
        return colourCount(screen->grabWindow(p.video.screen()->winId()).toImage()) > 4 &&
               !fillsTheScreenWidth(screen->grabWindow(0).toImage());
    }));
    keepShot(screen->grabWindow(0), QStringLiteral("fullscreen-left.png"));
    appState().FullOK = false;
}

// Paused in full screen, the user can still leave it on the player's
// window (Escape, F12, a double click): the window gets its size back and
// shows the paused picture, and resuming plays on in the window.
TEST(FrmVideoWindowTest, LeavingFullScreenWhilePausedStaysInTheWindow)
{
    if (!test::HaveXdotool())
        GTEST_SKIP() << "needs xdotool to press a key in the player's window";
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(writeClip(path, 40.0));
    appState().FullOK = true;
    QScreen* screen = QGuiApplication::primaryScreen();
    const auto devicePosition = [] {
        return MciChannel::queryNumber(QStringLiteral("status"), QStringLiteral("position"));
    };
    const struct
    {
        const char* how;
        std::function<bool(const QString&)> leave;
    } ways[] = {
        {"Escape", [](const QString& w) { return test::PressKey(w, QStringLiteral("Escape")); }},
        {"F12", [](const QString& w) { return test::PressKey(w, QStringLiteral("F12")); }},
        {"double click", [](const QString& w) { return test::DoubleClick(w); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        playlistStore().clear();
        playlistStore().AddPlaylistItem(path);
        Player p;
        p.transport.command(TransportCommand::Next);
        ASSERT_TRUE(test::WaitUntil([&] { return p.video.isVisible(); }));
        p.video.chooseSize(int(VideoSize::Double));
        p.video.chooseSize(int(VideoSize::FullScreen));
        ASSERT_EQ(p.video.fullScreenFlag(), 1);
        QString player;
        ASSERT_TRUE(test::WaitUntil([&] {
            player = test::FindOwnWindow(QStringLiteral("mpv"));
            return !player.isEmpty() && fillsTheScreenWidth(screen->grabWindow(0).toImage());
        }));
        ASSERT_TRUE(test::WaitUntil([&] { return p.display.position().value > 500; }));

        p.transport.command(TransportCommand::PauseResume);
        ASSERT_FALSE(p.engine.isPlaying());
        const qint64 pausedAt = devicePosition();
        ASSERT_TRUE(way.leave(player));
        ASSERT_TRUE(test::WaitUntil([&] { return p.video.fullScreenFlag() == 0; }));
        EXPECT_EQ(p.video.sizeIndex(), int(VideoSize::Double));
        EXPECT_EQ(p.video.screen()->size(), QSize(640, 480));
        EXPECT_FALSE(p.engine.isPlaying());
        // The paused picture is in the window, the screen no longer covered,
        // and it stays where it was paused.
        ASSERT_TRUE(test::WaitUntil([&] {
            return showsPictureToTheCorner(p.video.screen(), 3) &&
                   !fillsTheScreenWidth(screen->grabWindow(0).toImage());
        }));
        EXPECT_NEAR(double(devicePosition()), double(pausedAt), 250.0);
        if (way.how == std::string("Escape"))
            keepShot(screen->grabWindow(0), QStringLiteral("fullscreen-left-paused.png"));

        // Resumed, it plays on in the window, not full screen again.
        p.transport.command(TransportCommand::PauseResume);
        EXPECT_TRUE(p.engine.isPlaying());
        EXPECT_EQ(p.video.fullScreenFlag(), 0);
        ASSERT_TRUE(test::WaitUntil([&] { return devicePosition() > pausedAt + 500; }));
        EXPECT_FALSE(fillsTheScreenWidth(screen->grabWindow(0).toImage()));
        EXPECT_EQ(p.video.screen()->size(), QSize(640, 480));
    }
    appState().FullOK = false;
}

// The player holds the keyboard in full screen; the program's keys typed
// there still work: F1 pauses and resumes, the speed keys change the speed,
// and the play stays full screen.
TEST(FrmVideoWindowTest, TheWindowsKeysWorkInFullScreen)
{
    if (!test::HaveXdotool())
        GTEST_SKIP() << "needs xdotool to press a key in the player's window";
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(writeClip(path, 40.0));
    playlistStore().clear();
    playlistStore().AddPlaylistItem(path);
    appState().FullOK = true;
    Player p;
    p.transport.command(TransportCommand::Next);
    ASSERT_TRUE(test::WaitUntil([&] { return p.video.isVisible(); }));
    p.video.chooseSize(int(VideoSize::FullScreen));
    ASSERT_EQ(p.video.fullScreenFlag(), 1);
    QScreen* screen = QGuiApplication::primaryScreen();
    QString player;
    ASSERT_TRUE(test::WaitUntil([&] {
        player = test::FindOwnWindow(QStringLiteral("mpv"));
        return !player.isEmpty() && fillsTheScreenWidth(screen->grabWindow(0).toImage());
    }));
    const auto deviceSpeed = [] {
        return MciChannel::queryNumber(QStringLiteral("status"), QStringLiteral("speed"));
    };
    const struct
    {
        const char* key;
        bool playing;
        int speed;
    } steps[] = {{"F1", false, 1000},
                 {"F1", true, 1000},
                 {"ctrl+F5", true, 500},
                 {"ctrl+KP_Add", true, 520},
                 {"ctrl+KP_Subtract", true, 500},
                 {"ctrl+F9", true, 4000},
                 {"ctrl+F6", true, 1000}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        ASSERT_TRUE(test::PressKey(player, QString::fromLatin1(step.key)));
        EXPECT_TRUE(test::WaitUntil(
            [&] { return p.engine.isPlaying() == step.playing && p.engine.speed() == step.speed; },
            10000));
        EXPECT_EQ(deviceSpeed(), step.speed);
        EXPECT_EQ(p.video.fullScreenFlag(), 1);
    }
    EXPECT_TRUE(fillsTheScreenWidth(screen->grabWindow(0).toImage()));
    appState().FullOK = false;
}

// The main window's speed menu during full screen changes the speed of the
// full screen play; the picture stays over the whole screen and both speed
// menus show the choice.
TEST(FrmVideoWindowTest, TheMainSpeedMenuKeepsFullScreen)
{
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(writeClip(path, 40.0));
    playlistStore().clear();
    playlistStore().AddPlaylistItem(path);
    appState().FullOK = true;
    Player p;
    p.transport.command(TransportCommand::Next);
    ASSERT_TRUE(test::WaitUntil([&] { return p.video.isVisible(); }));
    p.video.chooseSize(int(VideoSize::FullScreen));
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(
        test::WaitUntil([&] { return fillsTheScreenWidth(screen->grabWindow(0).toImage()); }));
    const struct
    {
        SpeedCommand command;
        int speed;
        int videoItem;
    } cases[] = {{SpeedCommand::Slow, 500, 1},
                 {SpeedCommand::Fast, 2000, 3},
                 {SpeedCommand::Slower, 1980, -1},
                 {SpeedCommand::Normal, 1000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        p.transport.speed(c.command);
        EXPECT_EQ(p.engine.speed(), c.speed);
        EXPECT_EQ(MciChannel::queryNumber(QStringLiteral("status"), QStringLiteral("speed")),
                  c.speed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(p.video.item(QStringLiteral("mnuSpeed2_%1").arg(i))->isChecked(),
                      i == c.videoItem);
        EXPECT_EQ(p.video.fullScreenFlag(), 1);
        EXPECT_TRUE(p.engine.isPlaying());
        // Still over the whole screen a while later.
        EXPECT_TRUE(test::HoldsStill(
            [&] { return fillsTheScreenWidth(screen->grabWindow(0).toImage()) ? 1 : 0; }, 300));
        EXPECT_TRUE(fillsTheScreenWidth(screen->grabWindow(0).toImage()));
    }
    appState().FullOK = false;
}

// The player draws over the surface, yet the mouse stays the window's: a
// right click on the playing picture opens the menu, a double click plays
// the next entry.
TEST(FrmVideoWindowTest, TheMouseOnThePlayingPictureReachesTheWindow)
{
    if (!test::HaveXdotool())
        GTEST_SKIP() << "needs xdotool to click on the picture";
    test::FixtureFolder folder;
    playlistStore().clear();
    for (const char* name : {"first.mp4", "second.mp4"}) {
        const QString path = folder.file(QString::fromLatin1(name));
        ASSERT_TRUE(writeClip(path, 20.0));
        playlistStore().AddPlaylistItem(path);
    }
    Player p;
    p.transport.command(TransportCommand::Next);
    ASSERT_TRUE(test::WaitUntil([&] { return p.video.isVisible(); }));
    QWidget* surface = p.video.screen();
    ASSERT_TRUE(test::WaitUntil([&] { return showsPictureToTheCorner(surface, 3); }));
    const QString window = QString::number(quint64(surface->winId()));

    ASSERT_TRUE(test::RightClick(window));
    ASSERT_TRUE(test::WaitUntil([&] { return p.video.menu()->isVisible(); }));
    p.video.menu()->close();

    ASSERT_EQ(playlistStore().activePosition(), 1);
    ASSERT_TRUE(test::DoubleClick(window));
    ASSERT_TRUE(test::WaitUntil([&] { return playlistStore().activePosition() == 2; }));
    EXPECT_TRUE(p.engine.isPlaying());
}

// Counts the times a widget is shown.
struct ShowCounter : QObject
{
    int shown = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

// An Autodesk animation plays in the device's own window, which comes framed
// as a dialog, sizeable and above the other windows; the video window stays
// out of it.
TEST(FrmVideoWindowTest, AnAnimationPlaysInItsOwnWindowOnTop)
{
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("anim.flc"));
    test::FlicClip clip;
    clip.frames = 100;
    ASSERT_TRUE(test::WriteTestFlic(path, clip));
    playlistStore().clear();
    playlistStore().AddPlaylistItem(path);
    Player p;
    ShowCounter videoShown;
    p.video.installEventFilter(&videoShown);
    p.transport.command(TransportCommand::Next);
    ASSERT_EQ(p.engine.deviceKind(), QStringLiteral("video"));
    EXPECT_EQ(p.display.position().maximum, 5000);
    const auto handle =
        quint64(MciChannel::queryNumber(QStringLiteral("status"), QStringLiteral("window handle")));
    ASSERT_NE(handle, 0u);
    QWindow* own = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() && quint64(w->winId()) == handle)
                own = w;
        return own && own->isExposed() && own->flags().testFlag(Qt::WindowStaysOnTopHint);
    }));
    EXPECT_EQ(own->type(), Qt::Dialog);
    EXPECT_TRUE(own->flags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(own->windowState(), Qt::WindowNoState);
    EXPECT_EQ(own->title(), QStringLiteral("anim.flc"));
    EXPECT_EQ(own->size(), QSize(160, 120));
    // What a window manager reads on the X server: a dialog, above the
    // others.
    if (!QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
        EXPECT_TRUE(test::WaitUntil([&] {
            return test::WindowProperty(handle, QStringLiteral("_NET_WM_STATE"))
                .contains(QLatin1String("_NET_WM_STATE_ABOVE"));
        }));
        EXPECT_TRUE(test::WindowProperty(handle, QStringLiteral("_NET_WM_WINDOW_TYPE"))
                        .contains(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")));
    }

    ASSERT_TRUE(test::WaitUntil([&] { return p.display.position().value > 300; }));
    QScreen* screen = own->screen();
    ASSERT_TRUE(
        test::WaitUntil([&] { return colourCount(screen->grabWindow(handle).toImage()) > 4; }));
    // Sized by the user, the picture fills the window.
    own->resize(320, 240);
    ASSERT_TRUE(test::WaitUntil([&] {
        const QImage all = screen->grabWindow(handle).toImage();
        return all.size() == QSize(320, 240) && colourCount(all.copy(160, 120, 160, 120)) >= 3;
    }));
    EXPECT_TRUE(p.engine.isPlaying());
    EXPECT_FALSE(p.video.isVisible());
    EXPECT_EQ(videoShown.shown, 0);
    keepShot(screen->grabWindow(handle), QStringLiteral("animation-own-window.png"));
}

TEST(FrmVideoWindowTest, AFolderOfPicturesRunsAsASlideshow)
{
    test::FixtureFolder folder;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    playlistStore().clear();
    for (int i = 0; i < 3; ++i) {
        QImage picture(200, 150, QImage::Format_RGB32);
        picture.fill(colours[i]);
        const QString path = folder.file(QStringLiteral("picture%1.png").arg(i));
        ASSERT_TRUE(picture.save(path));
        playlistStore().AddPlaylistItem(path);
    }
    appState().Loop = false;
    Player p;
    // A delay of 0 holds the show on the first picture.
    p.video.setSlideDelay(0);
    p.transport.command(TransportCommand::Next);
    ASSERT_EQ(p.engine.deviceKind(), QStringLiteral("video"));
    ASSERT_TRUE(test::WaitUntil([&] { return p.video.isVisible(); }));
    EXPECT_TRUE(p.video.item(QStringLiteral("mnuPic"))->isVisible());
    EXPECT_FALSE(p.video.slideTimer().isActive());
    // The first picture, red, fills the surface.
    const auto centreColour = [&] {
        const QImage shot =
            p.video.screen()->screen()->grabWindow(p.video.screen()->winId()).toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    };
    ASSERT_TRUE(test::WaitUntil([&] { return centreColour().red() > 200; }));
    keepShot(p.video.screen()->screen()->grabWindow(p.video.winId()),
             QStringLiteral("slideshow.png"));
    EXPECT_EQ(playlistStore().activePosition(), 1);

    // A delay given again runs the show: the pictures follow one another
    // without anyone pressing a key.
    p.video.setSlideDelay(300);
    EXPECT_TRUE(p.video.slideTimer().isActive());
    ASSERT_TRUE(test::WaitUntil([&] { return playlistStore().activePosition() == 3; }));
    appState().Loop = true;
}

} // namespace
} // namespace sonolux
