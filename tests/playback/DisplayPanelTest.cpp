// The display panel's gestures and the installer's wiring, offscreen.
#include "playback/widgets/DisplayPanel.h"
#include "core/AppState.h"
#include "core/PlaybackControl.h"
#include "core/Preferences.h"
#include "core/Seam.h"
#include "playback/PlaybackEngine.h"
#include "playback/SliderRules.h"
#include "playback/Transport.h"
#include "playback/widgets/LcdDigits.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "playback/widgets/TitleBox.h"
#include "playback/widgets/TransportButton.h"
#include "playlist/Playlist.h"
#include "ui/Sono.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace sonolux {
namespace {

class RecordingSoundTools : public SoundToolsPort
{
public:
    int vu_metre_statut() override { return 2; }
    void vu_metre_pause() override {}
    void ChangeMasterVolume(qint32 left, qint32 right) override { calls.push_back({left, right}); }
    qint16 RecupMasterVolume(QString& text) override
    {
        text = stored;
        return stored.isEmpty() ? 0 : 1;
    }
    std::vector<std::pair<qint32, qint32>> calls;
    QString stored;
};

class DisplayPanelTest : public ::testing::Test
{
protected:
    DisplayPanelTest()
    {
        playlistStore().clear();
        auto tools = std::make_unique<RecordingSoundTools>();
        sound_ = tools.get();
        engine_.setSoundToolsPort(std::move(tools));
        panel_.resize(700, 110);
        panel_.show();
    }

    TrackDisplay display_;
    PlaybackEngine engine_{playlistStore(), display_};
    Transport transport_{engine_};
    RecordingSoundTools* sound_ = nullptr;
    DisplayPanel panel_{transport_};
};

// The sliders' click-to-jump styles belong to their sliders and go with
// them; the application's style, which every other widget draws with, is
// left to the application.
TEST_F(DisplayPanelTest, SliderStylesGoWithTheirSliders)
{
    QList<QPointer<QProxyStyle>> styles;
    {
        DisplayPanel other(transport_);
        for (const char* name : {"Slider1", "Slider2"}) {
            auto* slider = other.findChild<QSlider*>(QLatin1String(name));
            ASSERT_TRUE(slider) << name;
            const auto own = slider->findChildren<QProxyStyle*>(Qt::FindDirectChildrenOnly);
            ASSERT_EQ(own.size(), 1) << name;
            EXPECT_NE(own.front()->baseStyle(), QApplication::style()) << name;
            styles << own.front();
        }
        EXPECT_EQ(QApplication::style()->parent(), qApp);
    }
    for (const auto& style : styles)
        EXPECT_TRUE(style.isNull());
    EXPECT_EQ(QApplication::style()->parent(), qApp);
}

TEST_F(DisplayPanelTest, DigitsAndTitleShowTheTrackDisplay)
{
    display_.setTitle(QStringLiteral("a title"));
    display_.setTotalMs(125 * 60'000 + 7000);
    display_.setElapsedMs(61'000);
    EXPECT_EQ(panel_.totalDigits()->digits(), (std::array<int, 4>{1, 5, 0, 7}));
    EXPECT_EQ(panel_.elapsedDigits()->digits(), (std::array<int, 4>{0, 1, 0, 1}));
    EXPECT_EQ(panel_.titleBox()->title(), QStringLiteral("a title"));
    // Centred: (box width - title width) / 2.
    TitleBox* box = panel_.titleBox();
    EXPECT_EQ(box->frontLeft(), (box->width() - box->titleWidth()) / 2);
}

TEST_F(DisplayPanelTest, RightPressScrollsOnlyATitleWiderThanItsBox)
{
    TitleBox* box = panel_.titleBox();
    display_.setTitle(QStringLiteral("short"));
    const int centred = box->frontLeft();
    QTest::mousePress(box, Qt::RightButton);
    EXPECT_FALSE(box->scrolling());
    EXPECT_EQ(box->frontLeft(), centred);
    QTest::mouseRelease(box, Qt::RightButton);

    display_.setTitle(QString(90, QLatin1Char('W')));
    QTest::mousePress(box, Qt::RightButton);
    EXPECT_TRUE(box->scrolling());
    EXPECT_LE(box->frontLeft(), 0);
    const int end = -(box->titleWidth() - box->width() + 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->scrolling(); }, 60'000));
    EXPECT_LE(box->frontLeft(), end);
    EXPECT_GT(box->frontLeft(), end - 5);
    QTest::mouseRelease(box, Qt::RightButton);
    EXPECT_TRUE(box->scrolling());
    EXPECT_LE(box->frontLeft(), 30);
}

TEST_F(DisplayPanelTest, VolumePicturesStepTheSliderAndReachTheMasterVolume)
{
    QSlider* volume = panel_.volumeSlider();
    volume->setValue(31'000);
    sound_->calls.clear();
    QTest::mousePress(panel_.button(QStringLiteral("Image4(1)")), Qt::LeftButton);
    EXPECT_EQ(volume->value(), kVolumeMaximum);
    ASSERT_EQ(sound_->calls.size(), 1u);
    EXPECT_EQ(sound_->calls.back(), std::make_pair(2 * kVolumeMaximum, 2 * kVolumeMaximum));
    volume->setValue(1000);
    QTest::mousePress(panel_.button(QStringLiteral("Image4(0)")), Qt::LeftButton);
    EXPECT_EQ(volume->value(), 0);

    sound_->stored = QStringLiteral("40000,20000");
    panel_.readMasterVolume();
    EXPECT_EQ(volume->value(), 15000);
    sound_->stored.clear(); // unreadable: the slider stays
    panel_.readMasterVolume();
    EXPECT_EQ(volume->value(), 15000);
}

TEST_F(DisplayPanelTest, TransportPicturesHaveTwoStatesAndActAtTheRightMoment)
{
    TransportButton* stop = panel_.button(QStringLiteral("Image1(0)"));
    TransportButton* next = panel_.button(QStringLiteral("Image3"));
    ASSERT_TRUE(stop && next);
    EXPECT_NE(stop->picture(true), stop->picture(false));

    int stops = 0;
    int nexts = 0;
    QObject::connect(stop, &TransportButton::activated, [&] { ++stops; });
    QObject::connect(next, &TransportButton::activated, [&] { ++nexts; });
    QTest::mousePress(stop, Qt::LeftButton);
    EXPECT_TRUE(stop->isPressed());
    EXPECT_EQ(stops, 0); // stop waits for the release
    QTest::mouseRelease(stop, Qt::LeftButton);
    EXPECT_EQ(stops, 1);
    QTest::mousePress(next, Qt::LeftButton);
    EXPECT_EQ(nexts, 1); // next acts when pressed
    QTest::mouseRelease(next, Qt::LeftButton);
    EXPECT_EQ(nexts, 1);
}

TEST_F(DisplayPanelTest, LoopAndShuffleLabelsTurnTheModesOverAndStoreThem)
{
    appState().Loop = true;
    auto* loop = panel_.findChild<QWidget*>(QStringLiteral("lblLoop"));
    auto* shuffle = panel_.findChild<QWidget*>(QStringLiteral("LblShuffle"));
    QTest::mouseClick(loop, Qt::LeftButton);
    EXPECT_FALSE(appState().Loop);
    EXPECT_EQ(ReadPref(QStringLiteral("Loop"), QString()), QStringLiteral("False"));
    QTest::mouseClick(shuffle, Qt::LeftButton);
    EXPECT_TRUE(transport_.shuffle());
    EXPECT_EQ(ReadPref(QStringLiteral("Shuffle"), QString()), QStringLiteral("True"));
}

TEST(PlaybackInstallerTest, ServesItsMenuItemsAndProvidesItsSeam)
{
    WritePref(QStringLiteral("Loop"), QStringLiteral("False"));
    WritePref(QStringLiteral("Shuffle"), QStringLiteral("True"));
    WritePref(QStringLiteral("MP3"), QStringLiteral("32"));
    appState().MP3 = 32;
    Sono sono;
    const InstalledPlayback playback = InstallPlayback(sono);
    ASSERT_TRUE(playback.engine && playback.transport);
    using A = MainAction;
    for (MainAction served :
         {A::Stop, A::PauseResume, A::Play, A::Previous, A::Next, A::Loop, A::Shuffle, A::SpeedSlow,
          A::SpeedNormal, A::SpeedFast, A::SpeedSlower, A::SpeedFaster, A::Mp3PriorityNormal,
          A::Mp3PriorityHigh})
        EXPECT_TRUE(sono.action(served)->isEnabled())
            << qPrintable(sono.action(served)->objectName());
    EXPECT_FALSE(sono.action(A::Loop)->isChecked());
    EXPECT_TRUE(sono.action(A::Shuffle)->isChecked());
    EXPECT_TRUE(sono.action(A::Mp3PriorityNormal)->isChecked());
    PlaybackControl* control = Seam<PlaybackControl>::provider();
    ASSERT_NE(control, nullptr) << "playback provides its seam";
    EXPECT_TRUE(sono.findChild<DisplayPanel*>());

    // The menu item turns loop on again and stores it.
    sono.action(A::Loop)->trigger();
    EXPECT_TRUE(appState().Loop);
    EXPECT_TRUE(sono.action(A::Loop)->isChecked());
    EXPECT_EQ(ReadPref(QStringLiteral("Loop"), QString()), QStringLiteral("True"));
    // Commands on an empty playlist open nothing: what the display shows
    // stays as it was, and so does the playlist.
    const DisplayPanel* panel = sono.findChild<DisplayPanel*>();
    const auto shown = [panel] {
        return std::make_tuple(panel->titleBox()->title(), panel->elapsedDigits()->digits(),
                               panel->totalDigits()->digits(), panel->positionSlider()->value(),
                               panel->positionSlider()->maximum());
    };
    const auto before = shown();
    for (int command = 0; command < 5; ++command) {
        control->command(static_cast<TransportCommand>(command));
        EXPECT_EQ(shown(), before) << "command " << command;
        EXPECT_EQ(playlistStore().count(), 0) << "command " << command;
        EXPECT_EQ(playlistStore().activePosition(), 0) << "command " << command;
    }
    control->closeAll();
}

} // namespace
} // namespace sonolux
