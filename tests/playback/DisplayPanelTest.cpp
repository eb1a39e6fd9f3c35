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
#include "resources/SkinArt.h"
#include "ui/Sono.h"
#include "ui/WindowShapes.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace sonolux {
namespace {

// Fake sound tools that record every master volume change and, when asked for the master volume,
// hand back the text in stored, reporting 0 when it is empty.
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

// The engine takes ownership of the fake tools; sound_ keeps a plain pointer to them for
// inspection, valid while engine_ lives. Members are built in declaration order, each from those
// above it.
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
    // A QPointer clears itself when its style is deleted, which lets the check after the inner
    // scope see whether each style went with its slider.
    QList<QPointer<QProxyStyle>> styles;
    {
        DisplayPanel other(transport_);
        for (const char* name : {"Slider1", "Slider2"}) {
            auto* slider = other.findChild<QSlider*>(QLatin1String(name));
            ASSERT_TRUE(slider) << name;
            // Only direct children count, so a style owned by another widget is not taken for the
            // slider's own.
            const auto own = slider->findChildren<QProxyStyle*>(Qt::FindDirectChildrenOnly);
            ASSERT_EQ(own.size(), 1) << name;
            // The slider's style wraps another base, not the application's style object itself.
            EXPECT_NE(own.front()->baseStyle(), QApplication::style()) << name;
            styles << own.front();
        }
        // The application still owns its style while the panel lives.
        EXPECT_EQ(QApplication::style()->parent(), qApp);
    }
    // Once other is gone both pointers are null, so each slider's style was deleted with its
    // slider.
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
    // Elapsed 61 000 ms shows as 0,1,0,1: minutes then seconds, two digits each.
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
    // A title narrower than its box is centred; keeping where lets the check below show it did not
    // move.
    const int centred = box->frontLeft();
    QTest::mousePress(box, Qt::RightButton);
    EXPECT_FALSE(box->scrolling());
    EXPECT_EQ(box->frontLeft(), centred);
    QTest::mouseRelease(box, Qt::RightButton);

    // Ninety Ws are wider than the box, so the right press starts the title scrolling left.
    display_.setTitle(QString(90, QLatin1Char('W')));
    QTest::mousePress(box, Qt::RightButton);
    EXPECT_TRUE(box->scrolling());
    EXPECT_LE(box->frontLeft(), 0);
    // Scrolling stops once the title's right end is 10 px inside the box: a 900 px title in a 300
    // px box ends at -(900 - 300 + 10) = -610, and the test accepts up to 5 px past that.
    const int end = -(box->titleWidth() - box->width() + 10);
    // Waits up to a minute for the scroll to reach its end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->scrolling(); }, 60'000));
    EXPECT_LE(box->frontLeft(), end);
    EXPECT_GT(box->frontLeft(), end - 5);
    QTest::mouseRelease(box, Qt::RightButton);
    // Releasing sets the title moving again.
    EXPECT_TRUE(box->scrolling());
    EXPECT_LE(box->frontLeft(), 30);
}

TEST_F(DisplayPanelTest, VolumePicturesStepTheSliderAndReachTheMasterVolume)
{
    QSlider* volume = panel_.volumeSlider();
    // From 31 000 one press of the volume-up picture reaches kVolumeMaximum.
    volume->setValue(31'000);
    sound_->calls.clear();
    QTest::mousePress(panel_.button(QStringLiteral("Image4(1)")), Qt::LeftButton);
    EXPECT_EQ(volume->value(), kVolumeMaximum);
    ASSERT_EQ(sound_->calls.size(), 1u);
    // The master volume gets twice the slider value on both channels.
    EXPECT_EQ(sound_->calls.back(), std::make_pair(2 * kVolumeMaximum, 2 * kVolumeMaximum));
    volume->setValue(1000);
    QTest::mousePress(panel_.button(QStringLiteral("Image4(0)")), Qt::LeftButton);
    // From 1000 the volume-down picture stops at 0, not below.
    EXPECT_EQ(volume->value(), 0);

    sound_->stored = QStringLiteral("40000,20000");
    panel_.readMasterVolume();
    // The read goes the other way: channels 40000 and 20000 average to 30000, halved to 15000 for
    // the slider.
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
    // The pressed and released pictures differ, so the key's state can be seen.
    EXPECT_NE(stop->picture(true), stop->picture(false));

    int stops = 0;
    int nexts = 0;
    QObject::connect(stop, &TransportButton::activated, [&] { ++stops; });
    QObject::connect(next, &TransportButton::activated, [&] { ++nexts; });
    EXPECT_EQ(stop->pictureShown(), SkinArt::Stop);
    QTest::mousePress(stop, Qt::LeftButton);
    EXPECT_TRUE(stop->isPressed());
    EXPECT_EQ(stop->pictureShown(), SkinArt::StopPressed);
    EXPECT_EQ(stops, 0); // stop waits for the release
    QTest::mouseRelease(stop, Qt::LeftButton);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(stop->pictureShown(), SkinArt::Stop);
    QTest::mousePress(next, Qt::LeftButton);
    EXPECT_EQ(nexts, 1); // next acts when pressed
    QTest::mouseRelease(next, Qt::LeftButton);
    EXPECT_EQ(nexts, 1);
}

// The display is the skin's picture: its own size whatever it is offered,
// every key at the place the picture is drawn for, and every control
// inside the panel's outline and clear of the others.
TEST_F(DisplayPanelTest, ControlsSitOnThePictureInsideItsOutline)
{
    // The panel keeps the picture's size even though the fixture resized it to 700 by 110.
    EXPECT_EQ(panel_.size(), SkinArt::pictureSize(SkinArt::Display));
    const struct
    {
        const char* name;
        int picture;
    } keys[] = {{"picMENU(0)", SkinArt::FileMenu},  {"picMENU(1)", SkinArt::OptionsMenu},
                {"Image2", SkinArt::Previous},      {"Image1(0)", SkinArt::Stop},
                {"Image1(1)", SkinArt::Pause},      {"Image1(2)", SkinArt::Play},
                {"Image3", SkinArt::Next},          {"Image1(3)", SkinArt::Record},
                {"Image4(0)", SkinArt::VolumeDown}, {"Image4(1)", SkinArt::VolumeUp}};
    for (const auto& key : keys) {
        TransportButton* b = panel_.button(QLatin1String(key.name));
        ASSERT_TRUE(b) << key.name;
        EXPECT_EQ(b->geometry(),
                  QRect(SkinArt::designedPosition(key.picture), SkinArt::pictureSize(key.picture)))
            << key.name;
    }

    // Outline of the panel with an empty second rectangle; what each visible direct child draws
    // must fall inside it.
    const QRegion outline = PanelOutline(panel_.rect(), QRect());
    QList<QRect> placed;
    QStringList outside;
    QStringList overlapping;
    for (QWidget* child : panel_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden children draw nothing, so they are neither inside nor outside the outline.
        if (!child->isVisibleTo(&panel_))
            continue;
        const QRect place = child->geometry();
        // A key's picture may leave its corners clear; what it visibly draws
        // counts (the faint edge of a smoothed curve does not).
        QRegion drawn(place);
        if (auto* key = qobject_cast<TransportButton*>(child)) {
            drawn = QRegion();
            const QImage picture = key->picture(false);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    // Pixels at alpha 32 or below are the faint edge of a curve and do not count
                    // as drawn.
                    if (qAlpha(picture.pixel(x, y)) > 32)
                        drawn += QRect(place.topLeft() + QPoint(x, y), QSize(1, 1));
                }
            }
        }
        if (!drawn.subtracted(outline).isEmpty())
            outside << child->objectName();
        // Overlap uses whole rectangles, not drawn pixels, against every control placed before
        // this one; a control is named once for each one it overlaps.
        for (const QRect& other : placed) {
            if (other.intersects(place))
                overlapping << child->objectName();
        }
        placed << place;
    }
    // At least 15 visible controls must have been checked, so a panel missing its children cannot
    // pass.
    EXPECT_GE(placed.size(), 15);
    EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(overlapping.isEmpty()) << overlapping.join(QLatin1Char(' ')).toStdString();
    // The digits keep inside their box.
    for (QWidget* digits : {static_cast<QWidget*>(panel_.elapsedDigits()),
                            static_cast<QWidget*>(panel_.totalDigits())}) {
        // Digits are checked against their parent's own rectangle, since their geometry is given
        // relative to it.
        EXPECT_TRUE(digits->parentWidget()->rect().contains(digits->geometry()))
            << qPrintable(digits->objectName());
    }
}

// On a screen of 256 colours or fewer the boxes are plain black and the
// total time grey; above, the boxes are glass and the total time lit.
TEST_F(DisplayPanelTest, FewColoursGivePlainBlackBoxesAndGreyTotalDigits)
{
    QWidget* digitBox = panel_.findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_TRUE(digitBox);
    // A corner of the box that no segment covers.
    const QPoint corner = digitBox->geometry().bottomLeft() + QPoint(2, -1);
    for (const int colours : {16, 256, 65000, 16000000}) {
        // Each colour count is applied in turn and the panel grabbed afresh, so both directions of
        // the switch are covered: 16 and 256 are few, 65000 and 16000000 many.
        panel_.applyScreenColours(colours);
        const QImage shown = panel_.grab().toImage();
        const bool few = colours <= 256;
        EXPECT_EQ(panel_.plainBoxes(), few) << colours;
        EXPECT_EQ(shown.pixelColor(corner) == QColor(Qt::black), few) << colours;
        // Grey 0xc0 lights the total digits only on a screen of few colours.
        EXPECT_EQ(panel_.totalDigits()->lit() == QColor(0xc0, 0xc0, 0xc0), few) << colours;
    }
}

// A menu key pops up its menu and stays pressed while the menu is open.
TEST_F(DisplayPanelTest, MenuKeysPopUpTheirMenusAndComeBackUp)
{
    QMenu file;
    file.addAction(QStringLiteral("an item"));
    QMenu options;
    options.addAction(QStringLiteral("another item"));
    // Hands the panel the two menus its menu keys pop up.
    panel_.setMenus(&file, &options);
    for (const auto& [name, menu] : {std::pair{"picMENU(0)", &file}, {"picMENU(1)", &options}}) {
        TransportButton* key = panel_.button(QLatin1String(name));
        ASSERT_TRUE(key) << name;
        QTest::mousePress(key, Qt::LeftButton);
        EXPECT_TRUE(menu->isVisible()) << name;
        EXPECT_TRUE(key->isPressed()) << name;
        // Hiding the menu is what brings the key back up.
        menu->hide();
        EXPECT_FALSE(key->isPressed()) << name;
    }
}

TEST_F(DisplayPanelTest, LoopAndShuffleLabelsTurnTheModesOverAndStoreThem)
{
    // Loop starts on so one click shows it turning off.
    appState().Loop = true;
    auto* loop = panel_.findChild<QWidget*>(QStringLiteral("lblLoop"));
    auto* shuffle = panel_.findChild<QWidget*>(QStringLiteral("LblShuffle"));
    QTest::mouseClick(loop, Qt::LeftButton);
    EXPECT_FALSE(appState().Loop);
    // The click also stores the new state as the text False in the preferences.
    EXPECT_EQ(ReadPref(QStringLiteral("Loop"), QString()), QStringLiteral("False"));
    QTest::mouseClick(shuffle, Qt::LeftButton);
    EXPECT_TRUE(transport_.shuffle());
    EXPECT_EQ(ReadPref(QStringLiteral("Shuffle"), QString()), QStringLiteral("True"));
}

TEST(PlaybackInstallerTest, ServesItsMenuItemsAndProvidesItsSeam)
{
    // Preferences are written before installing so the installer takes them up for the checked
    // states below.
    WritePref(QStringLiteral("Loop"), QStringLiteral("False"));
    WritePref(QStringLiteral("Shuffle"), QStringLiteral("True"));
    WritePref(QStringLiteral("MP3"), QStringLiteral("32"));
    // The in-memory MP3 value matches the stored 32, which the installer shows as the normal MP3
    // priority.
    appState().MP3 = 32;
    Sono sono;
    const InstalledPlayback playback = InstallPlayback(sono);
    // Installing hands back the engine and transport it built; both must exist.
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
    // Installing registers playback as the PlaybackControl provider other code reaches through
    // Seam.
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
    // Snapshot of all the display shows: title, both sets of digits, slider position and range.
    const auto shown = [panel] {
        return std::make_tuple(panel->titleBox()->title(), panel->elapsedDigits()->digits(),
                               panel->totalDigits()->digits(), panel->positionSlider()->value(),
                               panel->positionSlider()->maximum());
    };
    const auto before = shown();
    // The five command values 0 to 4 go through the seam; with an empty playlist none may change
    // the display, add tracks or move the active position.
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
