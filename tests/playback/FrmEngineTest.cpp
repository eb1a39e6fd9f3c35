// The player setup window: what it loads, which gestures mark which tab,
// the order Apply runs the tabs in, the picture choice and the library
// information.
#include "playback/widgets/FrmEngine.h"

#include "core/Preferences.h"
#include "media/libraries/OutsideLibraries.h"
#include "media/modplug/ModSettings.h"
#include "media/output/OutputStage.h"
#include "media/soundtools/SoundTools.h"
#include "platform/Registry.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playback/widgets/VuMeterInstaller.h"
#include "playback/widgets/VuMeterView.h"
#include "playlist/Playlist.h"
#include "tests/support/TestOutput.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <SDL.h>

#include <gtest/gtest.h>

namespace sonolux {
namespace {

// Check boxes and options take clicks on their box and caption only.
void ClickBox(QAbstractButton* button)
{
    // The point sits 6 pixels in from the left at half the height, on the indicator.
    // QTest::mouseClick with no position aims at the widget's centre, which on a wide button can
    // fall past the caption.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The window with a picture chooser that answers what the test says.
class TestFrmEngine : public FrmEngine
{
public:
    using FrmEngine::FrmEngine;
    // The path choosePicture hands back. The "browse, cancelled" case leaves it at its default,
    // and the picture test sets it to a saved file.
    QString answer;
    // Counts calls, so a test can check that one click on the browse button asked exactly once.
    int asked = 0;

protected:
    // Stands in for the window's own picture chooser, so the result comes from the test and not
    // from a user.
    QString choosePicture() override
    {
        ++asked;
        return answer;
    }
};

// Each test gets its own registry folder and the chain of playback objects the window is built
// over.
class FrmEngineTest : public ::testing::Test
{
protected:
    // Points the registry store at this test's folder before the test body runs, and resets it
    // again afterwards. That way the values written with WritePref and WriteRegDword stay within
    // one test.
    FrmEngineTest() { RegistryStore::resetInstance(registry.path()); }
    ~FrmEngineTest() override { RegistryStore::resetInstance(); }

    // Builds a new window over the fixture's meter, engine and transport and shows it.
    // Delete-on-close is turned off so that closing the window never deletes an object the
    // returned unique_ptr still owns. Each call makes a separate window, and earlier ones stay
    // alive until their pointer goes.
    std::unique_ptr<TestFrmEngine> open()
    {
        auto window = std::make_unique<TestFrmEngine>(meter, engine, transport);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        return window;
    }

    // Members are built in declaration order: stage, then tools over it, meter over tools, and
    // engine over display, before transport over engine. Reordering these lines would pass objects
    // that are not yet constructed.
    test::FixtureFolder registry;
    OutputStage stage{test::FastNullSink()};
    SoundTools tools{stage, SoundTools::Mixer::StageGain};
    VuMeterView meter{tools};
    TrackDisplay display;
    PlaybackEngine engine{playlistStore(), display};
    Transport transport{engine};
};

TEST_F(FrmEngineTest, LoadsTheStoredSettingsWithNoTabMarked)
{
    // The values are seeded before open(), because the checks below read them straight from the
    // newly built controls.
    WritePrefInt(QStringLiteral("DecodePriority"), 4);
    WritePrefInt(QStringLiteral("OutputPriority"), 0);
    WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"), 5);
    WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"), 22050);
    WritePrefInt(QStringLiteral("VuBand"), 40);
    WritePrefInt(QStringLiteral("VuAmplify"), 8);
    WritePrefInt(QStringLiteral("VuColor"), 3);
    WritePrefInt(QStringLiteral("VuType"), 0);
    WritePref(QStringLiteral("VuEffect"), QStringLiteral("0"));

    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Player Setup"));
    EXPECT_EQ(w->cboMP3(0)->currentText(), QStringLiteral("Maximum"));
    EXPECT_EQ(w->cboMP3(1)->currentText(), QStringLiteral("Minimum"));
    const bool ticks[] = {true, true, false, false, false}; // 5: "16 bits" twice, "Stereo"
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w->chkMOD(i)->isChecked(), ticks[i]) << i;
        EXPECT_TRUE(w->chkMOD(i)->isEnabled());
    }
    EXPECT_EQ(w->cboMODRate()->currentText(), QStringLiteral("22500 Hz"));
    EXPECT_EQ(w->cboVU(0)->currentText(), QStringLiteral("40"));
    EXPECT_EQ(w->cboVU(1)->currentText(), QStringLiteral("x 5"));
    EXPECT_EQ(w->cboVU(2)->currentIndex(), 3);
    EXPECT_EQ(w->cboVU(3)->currentText(), QStringLiteral("Mono"));
    EXPECT_TRUE(w->optVU(0)->isChecked());
    EXPECT_FALSE(w->optVU(1)->isChecked());
    // Filling the controls from stored values marks no tab; only a user's gesture does.
    for (auto tab : {PlayerSetupTab::Mp3, PlayerSetupTab::ModPlugin, PlayerSetupTab::VuMeter})
        EXPECT_FALSE(w->marked(tab));

    // Damaged or missing values: the defaults' items; the MOD page shows
    // what the plug-in plays with when nothing was chosen (stereo, 16 bits,
    // 44100 Hz), and a stored rate that is not in the list selects nothing.
    RemoveAllPreferences();
    WritePref(QStringLiteral("DecodePriority"), QStringLiteral("9"));
    DeleteRegValue(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"));
    DeleteRegValue(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"));
    auto fresh = open();
    // The damaged "9" and the missing OutputPriority land on items 3 and 1.
    EXPECT_EQ(fresh->cboMP3(0)->currentIndex(), 3);
    EXPECT_EQ(fresh->cboMP3(1)->currentIndex(), 1);
    EXPECT_EQ(fresh->cboMODRate()->count(), 5);
    EXPECT_EQ(fresh->cboMODRate()->currentText(), QStringLiteral("44100 Hz"));
    const bool defaultTicks[] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fresh->chkMOD(i)->isChecked(), defaultTicks[i]) << i;
    // fresh was built before this write, so the checks after the next line still read its
    // defaults. Only the new window sees 96000, which matches none of the five items.
    WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"), 96000);
    EXPECT_EQ(open()->cboMODRate()->currentIndex(), -1);
    EXPECT_EQ(fresh->cboVU(0)->currentText(), QStringLiteral("15"));
    EXPECT_EQ(fresh->cboVU(3)->currentText(), QStringLiteral("Image"));
    EXPECT_TRUE(fresh->optVU(1)->isChecked());
}

TEST_F(FrmEngineTest, EachGestureMarksItsOwnTab)
{
    const struct
    {
        const char* gesture;
        PlayerSetupTab tab;
    } cases[] = {
        {"decoder priority", PlayerSetupTab::Mp3},
        {"output priority", PlayerSetupTab::Mp3},
        {"MOD box", PlayerSetupTab::ModPlugin},
        {"MOD rate", PlayerSetupTab::ModPlugin},
        {"bands", PlayerSetupTab::VuMeter},
        {"amplification", PlayerSetupTab::VuMeter},
        {"colour", PlayerSetupTab::VuMeter},
        {"kind", PlayerSetupTab::VuMeter},
        {"stretched", PlayerSetupTab::VuMeter},
        {"truncated", PlayerSetupTab::VuMeter},
        {"browse, cancelled", PlayerSetupTab::VuMeter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        auto w = open();
        const std::string g = c.gesture;
        // Brings the list's tab to the front and moves one item by key, as a user would. It goes
        // up unless the list is on item 0, so the selection always changes: from 0 Down gives 1,
        // and from 3 Up gives 2. int(c.tab) is taken as the tab index, as the literals 1 and 2
        // below are for the MOD and VU tabs.
        auto choose = [&](QComboBox* list) {
            w->tabs()->setCurrentIndex(int(c.tab));
            list->setFocus();
            QTest::keyClick(list, list->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
        };
        if (g == "decoder priority")
            choose(w->cboMP3(0));
        else if (g == "output priority")
            choose(w->cboMP3(1));
        else if (g == "MOD box") {
            w->tabs()->setCurrentIndex(1);
            ClickBox(w->chkMOD(2));
        } else if (g == "MOD rate")
            choose(w->cboMODRate());
        else if (g == "bands")
            choose(w->cboVU(0));
        else if (g == "amplification")
            choose(w->cboVU(1));
        else if (g == "colour")
            choose(w->cboVU(2));
        else if (g == "kind")
            choose(w->cboVU(3));
        else if (g == "stretched" || g == "truncated") {
            w->tabs()->setCurrentIndex(2);
            ClickBox(w->optVU(g == "stretched" ? 0 : 1));
        } else {
            w->tabs()->setCurrentIndex(2);
            // answer is still at its default here, and the case table expects the VU tab marked
            // even so.
            QTest::mouseClick(w->cmdVU(), Qt::LeftButton);
            EXPECT_EQ(w->asked, 1);
        }
        // Only the gesture's own tab is marked, and Apply then clears that mark.
        for (auto tab : {PlayerSetupTab::Mp3, PlayerSetupTab::ModPlugin, PlayerSetupTab::VuMeter})
            EXPECT_EQ(w->marked(tab), tab == c.tab) << int(tab);
        QTest::mouseClick(w->cmdApply(), Qt::LeftButton);
        EXPECT_FALSE(w->marked(c.tab));
    }
}

TEST_F(FrmEngineTest, ApplyRunsTheMarkedTabsInTheirOrderAndStoresWhatTheyShow)
{
    auto w = open();
    std::vector<PlayerSetupTab> ran;
    // Records each tab in the order Apply runs it.
    QObject::connect(w.get(), &FrmEngine::tabApplied,
                     [&ran](PlayerSetupTab tab) { ran.push_back(tab); });

    // Nothing marked: nothing runs.
    w->apply();
    EXPECT_TRUE(ran.empty());

    // Marked in the opposite order, run VU, MOD, MP3.
    w->cboMP3(0)->setCurrentIndex(0);
    QTest::keyClick(w->cboMP3(0), Qt::Key_Down); // "Low"
    ClickBox(w->chkMOD(4));
    // 38 plus one Down gives item 39, the "40" bands stored as VuBand 40.
    w->cboVU(0)->setCurrentIndex(38);
    QTest::keyClick(w->cboVU(0), Qt::Key_Down); // "40"
    w->apply();
    EXPECT_EQ(ran, (std::vector<PlayerSetupTab>{PlayerSetupTab::VuMeter, PlayerSetupTab::ModPlugin,
                                                PlayerSetupTab::Mp3}));
    EXPECT_EQ(ReadPrefInt(QStringLiteral("DecodePriority"), -1), 1);
    // The MP3 tab writes both of its lists. The untouched output list shows its default item 1,
    // and that value is stored too.
    EXPECT_EQ(ReadPrefInt(QStringLiteral("OutputPriority"), -1), 1);
    EXPECT_EQ(ReadPrefInt(QStringLiteral("VuBand"), -1), 40);
    // The plug-in's own Stereo and 16 bits were shown ticked, and stay.
    EXPECT_EQ(ReadRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"), 99),
              quint32(kModStereo | kMod16Bits | kModLoudness));

    // Only the marked tab runs the second time.
    ran.clear();
    // Unticking box 0 removes kModStereo. Box 4, ticked above, is what added kModLoudness.
    ClickBox(w->chkMOD(0));
    w->apply();
    EXPECT_EQ(ran, std::vector<PlayerSetupTab>{PlayerSetupTab::ModPlugin});
    EXPECT_EQ(ReadRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"), 99),
              quint32(kMod16Bits | kModLoudness));
}

TEST_F(FrmEngineTest, ApplyingTheVuTabOfANeverStartedMeterStartsItWithTheNewSettings)
{
    // The meter is checked as stopped first, so that Running afterwards can only come from Apply.
    ASSERT_EQ(tools.vu_metre_statut(), VuMeter::Stopped);
    auto w = open();
    // Item 0 plus Down selects "Stereo", which is stored as VuType 1 and set as the meter's style
    // 1.
    w->cboVU(3)->setCurrentIndex(0);
    QTest::keyClick(w->cboVU(3), Qt::Key_Down); // "Stereo"
    // The "stretched" option gives effect 0 and is stored as the text "0".
    ClickBox(w->optVU(0));
    w->apply();
    EXPECT_EQ(tools.vu_metre_statut(), VuMeter::Running);
    EXPECT_EQ(tools.vuMeter().settings().style, 1);
    EXPECT_EQ(tools.vuMeter().settings().effect, 0);
    EXPECT_EQ(ReadPref(QStringLiteral("VuEffect"), QString()), QStringLiteral("0"));
    EXPECT_EQ(ReadPrefInt(QStringLiteral("VuType"), -1), 1);
}

TEST_F(FrmEngineTest, AChosenPictureIsStoredAndShownAtOnce)
{
    // A folder of its own keeps the picture apart from the registry folder.
    test::FixtureFolder pictures;
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString path = pictures.file(QStringLiteral("Mine.BMP"));
    ASSERT_TRUE(blue.save(path, "BMP"));

    auto w = open();
    // The chooser returns this path when cmdVU is clicked. The path is stored as given, and the
    // meter loads the picture without an Apply: 20 by 10, blue.
    w->answer = path;
    QTest::mouseClick(w->cmdVU(), Qt::LeftButton);
    // The name keeps its case: the file system tells Mine.BMP from mine.bmp.
    EXPECT_EQ(ReadPref(QStringLiteral("VuPic"), QString()), path);
    EXPECT_EQ(meter.persoPicture().size(), QSize(20, 10));
    EXPECT_EQ(meter.persoPicture().pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_TRUE(w->marked(PlayerSetupTab::VuMeter));
}

TEST_F(FrmEngineTest, TheInformationButtonsNameEveryOutsideLibraryWithVersionAndLicence)
{
    // named() returns a default-constructed entry for a missing name, so the check at 278 fails
    // showing that name instead of the lookup crashing.
    const QList<OutsideLibrary> libraries = OutsideLibraries();
    auto named = [&](const char* name) {
        for (const OutsideLibrary& l : libraries) {
            if (l.name == QLatin1String(name))
                return l;
        }
        return OutsideLibrary{};
    };
    for (const char* used :
         {"libmpg123", "libopenmpt", "FluidSynth", "FFmpeg", "libmpv", "libcdio", "SDL2"}) {
        const OutsideLibrary l = named(used);
        EXPECT_EQ(l.name, QLatin1String(used));
        EXPECT_FALSE(l.version.isEmpty()) << used;
        EXPECT_FALSE(l.licence.isEmpty()) << used;
    }
    // What the loaded library says, not what the headers said.
    SDL_version sdl{};
    // SDL_GetVersion reports the SDL library linked at run time, not the SDL_VERSION macros from
    // the headers.
    SDL_GetVersion(&sdl);
    EXPECT_EQ(named("SDL2").version,
              QStringLiteral("%1.%2.%3").arg(sdl.major).arg(sdl.minor).arg(sdl.patch));

    auto w = open();
    // Button 0 opens with libmpg123 first and button 1 with libopenmpt, as checked at 297.
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        QTest::mouseClick(w->cmdInfo(which), Qt::LeftButton);
        QMessageBox* box = nullptr;
        // The box is polled for rather than looked up at once, so it is still found if it appears
        // after the click returns.
        ASSERT_TRUE(test::WaitUntil([&] {
            box = w->findChild<QMessageBox*>(QStringLiteral("LibraryInformation"));
            return box && box->isVisible();
        }));
        const QString first =
            which == 0 ? QStringLiteral("libmpg123") : QStringLiteral("libopenmpt");
        EXPECT_EQ(box->windowTitle(), first);
        // The clicked button's library is named before the first <hr>, and the others follow.
        EXPECT_LT(box->text().indexOf(first), box->text().indexOf(QStringLiteral("<hr>")));
        for (const OutsideLibrary& l : libraries) {
            EXPECT_TRUE(box->text().contains(l.name)) << qPrintable(l.name);
            // Licences are looked for HTML-escaped, in the form they take in the box's text.
            EXPECT_TRUE(box->text().contains(l.licence.toHtmlEscaped())) << qPrintable(l.name);
        }
        box->close();
        ASSERT_TRUE(test::WaitUntil([&] {
            // Deferred deletions are flushed until the box is gone, so the next pass cannot find
            // the old box by its object name.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !w->findChild<QMessageBox*>(QStringLiteral("LibraryInformation"));
        }));
    }
}

TEST_F(FrmEngineTest, TheOpenerShowsOneWindowOnTheAskedTabAndOnlyFocusesAnOpenOne)
{
    QWidget owner;
    // Building the opener registers it as the provider behind Seam<PlayerSetupWindow>, as the
    // assertion checks.
    PlayerSetupOpener opener(meter, engine, transport, &owner);
    ASSERT_EQ(Seam<PlayerSetupWindow>::provider(), &opener);

    Seam<PlayerSetupWindow>::provider()->openPlayerSetup(PlayerSetupTab::ModPlugin);
    QPointer<FrmEngine> first = opener.window();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->currentTab(), PlayerSetupTab::ModPlugin);

    // Open: it keeps its tab and what the user did on it.
    ClickBox(first->chkMOD(1));
    // A second opening with another tab only brings the open window forward. Its tab and its marks
    // stay as they were.
    opener.openPlayerSetup(PlayerSetupTab::VuMeter);
    EXPECT_EQ(opener.window(), first.data());
    EXPECT_EQ(first->currentTab(), PlayerSetupTab::ModPlugin);
    EXPECT_TRUE(first->marked(PlayerSetupTab::ModPlugin));

    // "&Fermer" closes it for good; the next opening reads the settings anew.
    QTest::mouseClick(first->cmdClose(), Qt::LeftButton);
    ASSERT_TRUE(test::WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first.isNull();
    }));
    opener.openPlayerSetup(PlayerSetupTab::VuMeter);
    ASSERT_TRUE(opener.window());
    EXPECT_EQ(opener.window()->currentTab(), PlayerSetupTab::VuMeter);
    EXPECT_FALSE(opener.window()->marked(PlayerSetupTab::ModPlugin));
}

} // namespace
} // namespace sonolux
