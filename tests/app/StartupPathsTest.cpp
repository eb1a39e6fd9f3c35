// Every way Sonolux can be started, run through the real start-up sequence
// with every subsystem of the build installed: each one must end with the
// main window on screen, and closing that window must free the instance lock.
#include "app/widgets/ProgramSession.h"
#include "app/widgets/StartupSequence.h"
#include "app/widgets/WelcomeWindow.h"
#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "playlist/Playlist.h"
#include "ui/Decoration.h"
#include "ui/Sono.h"
#include "ui/widgets/CommandBand.h"

#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/WaveFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace sonolux;
using sonolux::test::FixtureFolder;
using sonolux::test::MakeWave;
using sonolux::test::WaveTone;

namespace {

// This is the limit, in milliseconds, for each `qWaitFor` on window visibility in these tests: 30
// seconds.
constexpr int kPatienceMs = 30000;

// The tone lasts 0.3 s; the other `WaveTone` fields keep their defaults, which keeps every fixture
// file small.
QByteArray shortTone()
{
    WaveTone spec;
    spec.seconds = 0.3;
    return MakeWave(spec);
}

// What a start needs: the stored preferences, the argument (empty: none),
// what the user does on the welcome window (when one comes), and what must
// hold once the main window is shown.
struct StartCase
{
    const char* name;
    // This may be null, as in the first-run cases; then nothing is stored, and the start sees no
    // run count.
    std::function<void(const FixtureFolder&)> storePreferences;
    // This is always called and must be set; it may also change the process's working folder,
    // which `TearDown` restores.
    std::function<QStringList(const FixtureFolder&)> arguments;
    std::function<void(WelcomeWindow&)> onWelcome; // empty: no welcome window expected
    // It is called once the main window is visible, with the same folder the fixtures were written
    // to.
    std::function<void(const FixtureFolder&, Sono&)> check;
};

// Test names print the case's name rather than its bytes.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

// A stored run count of 5 makes the start a later run. Cases that store nothing instead start as a
// first run and get welcome mode 3.
void laterRun(const FixtureFolder&)
{
    WritePref(QStringLiteral("NbRun"), QStringLiteral("5"));
}

QStringList noArgument(const FixtureFolder&)
{
    return {};
}

// Playlist rows are numbered from 1 to `count()`, not from 0.
QStringList playlistEntries()
{
    QStringList paths;
    for (int row = 1; row <= playlistStore().count(); ++row)
        paths << playlistStore().fullPath(row);
    return paths;
}

void expectShown(Sono& sono)
{
    EXPECT_TRUE(sono.isVisible());
    EXPECT_FALSE(sono.isMinimized());
    // An enabled Preferences action is taken as the sign that start-up reached the normal main
    // window.
    EXPECT_TRUE(sono.action(MainAction::Preferences)->isEnabled()) << "the preferences are offered";
}

// Only the control panel shows, without a frame, and on-top is offered.
void expectMiniView(Sono& sono)
{
    // The wait is needed because the frameless flag and the window mask may be applied after the
    // window is first shown. Both must hold: no frame and a non-empty mask.
    EXPECT_TRUE(runState().MiniView);
    EXPECT_TRUE(sonolux::test::WaitUntil([&] {
        return sono.windowFlags().testFlag(Qt::FramelessWindowHint) && !sono.mask().isEmpty();
    }));
    EXPECT_TRUE(sono.action(MainAction::OnTop)->isEnabled());
    // The mini view is also written back as the "MiniView" preference with the text "True".
    EXPECT_EQ(ReadPref(QStringLiteral("MiniView"), QString()), QStringLiteral("True"));
}

void pressEscape(WelcomeWindow& tips)
{
    // Escape is sent to the welcome window itself, so it must have been exposed first.
    QTest::keyClick(&tips, Qt::Key_Escape);
}

void closeByWindowManager(WelcomeWindow& tips)
{
    // `close()` takes the same close-event path a window manager's close button takes.
    tips.close();
}

const StartCase kCases[] = {
    {"NoArgumentLoadingNotice", laterRun, noArgument, nullptr,
     [](const FixtureFolder&, Sono& sono) {
         expectShown(sono);
         // Mode 1 is what `ChooseStartup` gives for no argument, a later run and a "Start" that is
         // not "True".
         EXPECT_EQ(runState().WelcomeMode, 1);
     }},
    {"RecentChooserEscape",
     [](const FixtureFolder& f) {
         laterRun(f);
         // "Start" set to "True" on a later run gives mode 2, the window offering recent
         // playlists.
         WritePref(QStringLiteral("Start"), QStringLiteral("True"));
     },
     noArgument, pressEscape,
     [](const FixtureFolder&, Sono& sono) {
         expectShown(sono);
         // Escape opens nothing, so no current playlist is set.
         EXPECT_TRUE(appState().CurrentPlaylist.isEmpty());
     }},
    {"RecentChooserClosedByWindowManager",
     [](const FixtureFolder& f) {
         laterRun(f);
         WritePref(QStringLiteral("Start"), QStringLiteral("True"));
     },
     noArgument, closeByWindowManager, [](const FixtureFolder&, Sono& sono) { expectShown(sono); }},
    {"RecentChooserOpensAPlaylist",
     [](const FixtureFolder& f) {
         laterRun(f);
         WritePref(QStringLiteral("Start"), QStringLiteral("True"));
         const QString song = f.write(QStringLiteral("song.wav"), shortTone());
         // "Recent0" names a playlist whose one CRLF-ended line is the song's full path, so the
         // open button loads that song.
         WritePref(QStringLiteral("Recent0"),
                   f.write(QStringLiteral("recent.slx"), song.toUtf8() + "\r\n"));
     },
     noArgument, [](WelcomeWindow& tips) { tips.openButton()->click(); },
     [](const FixtureFolder& f, Sono& sono) {
         expectShown(sono);
         EXPECT_EQ(playlistEntries(), QStringList{f.file(QStringLiteral("song.wav"))});
     }},
    {"UnknownStartTextEscape",
     [](const FixtureFolder& f) {
         laterRun(f);
         // A "Start" text that is neither "True" nor "False" gives mode 0, which still shows a
         // welcome window that needs dismissing.
         WritePref(QStringLiteral("Start"), QStringLiteral("maybe"));
     },
     noArgument, pressEscape, [](const FixtureFolder&, Sono& sono) { expectShown(sono); }},
    {"FirstRunEscape", nullptr, noArgument, pressEscape,
     [](const FixtureFolder&, Sono& sono) {
         expectShown(sono);
         // No preferences are stored, so the run counter reads as a first run and the mode is 3.
         EXPECT_EQ(runState().WelcomeMode, 3);
     }},
    {"FirstRunClosedByWindowManager", nullptr, noArgument, closeByWindowManager,
     [](const FixtureFolder&, Sono& sono) { expectShown(sono); }},
    {"MediaFile", laterRun,
     [](const FixtureFolder& f) {
         return QStringList{f.write(QStringLiteral("song.wav"), shortTone())};
     },
     nullptr,
     [](const FixtureFolder& f, Sono& sono) {
         expectShown(sono);
         // A media file given at start ends in the mini view, even though "MiniView" was not
         // stored beforehand.
         expectMiniView(sono);
         EXPECT_EQ(playlistEntries(), QStringList{f.file(QStringLiteral("song.wav"))});
     }},
    // Started from the file's own folder with its bare name, as a terminal user does.
    {"RelativeMediaFile", laterRun,
     [](const FixtureFolder& f) {
         f.write(QStringLiteral("Album/it's.wav"), shortTone());
         // This changes the process's working folder before the session starts, so the bare name
         // resolves there; `TearDown` puts it back.
         QDir::setCurrent(f.file(QStringLiteral("Album")));
         return QStringList{QStringLiteral("it's.wav")};
     },
     nullptr,
     [](const FixtureFolder& f, Sono& sono) {
         expectShown(sono);
         EXPECT_EQ(playlistEntries(), QStringList{f.file(QStringLiteral("Album/it's.wav"))});
         // No message box means the relative name was found rather than reported as a missing
         // path.
         EXPECT_TRUE(sono.findChildren<QMessageBox*>().isEmpty()) << "nothing is missing";
         // Active position 1 is the first playlist row, the file given at start.
         EXPECT_TRUE(test::WaitUntil([] { return playlistStore().activePosition() == 1; }))
             << "and it plays";
     }},
    {"StoredMiniView",
     [](const FixtureFolder& f) {
         laterRun(f);
         WritePref(QStringLiteral("MiniView"), QStringLiteral("True"));
     },
     noArgument, nullptr,
     [](const FixtureFolder&, Sono& sono) {
         expectShown(sono);
         // Here the mini view comes from the stored preference alone, with no argument given.
         expectMiniView(sono);
     }},
    {"MediaFileWithBlanksAndAccents", laterRun,
     [](const FixtureFolder& f) {
         return QStringList{
             f.write(QStringLiteral("Mes Musiques/Chanson d'été n°1.wav"), shortTone())};
     },
     nullptr,
     [](const FixtureFolder& f, Sono& sono) {
         expectShown(sono);
         EXPECT_EQ(playlistEntries(),
                   QStringList{f.file(QStringLiteral("Mes Musiques/Chanson d'été n°1.wav"))});
     }},
    {"SlxPlaylist", laterRun,
     [](const FixtureFolder& f) {
         const QString song = f.write(QStringLiteral("song.wav"), shortTone());
         return QStringList{f.write(QStringLiteral("list.slx"), song.toUtf8() + "\r\n")};
     },
     nullptr,
     [](const FixtureFolder& f, Sono& sono) {
         expectShown(sono);
         // The .slx path becomes the current playlist, and its one line becomes the single entry.
         EXPECT_EQ(appState().CurrentPlaylist, f.file(QStringLiteral("list.slx")));
         EXPECT_EQ(playlistEntries(), QStringList{f.file(QStringLiteral("song.wav"))});
     }},
    {"SlxPlaylistStartingMinimised",
     [](const FixtureFolder& f) {
         laterRun(f);
         WritePref(QStringLiteral("StartMinimize"), QStringLiteral("True"));
     },
     [](const FixtureFolder& f) {
         const QString song = f.write(QStringLiteral("song.wav"), shortTone());
         return QStringList{f.write(QStringLiteral("list.slx"), song.toUtf8() + "\r\n")};
     },
     nullptr,
     [](const FixtureFolder&, Sono& sono) {
         EXPECT_TRUE(sono.isVisible());
         // `isMinimized` is checked instead of `expectShown`, which would fail on a minimised
         // window.
         EXPECT_TRUE(sono.isMinimized()) << "the user asked for playlists to start minimised";
     }},
    {"M3uPlaylistOnTheFirstRun", nullptr,
     [](const FixtureFolder& f) {
         // The .m3u8 lines are bare names, so they resolve against the playlist's own folder,
         // Fête.
         f.write(QStringLiteral("Fête/a.wav"), shortTone());
         f.write(QStringLiteral("Fête/b.wav"), shortTone());
         return QStringList{
             f.write(QStringLiteral("Fête/soirée d'été.m3u8"), "a.wav\r\nb.wav\r\n")};
     },
     nullptr,
     [](const FixtureFolder& f, Sono& sono) {
         expectShown(sono);
         EXPECT_EQ(playlistEntries(), (QStringList{f.file(QStringLiteral("Fête/a.wav")),
                                                   f.file(QStringLiteral("Fête/b.wav"))}))
             << "read as a playlist, not added as a track";
     }},
    {"Folder", laterRun,
     [](const FixtureFolder& f) {
         f.write(QStringLiteral("music/top.wav"), shortTone());
         // A text file in the scanned folder must not appear among the entries.
         f.write(QStringLiteral("music/notes.txt"), "not media");
         f.write(QStringLiteral("music/A/a.wav"), shortTone());
         f.write(QStringLiteral("music/A/deep/d.wav"), shortTone());
         f.write(QStringLiteral("music/B/b.wav"), shortTone());
         return QStringList{f.file(QStringLiteral("music"))};
     },
     nullptr,
     [](const FixtureFolder& f, Sono& sono) {
         expectShown(sono);
         // Sub-folders come in the order the file system lists them; each
         // one's files before its own sub-folders, the root's files last.
         const QStringList found = playlistEntries();
         QStringList sorted = found;
         sorted.sort();
         // Sorting checks which four files were found, whatever their order; joining them into one
         // string gives a readable message when they differ.
         EXPECT_EQ(sorted.join(QLatin1Char('\n')).toStdString(),
                   QStringList({f.file(QStringLiteral("music/A/a.wav")),
                                f.file(QStringLiteral("music/A/deep/d.wav")),
                                f.file(QStringLiteral("music/B/b.wav")),
                                f.file(QStringLiteral("music/top.wav"))})
                       .join(QLatin1Char('\n'))
                       .toStdString());
         // A folder's own files come before the files of its sub-folders: A/a.wav before
         // A/deep/d.wav.
         EXPECT_LT(found.indexOf(f.file(QStringLiteral("music/A/a.wav"))),
                   found.indexOf(f.file(QStringLiteral("music/A/deep/d.wav"))));
         // Index 3 is the fourth and last of the four entries, which is the root folder's own
         // file.
         EXPECT_EQ(found.value(3), f.file(QStringLiteral("music/top.wav")));
         // What the scan found starts playing from the first entry.
         EXPECT_TRUE(test::WaitUntil([] { return playlistStore().activePosition() == 1; }));
     }},
    {"MissingPath", laterRun,
     [](const FixtureFolder& f) { return QStringList{f.file(QStringLiteral("no/such/file"))}; },
     nullptr,
     [](const FixtureFolder& f, Sono& sono) {
         expectShown(sono);
         const auto boxes = sono.findChildren<QMessageBox*>();
         // `ASSERT_EQ` stops the check when there is no box, so `boxes.first()` below never runs
         // on an empty list.
         ASSERT_EQ(boxes.size(), 1) << "said once";
         // The message starts with the file-not-found text and ends with the path, so the missing
         // path is shown in full.
         EXPECT_TRUE(boxes.first()->text().startsWith(LoadText(Text::FileNotFound)));
         EXPECT_TRUE(boxes.first()->text().endsWith(f.file(QStringLiteral("no/such/file"))));
         EXPECT_TRUE(playlistEntries().isEmpty());
     }},
    // The user's wallpaper is tiled behind the control panel from the start;
    // a file that does not load leaves the program's own.
    {"StoredWallpaper",
     [](const FixtureFolder& f) {
         laterRun(f);
         QImage tile(6, 6, QImage::Format_RGB32);
         // The 6 by 6 tile has one distinct colour, so any pixel of the band, such as (1, 1),
         // shows whether the tile was used.
         tile.fill(QColor(0xd0, 0x20, 0xa0));
         ASSERT_TRUE(tile.save(f.file(QStringLiteral("wall.png"))));
         WritePref(QStringLiteral("Picture"), f.file(QStringLiteral("wall.png")));
     },
     noArgument, nullptr,
     [](const FixtureFolder&, Sono& sono) {
         expectShown(sono);
         const QImage band = sono.commandBand()->grab().toImage();
         EXPECT_EQ(band.pixelColor(1, 1), QColor(0xd0, 0x20, 0xa0));
         // The wallpaper outlives the session, so it is reset here to keep the next case on the
         // default picture.
         Wallpaper::resetToDefault();
     }},
    {"UnreadableWallpaper",
     [](const FixtureFolder& f) {
         laterRun(f);
         WritePref(QStringLiteral("Picture"),
                   f.write(QStringLiteral("wall.png"), QByteArray("not a picture")));
     },
     noArgument, nullptr,
     [](const FixtureFolder&, Sono& sono) {
         expectShown(sono);
         // Bytes that are not an image leave the current picture equal to the default one.
         EXPECT_EQ(Wallpaper::picture().toImage(), Wallpaper::defaultPicture().toImage());
     }},
};

class StartupPaths : public ::testing::TestWithParam<StartCase>
{
protected:
    void SetUp() override
    {
        // Each test stores its preferences in its own fixture folder; `TearDown` switches back to
        // the default store.
        RegistryStore::resetInstance(settings.path());
        // The playlist store is shared by all cases, so it is emptied before and after each one.
        playlistStore().clear();
    }
    void TearDown() override
    {
        QDir::setCurrent(workingDirectory_);
        playlistStore().clear();
        RegistryStore::resetInstance();
        // The language offset is reset to 0 so a case that changes it does not affect the next.
        SetLanguageOffset(0);
    }

    FixtureFolder settings;
    FixtureFolder files;
    // The working folder is captured when the fixture is built, before any case changes it.
    const QString workingDirectory_ = QDir::currentPath();
};

TEST_P(StartupPaths, EndsWithTheMainWindowShownAndClosingFreesTheLock)
{
    const StartCase& c = GetParam();
    if (c.storePreferences)
        c.storePreferences(files);
    const QStringList arguments = c.arguments(files);

    {
        // The session lives in this block, so it is destroyed before `TearDown` resets the stores
        // it used.
        ProgramSession session(arguments);
        ASSERT_TRUE(session.begin());
        session.run();
        Sono& sono = *session.mainWindow();

        // This is null when the start shows no welcome window; the checks below accept that.
        WelcomeWindow* tips = session.startup()->welcomeWindow();
        if (c.onWelcome) {
            ASSERT_TRUE(tips);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(tips));
            // The main window stays hidden while the welcome window waits, so the action in
            // `onWelcome` is what lets start-up go on.
            EXPECT_FALSE(sono.isVisible()) << "the welcome window comes first";
            c.onWelcome(*tips);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return sono.isVisible(); }, kPatienceMs));
        // `!tips` covers starts that never made a welcome window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tips || !tips->isVisible(); }, kPatienceMs))
            << "the welcome window goes when the main window comes";
        c.check(files, sono);
        // For a look at how each start ends: SONOLUX_TEST_SHOTS names a folder.
        const QString shots = qEnvironmentVariable("SONOLUX_TEST_SHOTS");
        if (!shots.isEmpty()) {
            sono.grab().save(shots + QStringLiteral("/start-%1.png").arg(QLatin1String(c.name)));
            for (QMessageBox* box : sono.findChildren<QMessageBox*>())
                box->grab().save(
                    shots + QStringLiteral("/start-%1-message.png").arg(QLatin1String(c.name)));
        }

        // While the session holds the instance lock, a fresh `SingleInstance` cannot take it.
        EXPECT_FALSE(SingleInstance().acquire()) << "a second start is refused while it runs";
        sono.close();
        // Closing the main window alone releases the lock, before the session is destroyed.
        EXPECT_FALSE(session.holdsInstanceLock());
        EXPECT_TRUE(SingleInstance().acquire()) << "the next start is not refused";
    }
}

// A later start's argument, handed over while this run is on screen: opened
// as a start would open it, and the main window comes to the front.
TEST(HandedOver, AFileIsAddedAndPlayedAndAPlaylistOpened)
{
    FixtureFolder settings;
    FixtureFolder files;
    RegistryStore::resetInstance(settings.path());
    playlistStore().clear();
    laterRun(files);
    const QString first = files.write(QStringLiteral("first.wav"), shortTone());
    const QString song = files.write(QStringLiteral("it's.wav"), shortTone());
    const QString list = files.write(QStringLiteral("list.slx"), song.toUtf8() + "\r\n");
    {
        // A later run with one file, so the main window opens straight away, without a welcome
        // window.
        ProgramSession session({first});
        ASSERT_TRUE(session.begin());
        session.run();
        Sono& sono = *session.mainWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sono.isVisible(); }, kPatienceMs));
        sono.showMinimized();
        // The window is minimised first, so the hand-over must visibly bring it back.
        ASSERT_TRUE(test::WaitUntil([&] { return sono.isMinimized(); }));

        // The argument goes through `ChooseStartup` with the current run count and an empty
        // "Start" text, as a second start's argument would.
        session.startup()->openHandedOver(ChooseStartup(song, runState().NbRun, QString()));
        // The handed-over file is appended after the file the session started with.
        EXPECT_EQ(playlistEntries(), (QStringList{first, song}));
        // Position 2 is the handed-over file, now playing.
        EXPECT_TRUE(test::WaitUntil([] { return playlistStore().activePosition() == 2; }))
            << "the file handed over plays";
        EXPECT_TRUE(test::WaitUntil([&] { return !sono.isMinimized() && sono.isVisible(); }))
            << "the main window comes to the front";

        session.startup()->openHandedOver(ChooseStartup(list, runState().NbRun, QString()));
        EXPECT_EQ(appState().CurrentPlaylist, list);
        // Three entries: the first file, the handed-over song, and the song again from the list.
        // The list's entries are added rather than replacing the playlist.
        EXPECT_EQ(playlistEntries().size(), 3) << "its entries join the list";
        sono.close();
    }
    playlistStore().clear();
    RegistryStore::resetInstance();
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfStart, StartupPaths, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             // Each case's `name` becomes the test name, so names must stay unique
                             // and be valid test identifiers.
                             return std::string(info.param.name);
                         });

} // namespace
