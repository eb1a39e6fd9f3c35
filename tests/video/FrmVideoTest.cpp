// The video window receives the picture of an MCI video at its source size.
#include "video/widgets/FrmVideo.h"
#include "core/AppState.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playlist/Playlist.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/VideoFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace sonolux {
namespace {

TEST(FrmVideoTest, PlaceVideoShowsThePictureAtItsSourceSize)
{
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("clip.mp4"));
    test::VideoClip clip;
    clip.width = 176;
    clip.height = 144;
    clip.seconds = 2.0;
    ASSERT_TRUE(test::WriteTestVideo(path, clip));

    playlistStore().clear();
    playlistStore().AddPlaylistItem(path);
    TrackDisplay display;
    PlaybackEngine engine(playlistStore(), display);
    Transport transport(engine);
    FrmVideo video(transport);
    engine.setVideoWindow(&video);

    transport.command(Transport::Next);
    ASSERT_EQ(engine.deviceKind(), QStringLiteral("video"));
    EXPECT_TRUE(video.isVisible());
    EXPECT_EQ(video.sourceSize(), QSize(176, 144));
    EXPECT_EQ(video.screen()->size(), QSize(176, 144));
    // Its slider spans the track as the main one does.
    EXPECT_EQ(video.slider()->maximum(), display.position().maximum);
    EXPECT_TRUE(engine.isPlaying());

    // Escape closes the window and every device with it.
    QTest::keyClick(&video, Qt::Key_Escape);
    EXPECT_FALSE(video.isVisible());
    EXPECT_FALSE(engine.isOpen());
    playlistStore().clear();
}

TEST(FrmVideoTest, AnAudioFileHasNoPictureToPlace)
{
    test::FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("tone.ogg"));
    ASSERT_TRUE(test::WriteTestAudio(path, 1.0));
    playlistStore().clear();
    playlistStore().AddPlaylistItem(path);
    TrackDisplay display;
    PlaybackEngine engine(playlistStore(), display);
    Transport transport(engine);
    struct RecordingVideo : FrmVideo
    {
        using FrmVideo::FrmVideo;
        bool placeVideo() override { return placed = FrmVideo::placeVideo(); }
        bool placed = false;
    } video(transport);
    engine.setVideoWindow(&video);
    transport.command(Transport::Next);
    EXPECT_EQ(engine.deviceKind(), QStringLiteral("audio"));
    EXPECT_FALSE(video.placed);
    EXPECT_FALSE(video.isVisible());
    engine.CloseAll();
    playlistStore().clear();
}

// A clip playing in the window (no display: the device decodes without
// showing).
struct PlayingClip
{
    test::FixtureFolder folder;
    TrackDisplay display;
    PlaybackEngine engine{playlistStore(), display};
    Transport transport{engine};
    FrmVideo video{transport};
    PlayingClip()
    {
        const QString path = folder.file(QStringLiteral("clip.mp4"));
        test::VideoClip clip;
        clip.width = 160;
        clip.height = 120;
        clip.seconds = 3.0;
        EXPECT_TRUE(test::WriteTestVideo(path, clip));
        playlistStore().clear();
        playlistStore().AddPlaylistItem(path);
        engine.setVideoWindow(&video);
        transport.command(TransportCommand::Next);
    }
    ~PlayingClip()
    {
        engine.CloseAll();
        playlistStore().clear();
    }
};

TEST(FrmVideoTest, TheMenuHoldsEveryItemWithItsKey)
{
    TrackDisplay display;
    PlaybackEngine engine(playlistStore(), display);
    Transport transport(engine);
    FrmVideo video(transport);
    const struct
    {
        const char* name;
        QKeySequence key;
    } items[] = {
        {"mnuPic", QKeySequence(Qt::CTRL | Qt::Key_F1)},
        {"mnuCmd_0", QKeySequence(Qt::Key_F1)},
        {"mnuCmd_1", QKeySequence(Qt::Key_F2)},
        {"mnuCmd_2", QKeySequence(Qt::Key_F3)},
        {"mnuCmd_3", QKeySequence(Qt::Key_F4)},
        {"mnuCapture", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"mnuSize2_0", QKeySequence(Qt::Key_F5)},
        {"mnuSize2_1", QKeySequence(Qt::Key_F6)},
        {"mnuSize2_2", QKeySequence(Qt::Key_F7)},
        {"mnuSize2_3", QKeySequence(Qt::Key_F8)},
        {"mnuSize2_4", QKeySequence(Qt::Key_F9)},
        {"mnuSize2_5", QKeySequence(Qt::Key_F11)},
        {"mnuSize2_6", QKeySequence(Qt::Key_F12)},
        {"mnuSize2_7", QKeySequence()},
        {"mnuSpeed2_0", QKeySequence(Qt::CTRL | Qt::Key_F8)},
        {"mnuSpeed2_1", QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {"mnuSpeed2_2", QKeySequence(Qt::CTRL | Qt::Key_F6)},
        {"mnuSpeed2_3", QKeySequence(Qt::CTRL | Qt::Key_F7)},
        {"mnuSpeed2_4", QKeySequence(Qt::CTRL | Qt::Key_F9)},
        {"mnuSpeed3_0", QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
        {"mnuSpeed3_1", QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
        {"mnuShowBar", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"mnuCenter", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"mnuOnTop", QKeySequence(Qt::CTRL | Qt::Key_P)},
    };
    for (const auto& i : items) {
        QAction* a = video.item(QString::fromLatin1(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_FALSE(a->text().isEmpty()) << i.name;
        EXPECT_EQ(a->shortcut(), i.key) << i.name;
    }
    // "Normal" speed is checked from the start; still pictures only show
    // the delay item.
    EXPECT_TRUE(video.item(QStringLiteral("mnuSpeed2_2"))->isChecked());
    EXPECT_FALSE(video.item(QStringLiteral("mnuPic"))->isVisible());
    // Every tool bar button is named for assistive tools.
    const QList<QAction*> buttons = video.toolBar()->actions();
    ASSERT_GE(buttons.size(), 6);
    for (QAction* b : buttons.mid(0, 6))
        EXPECT_FALSE(video.toolBar()->widgetForAction(b)->accessibleName().isEmpty());
}

TEST(FrmVideoTest, SpeedsReachTheEngineAndStepAsTheMainWindowsDo)
{
    PlayingClip p;
    ASSERT_EQ(p.engine.deviceKind(), QStringLiteral("video"));
    QSignalSpy mainItems(&p.transport, &Transport::speedItemChanged);
    const struct
    {
        int item;
        int speed;
        int mainItem;
    } cases[] = {{0, 50, -1}, {1, 500, 0}, {2, 1000, 1}, {3, 2000, 2}, {4, 4000, -1}};
    for (const auto& c : cases) {
        p.video.chooseSpeed(c.item);
        EXPECT_EQ(p.engine.speed(), c.speed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(p.video.item(QStringLiteral("mnuSpeed2_%1").arg(i))->isChecked(),
                      i == c.item);
        ASSERT_FALSE(mainItems.isEmpty());
        EXPECT_EQ(mainItems.takeLast().at(0).toInt(), c.mainItem);
    }
    // "Plus vite" goes past the fastest item, as the main window's does,
    // and unchecks every item.
    p.video.stepSpeed(+1);
    EXPECT_EQ(p.engine.speed(), 4020);
    EXPECT_FALSE(p.video.item(QStringLiteral("mnuSpeed2_4"))->isChecked());
    EXPECT_EQ(p.engine.QueryCommand(QStringLiteral("status"), QStringLiteral("speed")),
              QStringLiteral("4020"));
    // Both windows' steps agree from any speed: the window's "Moins vite"
    // and "Plus vite" give what the main window's give.
    for (const int from : {1, 15, 21, 50, 60, 1000, 4000, 5000}) {
        for (const int direction : {-1, +1}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(from).arg(direction).toStdString());
            p.engine.setSpeed(from);
            p.video.stepSpeed(direction);
            const SpeedAction main =
                ApplySpeedCommand(direction < 0 ? SpeedCommand::Slower : SpeedCommand::Faster, from,
                                  QStringLiteral("digitalvideo"));
            EXPECT_EQ(p.engine.speed(), main.speed);
        }
    }
    p.video.chooseSpeed(2);
    p.video.stepSpeed(-1);
    EXPECT_EQ(p.engine.speed(), 980);
    EXPECT_EQ(p.engine.QueryCommand(QStringLiteral("status"), QStringLiteral("speed")),
              QStringLiteral("980"));
    p.video.chooseSpeed(2);
}

TEST(FrmVideoTest, SpeedItemsFollowTheMainWindowsSpeedMenu)
{
    PlayingClip p;
    ASSERT_EQ(p.engine.deviceKind(), QStringLiteral("video"));
    // The main menu's slow, normal and fast are the window's items 1 to 3;
    // a step leaves every item of both menus unchecked.
    const struct
    {
        SpeedCommand command;
        int speed;
        int checkedItem;
    } cases[] = {{SpeedCommand::Slow, 500, 1},
                 {SpeedCommand::Fast, 2000, 3},
                 {SpeedCommand::Faster, 2020, -1},
                 {SpeedCommand::Normal, 1000, 2},
                 {SpeedCommand::Slower, 980, -1}};
    p.video.chooseSpeed(0);
    for (const auto& c : cases) {
        p.transport.speed(c.command);
        EXPECT_EQ(p.engine.speed(), c.speed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(p.video.item(QStringLiteral("mnuSpeed2_%1").arg(i))->isChecked(),
                      i == c.checkedItem)
                << "speed " << c.speed << ", item " << i;
    }
    p.transport.speed(SpeedCommand::Normal);
}

// Answers the next question box with `button` as soon as it shows.
void answerNextQuestion(QMessageBox::StandardButton button)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                box->button(button)->click();
                poll->deleteLater();
                return;
            }
    });
    poll->start(20);
}

TEST(FrmVideoTest, FullScreenIsAskedForOnceAndNoChangesNothing)
{
    appState().FullOK = false;
    PlayingClip p;
    ASSERT_EQ(p.engine.deviceKind(), QStringLiteral("video"));
    const QSize before = p.video.size();

    answerNextQuestion(QMessageBox::No);
    p.video.chooseSize(6);
    EXPECT_EQ(p.video.sizeIndex(), 1);
    EXPECT_EQ(p.video.fullScreenFlag(), 0);
    EXPECT_FALSE(appState().FullOK);
    EXPECT_EQ(p.video.size(), before);

    // Yes grants it for good; the clip plays again full screen.
    answerNextQuestion(QMessageBox::Yes);
    p.video.chooseSize(6);
    EXPECT_TRUE(appState().FullOK);
    EXPECT_EQ(p.video.sizeIndex(), 6);
    EXPECT_EQ(p.video.fullScreenFlag(), 1);
    EXPECT_TRUE(p.engine.isPlaying());

    // Any other size ends full screen; no question is asked any more.
    p.video.chooseSize(2);
    EXPECT_EQ(p.video.fullScreenFlag(), 0);
    EXPECT_EQ(p.video.screen()->size(), QSize(320, 240));
    p.video.chooseSize(6);
    EXPECT_EQ(p.video.fullScreenFlag(), 1);
    appState().FullOK = false;
}

// Playback as the window sees it, answering the device's queries from a
// table and counting the commands.
struct ScriptedHost : VideoHost
{
    QMap<QString, QString> answers{{"where source", "0 0 200 100"},
                                   {"status length", "4000"},
                                   {"info file", "/films/clip.avi"},
                                   {"info product", "Video (libmpv)"}};
    QStringList sent;
    QList<TransportCommand> commands;
    void command(TransportCommand c) override { commands.append(c); }
    void sliderPressed() override {}
    void sliderMoved(qint64, bool) override {}
    void sliderReleased(qint64) override {}
    PositionRange position() const override
    {
        PositionRange r;
        r.maximum = 4000;
        r.value = 1200;
        r.largeChange = 400;
        return r;
    }
    QString queryDevice(const QString& command, const QString& item) override
    {
        return answers.value(command + QLatin1Char(' ') + item);
    }
    long sendDevice(const QString& command, const QString& parameters) override
    {
        sent.append(command + QLatin1Char(' ') + parameters);
        return 0;
    }
    void setVideoSpeed(int, int) override {}
    int videoSpeed() const override { return 1000; }
    void closeAll() override {}
};

// A length the device gives with decimals is a length: the window shows a
// clip with its slider, not a still picture.
TEST(FrmVideoTest, ALengthWithDecimalsIsAClipNotAPicture)
{
    const struct
    {
        const char* length;
        bool picture;
    } cases[] = {{"4000", false}, {"2500.4", false}, {"0.6", false},
                 {"0", true},     {"0.2", true},     {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        ScriptedHost host;
        host.answers[QStringLiteral("status length")] = QString::fromLatin1(c.length);
        FrmVideo video(host);
        ASSERT_TRUE(video.PlaceVideo());
        EXPECT_EQ(video.item(QStringLiteral("mnuPic"))->isVisible(), c.picture);
        EXPECT_EQ(video.slider()->maximum(), c.picture ? 99 : 4000);
    }
}

TEST(FrmVideoTest, LeavingFullScreenOnTheDeviceGoesBackToTheSizeBefore)
{
    appState().FullOK = true;
    ScriptedHost host;
    FrmVideo video(host);
    ASSERT_TRUE(video.PlaceVideo());
    video.chooseSize(int(VideoSize::Double));
    ASSERT_EQ(video.screen()->size(), QSize(400, 200));
    video.chooseSize(int(VideoSize::FullScreen));
    ASSERT_EQ(video.fullScreenFlag(), 1);
    EXPECT_EQ(host.commands, QList<TransportCommand>{TransportCommand::Play});

    video.fullScreenLeft();
    EXPECT_EQ(video.fullScreenFlag(), 0);
    EXPECT_EQ(video.sizeIndex(), int(VideoSize::Double));
    EXPECT_EQ(video.screen()->size(), QSize(400, 200));
    EXPECT_TRUE(video.isVisible());
    // The next file plays in the window too.
    ASSERT_TRUE(video.PlaceVideo());
    EXPECT_EQ(video.fullScreenFlag(), 0);
    // Told twice, or when not full screen, it changes nothing.
    video.chooseSize(int(VideoSize::Normal));
    video.fullScreenLeft();
    EXPECT_EQ(video.sizeIndex(), int(VideoSize::Normal));
    appState().FullOK = false;
}

// Keys that reach the window without passing its shortcuts (typed on the
// player's full screen picture, which hands them back) still run their
// items.
TEST(FrmVideoTest, KeysThatBypassTheShortcutsStillRunTheirItems)
{
    ScriptedHost host;
    FrmVideo video(host);
    ASSERT_TRUE(video.PlaceVideo());
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(video.screen(), &event);
    };
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        TransportCommand command;
    } commands[] = {{Qt::Key_F1, Qt::NoModifier, TransportCommand::PauseResume},
                    {Qt::Key_F2, Qt::NoModifier, TransportCommand::Play},
                    {Qt::Key_F4, Qt::NoModifier, TransportCommand::Next}};
    for (const auto& c : commands) {
        host.commands.clear();
        press(c.key, c.modifiers);
        EXPECT_EQ(host.commands, QList<TransportCommand>{c.command}) << c.key;
    }
    press(Qt::Key_F5, Qt::ControlModifier);
    EXPECT_TRUE(video.item(QStringLiteral("mnuSpeed2_1"))->isChecked());
    press(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_FALSE(video.item(QStringLiteral("mnuSpeed2_1"))->isChecked());
    // A key the window has no item for does nothing.
    host.commands.clear();
    press(Qt::Key_Q, Qt::NoModifier);
    EXPECT_TRUE(host.commands.isEmpty());
}

// Stop, a new list or a scan close the device: the window would stay as a
// black rectangle in the way, so it goes. Going from one clip to the next
// keeps it where it is.
TEST(FrmVideoTest, TheWindowGoesWhenNothingIsLeftToShow)
{
    const struct
    {
        const char* what;
        std::function<void(Transport&)> close;
    } ways[] = {
        {"Stop", [](Transport& t) { t.command(TransportCommand::Stop); }},
        // A new list and a folder scan close everything through the engine.
        {"close all", [](Transport& t) { t.engine().CloseAll(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        test::FixtureFolder folder;
        playlistStore().clear();
        for (const char* name : {"first.mp4", "second.mp4"}) {
            const QString path = folder.file(QString::fromLatin1(name));
            test::VideoClip clip;
            clip.width = 160;
            clip.height = 120;
            clip.seconds = 3.0;
            ASSERT_TRUE(test::WriteTestVideo(path, clip));
            playlistStore().AddPlaylistItem(path);
        }
        TrackDisplay display;
        PlaybackEngine engine(playlistStore(), display);
        Transport transport(engine);
        FrmVideo video(transport);
        engine.setVideoWindow(&video);
        transport.command(TransportCommand::Next);
        ASSERT_TRUE(video.isVisible());
        // Not centred again: the window keeps the place the user gave it.
        video.item(QStringLiteral("mnuCenter"))->setChecked(false);
        video.move(video.pos() + QPoint(37, 21));
        const QPoint placed = video.pos();
        transport.command(TransportCommand::Next);
        EXPECT_EQ(playlistStore().activePosition(), 2);
        EXPECT_TRUE(video.isVisible());
        EXPECT_EQ(video.pos(), placed);

        way.close(transport);
        EXPECT_FALSE(engine.isOpen());
        EXPECT_FALSE(video.isVisible());
        playlistStore().clear();
    }
}

// A raw stream carries no length: FFmpeg guesses one from the first bit
// rate (a few milliseconds here), or none at all for a very short one. It
// is a clip all the same, not a still picture, and the slider and the total
// time grow to what it turns out to be while it plays; the list moves on
// only once it has played to its real end.
TEST(FrmVideoTest, AStreamWithoutALengthIsAClipWhoseTimelineGrows)
{
    for (const double seconds : {3.0, 0.6}) {
        SCOPED_TRACE(seconds);
        test::FixtureFolder folder;
        playlistStore().clear();
        test::VideoClip raw;
        raw.seconds = seconds;
        raw.withAudio = false;
        raw.videoCodec = QStringLiteral("mpeg1video");
        raw.format = QStringLiteral("mpeg1video");
        const QString stream = folder.file(QStringLiteral("stream.mpg"));
        ASSERT_TRUE(test::WriteTestVideo(stream, raw));
        playlistStore().AddPlaylistItem(stream);
        const QString after = folder.file(QStringLiteral("after.mp4"));
        ASSERT_TRUE(test::WriteTestVideo(after, test::VideoClip()));
        playlistStore().AddPlaylistItem(after);
        appState().Loop = false;

        TrackDisplay display;
        PlaybackEngine engine(playlistStore(), display);
        Transport transport(engine);
        FrmVideo video(transport);
        engine.setVideoWindow(&video);
        transport.command(TransportCommand::Next);
        ASSERT_EQ(engine.deviceKind(), QStringLiteral("video"));
        EXPECT_LT(display.totalMs(), qint64(seconds * 1000) / 2);
        EXPECT_FALSE(video.item(QStringLiteral("mnuPic"))->isVisible());
        EXPECT_FALSE(video.slideTimer().isActive());

        // What the stream showed before the list moved on.
        qint64 furthest = 0, total = 0, maximum = 0, videoMaximum = 0;
        QObject::connect(&display, &TrackDisplay::changed, &display, [&] {
            if (playlistStore().activePosition() != 1)
                return;
            furthest = std::max(furthest, display.position().value);
            total = std::max(total, display.totalMs());
            maximum = std::max(maximum, display.position().maximum);
            videoMaximum = std::max(videoMaximum, qint64(video.slider()->maximum()));
        });
        ASSERT_TRUE(test::WaitUntil([&] { return playlistStore().activePosition() == 2; }, 30000));
        const double ms = seconds * 1000;
        EXPECT_NEAR(double(furthest), ms, 350.0);
        EXPECT_NEAR(double(total), ms, 150.0);
        EXPECT_NEAR(double(maximum), ms, 150.0);
        EXPECT_NEAR(double(videoMaximum), ms, 350.0);
        engine.CloseAll();
        appState().Loop = true;
        playlistStore().clear();
    }
}

} // namespace
} // namespace sonolux
