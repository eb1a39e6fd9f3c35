// The engine and the transport over the real media layer, with the null
// audio sink: every device kind plays, follows the play order, seeks and
// pauses. Deadlines are generous; nothing here measures speed.
#include "core/AppState.h"
#include "core/CdTrackLookup.h"
#include "core/KaraokeFollower.h"
#include "core/Seam.h"
#include "core/SyncFileFinder.h"
#include "core/TagReader.h"
#include "core/TextTable.h"
#include "media/mci/MciApi.h"
#include "media/mp3/MpegFrameSync.h"
#include "media/output/OutputStage.h"
#include "platform/Folders.h"
#include "platform/PathHelpers.h"
#include "playback/DeviceKind.h"
#include "playback/MciChannel.h"
#include "playback/PlaybackBackend.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playback/VideoWindowPort.h"
#include "playlist/Playlist.h"
#include "tests/support/TestOutput.h"
#include "tests/support/fixtures/BadFileFixture.h"
#include "tests/support/fixtures/DiscImageFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/MidiFixture.h"
#include "tests/support/fixtures/ModuleFixture.h"
#include "tests/support/fixtures/Mp3Fixture.h"
#include "tests/support/fixtures/PictureFixture.h"
#include "tests/support/fixtures/VideoFixture.h"
#include "tests/support/fixtures/WaveFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace sonolux {
namespace {

using namespace sonolux::test;

// Drives a real playback engine and transport end to end over fixture media written into one
// temporary folder that the whole suite shares, then checks opening order, failure marks,
// captions, property panels, seeking, pausing and end-of-track behaviour for each device kind. The
// fixture records each opened signal as the current index, where playlist positions count from 1
// and 0 means no entry, together with whether that open failed. It also records each library error
// and whether the transport was unattended when it arrived. Tests either start playback through
// transport commands and wait on those records, or open an entry directly by setting the engine's
// index and path before OpenCurrent. The playlist store and the Loop and Mp3Dll settings are reset
// in SetUp, and the engine and transport are rebuilt for each test.
class PlaybackEndToEnd : public ::testing::Test
{
protected:
    // Runs once for the suite. The folder and the disc image are made here and kept for every
    // test, and the image's cue path is exported before any engine is built, so CD entries read
    // their tracks from it.
    static void SetUpTestSuite()
    {
        // The master volume stays inside the program; the desktop's is left alone.
        qputenv("SONOLUX_MIXER", "internal");
        folder_ = new FixtureFolder;
        // Two tracks of 1.5 seconds each; the tests use tracks 1 and 2.
        disc_ = WriteDiscImage(folder_->path(), {1.5, 1.5});
        qputenv("SONOLUX_CD_IMAGE", disc_.cuePath.toUtf8());
    }
    // Deletes the folder after the last test and clears the pointer, so nothing later reaches the
    // freed folder.
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    // Loop off and Mp3Dll on are the settings every test starts from, whatever the previous test
    // left behind.
    void SetUp() override
    {
        playlistStore().clear();
        appState().Loop = false;
        appState().Mp3Dll = true;
        engine_ = std::make_unique<PlaybackEngine>(playlistStore(), display_);
        // This handler is connected before the transport exists, so it tests transport_ for null;
        // an error that arrives then is recorded as attended (false).
        QObject::connect(engine_.get(), &PlaybackEngine::libraryError,
                         [this](const QString&, const QString& text) {
                             libraryErrors_.push_back(text);
                             libraryErrorsUnattended_.push_back(transport_ &&
                                                                transport_->unattended());
                         });
        // The transport takes the engine by reference, so it is built after the engine and, in
        // TearDown, destroyed before it.
        transport_ = std::make_unique<Transport>(*engine_);
        // Each open records the index and the failure flag as they stand when the signal fires, so
        // opened_ and failed_ stay the same length and line up entry by entry.
        QObject::connect(engine_.get(), &PlaybackEngine::opened, [this] {
            opened_.push_back(engine_->CurrentIndex());
            failed_.push_back(engine_->lastOpenFailed());
        });
    }
    // The karaoke flags are cleared here as well as in the tests, so a test that stops on a failed
    // assertion does not leave the next one holding its tracks.
    void TearDown() override
    {
        runState().KaraokeMakerOpen = false;
        runState().KaraokeWindowOpen = false;
        // Everything is closed first, and only then are the transport and the engine destroyed, in
        // the order the transport's reference to the engine needs.
        engine_->CloseAll();
        transport_.reset();
        engine_.reset();
        playlistStore().clear();
    }

    static QString wave(const QString& name, double seconds)
    {
        WaveTone tone;
        tone.seconds = seconds;
        return folder_->write(name, MakeWave(tone));
    }
    // The layer chooses MP3 (3) or MP2 (2); tests that call this first assert
    // MpegEncodersAvailable.
    static QString mpeg(const QString& name, int layer, double seconds)
    {
        MpegTone encoding;
        encoding.tone.seconds = seconds;
        encoding.layer = layer;
        return WriteMpeg(folder_->path(), name, encoding);
    }
    // The length is in MIDI ticks. By the note on a later case, 480 * 6 ticks last 3 s, so 480 * 2
    // ticks last 1 s.
    static QString midi(const QString& name, quint32 ticks)
    {
        MidiSong song;
        song.lengthTicks = ticks;
        return folder_->write(name, MakeMidiSong(song));
    }
    static QString module(const QString& name) { return folder_->write(name, MakeMod()); }
    // The file name carries the track number, zero-padded to two digits: track 2 becomes
    // cd/Track02.cda.
    static QString cdTrack(int track)
    {
        // The engine goes by the track file's name; the bytes are the usual ones.
        return folder_->write(QStringLiteral("cd/Track%1.cda").arg(track, 2, 10, QLatin1Char('0')),
                              QByteArray(44, '\0'));
    }
    // Returns an empty path when the clip cannot be written, so callers assert the path is not
    // empty before using it.
    static QString video(const QString& name, double seconds)
    {
        VideoClip clip;
        clip.width = 160;
        clip.height = 120;
        clip.seconds = seconds;
        const QString path = folder_->file(name);
        return WriteTestVideo(path, clip) ? path : QString();
    }

    // Entries are appended: the first add is position 1, the second is position 2, and so on.
    void add(const QString& path) { playlistStore().AddPlaylistItem(path); }

    // Milliseconds into the open track, as its backend hears it.
    qint64 heardMs() const { return engine_->backend()->positionMs(); }

    // True once at least count tracks have opened and the engine has closed again, which means
    // playback ran through the list and stopped; ms is the deadline for WaitUntil.
    bool playsUntilStopped(int count, int ms)
    {
        return WaitUntil(
            [&] { return static_cast<int>(opened_.size()) >= count && !engine_->isOpen(); }, ms);
    }

    // How many tracks were opened, for checks that no other one is.
    long long openedCount() const { return static_cast<long long>(opened_.size()); }

    // Shared by every test in the suite; they live from SetUpTestSuite to TearDownTestSuite.
    static FixtureFolder* folder_;
    static DiscImage disc_;
    TrackDisplay display_;
    std::unique_ptr<PlaybackEngine> engine_;
    std::unique_ptr<Transport> transport_;
    // One element per opened signal: the playlist position that opened, in order.
    std::vector<int> opened_;
    // Parallel to opened_: true where that open failed.
    std::vector<bool> failed_;
    std::vector<QString> libraryErrors_;
    // Parallel to libraryErrors_: whether the transport reported itself unattended when the error
    // arrived.
    std::vector<bool> libraryErrorsUnattended_;
};

FixtureFolder* PlaybackEndToEnd::folder_ = nullptr;
DiscImage PlaybackEndToEnd::disc_;

TEST_F(PlaybackEndToEnd, EveryDeviceKindPlaysThroughInOrderThenStops)
{
    // The MP3 and MP2 fixtures need the MPEG encoders, so without them the test stops here.
    ASSERT_TRUE(MpegEncodersAvailable());
    const QString files[] = {
        wave(QStringLiteral("one.wav"), 1.0),      mpeg(QStringLiteral("two.mp3"), 3, 1.0),
        mpeg(QStringLiteral("three.mp2"), 2, 1.0), module(QStringLiteral("four.mod")),
        midi(QStringLiteral("five.mid"), 480 * 2), cdTrack(2),
        video(QStringLiteral("seven.mp4"), 1.0)};
    // The kind each entry must open with, in playlist order. The MP2 also goes through the MP3
    // device, and the MIDI song goes through the audio device.
    const QString kinds[] = {kDeviceAudio, kDeviceMp3, kDeviceMp3,  kDeviceMod,
                             kDeviceAudio, kDeviceCd,  kDeviceVideo};
    std::vector<QString> seenKinds;
    QObject::connect(engine_.get(), &PlaybackEngine::opened,
                     [this, &seenKinds] { seenKinds.push_back(engine_->deviceKind()); });
    for (const QString& f : files) {
        ASSERT_FALSE(f.isEmpty());
        add(f);
    }

    transport_->command(Transport::Next); // nothing chosen yet: the first entry
    // Seven tracks of about a second each; two minutes leaves room for slow device opening.
    ASSERT_TRUE(playsUntilStopped(7, 120'000)) << "opened " << opened_.size();

    // Positions 1 to 7 in order: each track ended by itself and the engine went on to the next.
    EXPECT_EQ(opened_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(failed_, std::vector<bool>(7, false));
    EXPECT_EQ(seenKinds, std::vector<QString>(std::begin(kinds), std::end(kinds)));
    EXPECT_TRUE(libraryErrors_.empty());
    // Loop off: the index stays on the last entry, nothing is open.
    EXPECT_EQ(engine_->CurrentIndex(), 7);
    EXPECT_FALSE(engine_->playbackTimer().isActive());
}

TEST_F(PlaybackEndToEnd, LoopOnWrapsToTheFirstEntry)
{
    appState().Loop = true;
    add(wave(QStringLiteral("a.wav"), 0.6));
    add(wave(QStringLiteral("b.wav"), 0.6));
    transport_->command(Transport::Next);
    // Two 0.6 s tracks with loop on, so the third open must be position 1 again.
    ASSERT_TRUE(WaitUntil([&] { return opened_.size() >= 3; }));
    EXPECT_EQ(std::vector<int>(opened_.begin(), opened_.begin() + 3), (std::vector<int>{1, 2, 1}));
    // With loop on the list would keep playing, so it is stopped before TearDown.
    transport_->command(Transport::Stop);
}

TEST_F(PlaybackEndToEnd, PreviousAtTheFirstEntryFollowsTheLoopRule)
{
    // Three-second tracks stay open through the commands below, so each Previous finds a track
    // open.
    add(wave(QStringLiteral("p1.wav"), 3.0));
    add(wave(QStringLiteral("p2.wav"), 3.0));
    add(wave(QStringLiteral("p3.wav"), 3.0));
    transport_->command(Transport::Next);
    ASSERT_EQ(engine_->CurrentIndex(), 1);

    appState().Loop = true;
    // With loop on, Previous from position 1 wraps to the last entry, 3, opens it and moves the
    // playlist's active position there as well.
    transport_->command(Transport::Previous);
    EXPECT_EQ(engine_->CurrentIndex(), 3);
    EXPECT_TRUE(engine_->isOpen());
    EXPECT_EQ(playlistStore().activePosition(), 3);

    transport_->command(Transport::Previous);
    transport_->command(Transport::Previous);
    ASSERT_EQ(engine_->CurrentIndex(), 1);
    appState().Loop = false;
    // With loop off, Previous from position 1 goes to 0: no entry is current and nothing is open.
    transport_->command(Transport::Previous);
    EXPECT_EQ(engine_->CurrentIndex(), 0);
    EXPECT_FALSE(engine_->isOpen());
    // The next Next (and Play) start from the first entry again.
    transport_->command(Transport::Next);
    EXPECT_EQ(engine_->CurrentIndex(), 1);
    EXPECT_TRUE(engine_->isOpen());
}

TEST_F(PlaybackEndToEnd, AFailingTrackIsMarkedAndNextMovesPastIt)
{
    // 4096 bytes of garbage under a .wav name. The audio device refuses it, but the index still
    // moves to it.
    add(folder_->write(QStringLiteral("broken.wav"), GarbageBytes(4096)));
    add(wave(QStringLiteral("fine.wav"), 2.0));
    transport_->command(Transport::Next);
    ASSERT_EQ(engine_->CurrentIndex(), 1);
    EXPECT_TRUE(engine_->lastOpenFailed());
    // After a failed open the caption holds the file name and ends with the error text.
    EXPECT_TRUE(display_.caption().endsWith(LoadText(Text::ErrorPrefix)))
        << display_.caption().toStdString();
    EXPECT_TRUE(display_.caption().startsWith(QStringLiteral("Orvane Sonolux : broken.wav")));
    // Pausing a track that is not open does nothing (and crashes nothing).
    transport_->command(Transport::PauseResume);
    transport_->command(Transport::PauseResume);

    // After a failed entry Next moves on as usual, and the caption loses the error text.
    transport_->command(Transport::Next);
    EXPECT_EQ(engine_->CurrentIndex(), 2);
    EXPECT_FALSE(engine_->lastOpenFailed());
    EXPECT_EQ(display_.caption(), QStringLiteral("Orvane Sonolux : fine.wav"));
    EXPECT_TRUE(engine_->isPlaying());
}

TEST_F(PlaybackEndToEnd, AFailingTrackAfterAVideoIsReportedAndNotPlayed)
{
    add(video(QStringLiteral("before.mp4"), 3.0));
    add(folder_->write(QStringLiteral("broken.mp4"), GarbageBytes(4096, 3)));
    transport_->command(Transport::Next);
    ASSERT_EQ(engine_->deviceKind(), kDeviceVideo);
    // The second Next must close the playing video and then fail on the garbage file without
    // starting anything.
    transport_->command(Transport::Next);
    EXPECT_TRUE(engine_->lastOpenFailed());
    EXPECT_FALSE(engine_->isPlaying());
    EXPECT_TRUE(display_.caption().endsWith(LoadText(Text::ErrorPrefix)));
}

TEST_F(PlaybackEndToEnd, ADamagedEntryInTheMiddleIsPassedAndTheListPlaysToItsEnd)
{
    ASSERT_TRUE(MpegEncodersAvailable());
    // Each case names the device that refuses its damaged file; the name serves as the trace
    // message.
    const struct
    {
        const char* what;
        QString damaged;
    } cases[] = {
        {"refused by the audio device",
         folder_->write(QStringLiteral("middle.wav"), GarbageBytes(4096, 11))},
        {"refused by the MPEG library",
         folder_->write(QStringLiteral("middle.mp3"), GarbageBytes(3000, 12))},
    };
    const QString first = wave(QStringLiteral("first.wav"), 0.6);
    const QString last = mpeg(QStringLiteral("last.mp3"), 3, 0.6);
    // The first and last files are written once and reused; the playlist and records are cleared
    // in each case, so the expected vectors start from empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        playlistStore().clear();
        opened_.clear();
        failed_.clear();
        libraryErrorsUnattended_.clear();
        add(first);
        add(c.damaged);
        add(last);

        // Only this Next comes from a command: the damaged entry and the last one are reached by
        // the engine on its own.
        transport_->command(Transport::Next); // the user starts the list, then leaves
        ASSERT_TRUE(playsUntilStopped(3, 60'000)) << "opened " << opened_.size();
        EXPECT_EQ(opened_, (std::vector<int>{1, 2, 3}));
        // The middle open fails, and playback still reaches position 3.
        EXPECT_EQ(failed_, (std::vector<bool>{false, true, false}));
        EXPECT_EQ(engine_->CurrentIndex(), 3);
        // Library errors met while nobody is there are not boxes to click.
        for (bool unattended : libraryErrorsUnattended_)
            EXPECT_TRUE(unattended);
    }
}

TEST_F(PlaybackEndToEnd, AListOfDamagedFilesIsTriedOnceEachThenStops)
{
    // Each case is a setting under which playback could keep trying damaged files without end.
    const struct
    {
        const char* what;
        bool loop;
        bool shuffle;
    } cases[] = {
        {"loop on", true, false},
        {"loop on, shuffle", true, true},
        {"loop off, shuffle", false, true},
    };
    // One damaged file under each of three names, so each goes to a different device.
    const QString damaged[] = {
        folder_->write(QStringLiteral("d1.wav"), GarbageBytes(2048, 21)),
        folder_->write(QStringLiteral("d2.mp3"), GarbageBytes(2048, 22)),
        folder_->write(QStringLiteral("d3.mid"), GarbageBytes(2048, 23)),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        playlistStore().clear();
        opened_.clear();
        for (const QString& path : damaged)
            add(path);
        appState().Loop = c.loop;
        // toggleShuffle flips the setting, so it is called only when the current state differs
        // from the case.
        if (transport_->shuffle() != c.shuffle)
            transport_->toggleShuffle();
        int stops = 0;
        // The unload request is taken as the sign that the transport stopped. The connection is
        // dropped after the wait because the lambda holds a reference to stops, which ends with
        // the loop body.
        const QMetaObject::Connection stopped = QObject::connect(
            transport_.get(), &Transport::videoWindowUnloadRequested, [&stops] { ++stops; });

        transport_->command(Transport::Next);
        EXPECT_TRUE(WaitUntil([&] { return stops > 0; }, 30'000)) << "opened " << opened_.size();
        QObject::disconnect(stopped);
        // Exactly three opens, one for each position in any order: no entry is retried, not even
        // with loop on.
        EXPECT_EQ(opened_.size(), 3u);
        EXPECT_EQ(std::set<int>(opened_.begin(), opened_.end()), (std::set<int>{1, 2, 3}));
        EXPECT_FALSE(engine_->isOpen());
    }
    if (transport_->shuffle())
        transport_->toggleShuffle();
}

TEST_F(PlaybackEndToEnd, ARefusedVideoAfterAPictureTakesTheVideoWindowAway)
{
    // A window that shows whatever is placed in it and goes when told.
    struct ShownWindow : VideoWindowPort
    {
        // The stub records whether something is shown: placing sets the flag and returns true, and
        // both hide and unload clear it.
        bool shown = false;
        QString caption;
        bool isVideoWindowVisible() const override { return shown; }
        void setVideoCaption(const QString& text) override { caption = text; }
        bool placeVideo() override { return shown = true; }
        void hideVideo() override { shown = false; }
        void unloadVideo() override { shown = false; }
        void setSlideshow(bool) override {}
        int fullScreenFlag() const override { return 0; }
        void setVideoSliderValue(qint64) override {}
    } window;
    // The engine is given the stub as its video window and is detached from it at the end, before
    // the local goes out of scope.
    engine_->setVideoWindow(&window);
    // References, so the assertions below read the stub's state after the engine has changed it.
    const bool& shown = window.shown;
    const QString& caption = window.caption;
    const QString picture = folder_->file(QStringLiteral("photo.png"));
    ASSERT_TRUE(WriteTestPicture(picture));
    add(picture);
    add(folder_->write(QStringLiteral("refused.mp4"), GarbageBytes(4096, 31)));

    // The picture opens first and is placed in the window.
    transport_->command(Transport::Next);
    ASSERT_TRUE(shown) << "the picture is on screen";
    // The refused video must take the picture's window away, not leave it showing.
    transport_->command(Transport::Next);
    ASSERT_TRUE(engine_->lastOpenFailed());
    EXPECT_FALSE(shown) << "left on screen, captioned " << caption.toStdString();
    engine_->setVideoWindow(nullptr);
}

TEST_F(PlaybackEndToEnd, AFileMciRefusesIsRetriedWithHashesForTildes)
{
    // Only old#name.wav exists on disk. Asking for old~name.wav succeeds only if the refused open
    // is tried again with the tilde turned into a hash.
    wave(QStringLiteral("old#name.wav"), 0.5);
    const QString tilde = folder_->file(QStringLiteral("old~name.wav"));
    // Zero is MCI's success code, and a length above zero shows that a file really opened.
    EXPECT_EQ(MciChannel::openFile(tilde), 0);
    EXPECT_GT(MciChannel::queryNumber(QStringLiteral("status"), QStringLiteral("length")), 0);
    // Closes the device opened above before the next open.
    MciChannel::closeAll();
    // A path without a tilde is sent once: its error comes back.
    EXPECT_NE(MciChannel::openFile(folder_->file(QStringLiteral("missing.wav"))), 0);
}

TEST_F(PlaybackEndToEnd, PropertiesPanelByDeviceKind)
{
    ASSERT_TRUE(MpegEncodersAvailable());
    const QString mp3 = mpeg(QStringLiteral("tagged.mp3"), 3, 1.0);
    add(mp3);
    add(module(QStringLiteral("props.mod")));
    add(wave(QStringLiteral("props.wav"), 1.0));
    add(cdTrack(2));
    // The fields the stub reader hands back for the MP3; each one shows up in a caption checked
    // below.
    TagFields tag;
    tag.title = QStringLiteral("Tag title");
    tag.artist = QStringLiteral("Tag artist");
    tag.album = QStringLiteral("Album");
    tag.year = QStringLiteral("2026");
    tag.genre = QStringLiteral("Jazz");
    tag.comment = QStringLiteral("note");
    tag.rawText = QStringLiteral("raw");
    // Answers only for the MP3's path and gives no tag for any other, so the other entries show
    // only what their own devices report.
    struct OneTag : TagReader
    {
        QString path;
        TagFields fields;
        std::optional<TagFields> readTag(const QString& asked) override
        {
            if (asked == path)
                return fields;
            return std::nullopt;
        }
    } reader;
    reader.path = mp3;
    reader.fields = tag;
    // Held for the whole test, across all the opens below.
    const SeamProvision<TagReader> provision(&reader);
    // Opens one position directly, without the transport, and returns the properties the display
    // shows afterwards.
    const auto open = [&](int position) {
        engine_->setCurrentIndex(position);
        engine_->setCurrentPath(playlistStore().fullPath(position));
        engine_->OpenCurrent();
        return display_.properties();
    };

    // The captions hold the path, title, artist, MPEG version and layer, rate and bitrate, album
    // and year, and genre and comment; label 8's hint offers tag editing.
    TrackProperties p = open(1); // the MPEG audio library
    EXPECT_EQ(engine_->deviceKind(), kDeviceMp3);
    EXPECT_EQ(p.captions[0], mp3);
    EXPECT_EQ(p.captions[1], QStringLiteral("Tag title"));
    EXPECT_EQ(p.captions[2], QStringLiteral("Tag artist"));
    EXPECT_EQ(p.captions[4], QStringLiteral("MPEG 1 - Layer 3"));
    EXPECT_TRUE(p.captions[5].startsWith(QStringLiteral("44100 Hz - 128 Kbits - ")));
    EXPECT_EQ(p.captions[6], QStringLiteral("Album - 2026"));
    EXPECT_EQ(p.captions[7], QStringLiteral("Jazz - note"));
    EXPECT_EQ(p.hints[8], LoadText(Text::HintEditId3Tag));

    // The same file through MCI: the tag still fills labels 1, 2, 6 and 7.
    appState().Mp3Dll = false;
    // Mp3Dll off sends the same MP3 to the audio device. Labels 1 and 6 still come from the tag,
    // while the hints change to the audio device's.
    p = open(1);
    EXPECT_EQ(engine_->deviceKind(), kDeviceAudio);
    EXPECT_EQ(p.captions[1], QStringLiteral("Tag title"));
    EXPECT_EQ(p.captions[6], QStringLiteral("Album - 2026"));
    EXPECT_EQ(p.hints[1], LoadText(Text::HintTrackOrFileName));
    EXPECT_TRUE(p.hints[6].isEmpty());
    EXPECT_EQ(p.hints[5], QStringLiteral("0Bits / sample"));
    // Switched back, so the remaining entries open with the MPEG library again.
    appState().Mp3Dll = true;

    // The module shows its own file name as the title, the plugin setup item in label 3 and an
    // empty label 4.
    p = open(2);
    EXPECT_EQ(p.captions[1], QStringLiteral("props.mod"));
    EXPECT_EQ(p.captions[3], QStringLiteral("<< MOD Plugin Setup >>"));
    EXPECT_TRUE(p.captions[4].isEmpty());

    // The wave fixture's format: 16 bits, 44100 Hz and stereo in labels 5 to 7.
    p = open(3);
    EXPECT_EQ(p.captions[1], QStringLiteral("props.wav"));
    EXPECT_EQ(p.captions[5], QStringLiteral("16"));
    EXPECT_EQ(p.captions[6], QStringLiteral("44100"));
    EXPECT_EQ(p.captions[7], QStringLiteral("stereo"));

    // The CD entry takes its track number, 2, from its file name.
    p = open(4);
    EXPECT_EQ(engine_->deviceKind(), kDeviceCd);
    EXPECT_EQ(engine_->trackInfo().cdTrack, 2);
    EXPECT_EQ(p.captions[3], QStringLiteral("<< Infos CD Audio >>"));
    // Track 2 on the whole disc's time line: from its start to its end.
    EXPECT_EQ(display_.position().minimum, engine_->trackInfo().cdTrackStart);
    EXPECT_EQ(display_.position().maximum,
              engine_->trackInfo().cdTrackStart + engine_->trackInfo().cdTrackLength);
    // Track 2 starts after track 1, so its start lies well past zero.
    EXPECT_GT(engine_->trackInfo().cdTrackStart, 2000);
}

// A CD track's synchronisation file is named after the track's title from
// the CD database; the lookup must see the title of the track that opens,
// not that of the track before it.
TEST_F(PlaybackEndToEnd, ACdTrackLooksUpTheSyncFileUnderItsOwnTitle)
{
    // The two CD entries are opened in the order 1, 2, 1, so a title left over from either earlier
    // track would show in the list.
    add(cdTrack(1));
    add(cdTrack(2));
    // Returns the same artist and album for every track and a title built from trackIndex + 1; the
    // expected titles show that track 1 arrives as index 0.
    struct Names : CdTrackLookup
    {
        CdTrackNames lookUp(const QString&, int trackIndex) override
        {
            return {QStringLiteral("Artist"), QStringLiteral("Album"),
                    QStringLiteral("Song %1").arg(trackIndex + 1)};
        }
    } names;
    // Records the display's title at the moment the sync file is looked up, and returns an empty
    // choice, so no sync file is used.
    struct TitleAtLookup : SyncFileFinder
    {
        TrackDisplay* display = nullptr;
        QStringList titles;
        SyncFileChoice findSyncFile(const QString&) override
        {
            titles << display->title();
            return {};
        }
    } finder;
    finder.display = &display_;
    const SeamProvision<CdTrackLookup> database(&names);
    const SeamProvision<SyncFileFinder> sync(&finder);
    for (int position : {1, 2, 1}) {
        engine_->setCurrentIndex(position);
        engine_->setCurrentPath(playlistStore().fullPath(position));
        engine_->OpenCurrent();
        // Each open must succeed before its recorded title counts.
        ASSERT_FALSE(engine_->lastOpenFailed());
    }
    EXPECT_EQ(finder.titles,
              (QStringList{QStringLiteral("[Artist] - Song 1"), QStringLiteral("[Artist] - Song 2"),
                           QStringLiteral("[Artist] - Song 1")}));
}

TEST_F(PlaybackEndToEnd, KaraokeWindowsSetTheTickAndTheMakerHoldsTheTrack)
{
    add(wave(QStringLiteral("k1.wav"), 0.6));
    add(wave(QStringLiteral("k2.wav"), 0.6));
    // With both karaoke windows open the playback timer runs on a 50 ms tick, and the maker keeps
    // the track from moving on.
    runState().KaraokeMakerOpen = true;
    runState().KaraokeWindowOpen = true;
    std::vector<qint64> sent;
    struct Follower : KaraokeFollower
    {
        std::vector<qint64>* sent = nullptr;
        void SendPos(qint64 position) override { sent->push_back(position); }
    } follower;
    follower.sent = &sent;
    const SeamProvision<KaraokeFollower> provision(&follower);
    transport_->command(Transport::Next);
    // Waits until the slider sits at its maximum, the end of the 0.6 s track.
    ASSERT_TRUE(WaitUntil([&] {
        return display_.position().maximum > 0 &&
               display_.position().value == display_.position().maximum;
    }));
    // The maker is open: the track reached its end and stays there.
    EXPECT_TRUE(HoldsStill([&] { return openedCount(); }, 1000));
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(display_.position().value, display_.position().maximum);
    EXPECT_EQ(engine_->playbackTimer().interval(), 50);
    ASSERT_FALSE(sent.empty());
    // The follower was sent the final position, which equals the slider's maximum.
    EXPECT_EQ(sent.back(), display_.position().maximum);

    // Closing both windows frees the track: the engine goes on to position 2, and the tick returns
    // to 300 ms.
    runState().KaraokeMakerOpen = false;
    runState().KaraokeWindowOpen = false;
    ASSERT_TRUE(WaitUntil([&] { return opened_.size() >= 2; }));
    EXPECT_EQ(opened_.back(), 2);
    EXPECT_TRUE(WaitUntil([&] { return engine_->playbackTimer().interval() == 300; }));
}

TEST_F(PlaybackEndToEnd, TheKaraokeMakerHoldsADamagedTrackToo)
{
    // The maker holds even a track that failed to open: position 1 stays current, and nothing else
    // opens for a second.
    add(folder_->write(QStringLiteral("k-broken.wav"), GarbageBytes(4096, 41)));
    add(wave(QStringLiteral("k-fine.wav"), 0.6));
    runState().KaraokeMakerOpen = true;
    transport_->command(Transport::Next);
    ASSERT_TRUE(engine_->trackFailed());
    EXPECT_TRUE(HoldsStill([&] { return openedCount(); }, 1000));
    EXPECT_EQ(engine_->CurrentIndex(), 1);
}

TEST_F(PlaybackEndToEnd, ADamagedMp3ShowsTheLibraryErrorAndNeverAdvancesByItself)
{
    // With loop on and one entry, the track would reopen each time it counted as ended; the test
    // checks that it never does.
    appState().Loop = true;
    add(folder_->write(QStringLiteral("noise.mp3"), GarbageBytes(2000, 7)));
    transport_->command(Transport::Next);
    EXPECT_EQ(libraryErrors_.size(), 2u); // openmp3, then playmp3
    EXPECT_TRUE(display_.caption().endsWith(LoadText(Text::ErrorPrefix)));
    // A track without length does not "end" on every tick, even with loop on.
    EXPECT_TRUE(HoldsStill([&] { return openedCount(); }, 1200));
    EXPECT_EQ(opened_.size(), 1u);
}

// A file named .mp3 that the MPEG library makes no sense of (here, WAVE
// audio under the wrong name) plays through the wave device instead of
// failing.
TEST_F(PlaybackEndToEnd, AnMp3TheLibraryRefusesPlaysThroughTheWaveDevice)
{
    // The bytes are a valid one-second WAVE file; only the name says MP3.
    WaveTone tone;
    tone.seconds = 1.0;
    add(folder_->write(QStringLiteral("wave inside.mp3"), MakeWave(tone)));
    engine_->setCurrentIndex(1);
    engine_->setCurrentPath(playlistStore().fullPath(1));
    engine_->OpenCurrent();
    ASSERT_TRUE(engine_->isOpen());
    EXPECT_FALSE(engine_->lastOpenFailed());
    EXPECT_EQ(engine_->deviceKind(), kDeviceAudio);
    // The MPEG library's refusal is not reported as a library error, since the file then plays
    // through the wave device.
    EXPECT_TRUE(libraryErrors_.empty());
    const PositionRange range = display_.position();
    // The one-second tone gives a slider range of about 1000 ms, with 50 ms of slack.
    EXPECT_NEAR(double(range.maximum - range.minimum), 1000.0, 50.0);
    engine_->Play();
    // Plays to the end, which closes the only entry.
    EXPECT_TRUE(WaitUntil([&] { return !engine_->isOpen(); })) << "never ended";
    EXPECT_TRUE(libraryErrors_.empty());
}

namespace {

// The first `count` frames of an MP3 that ffmpeg encodes from a tone at
// `rate`: no Info frame, no bit reservoir, so each frame stands alone.
QByteArray Mp3Frames(const FixtureFolder& folder, int count, int rate)
{
    WaveTone tone;
    tone.rate = rate;
    // The rate is part of both file names, so calls with different rates keep separate files.
    const QString wave = folder.write(QStringLiteral("frames %1.wav").arg(rate), MakeWave(tone));
    const QString mp3 = folder.file(QStringLiteral("frames %1.mp3").arg(rate));
    // Runs ffmpeg with libmp3lame at 128 kbit/s, no bit reservoir, no Xing header and no ID3v2
    // tag, so the output starts straight with audio frames.
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                  QStringLiteral("-y"), QStringLiteral("-i"), wave, QStringLiteral("-c:a"),
                  QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k"),
                  QStringLiteral("-reservoir"), QStringLiteral("0"), QStringLiteral("-write_xing"),
                  QStringLiteral("0"), QStringLiteral("-id3v2_version"), QStringLiteral("0"), mp3});
    // A failure to finish within two minutes, or a nonzero exit, gives an empty result, which the
    // callers assert against.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return {};
    QFile file(mp3);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    qint64 at = 0;
    // Steps from frame to frame by each header's frame size; at + 4 <= size keeps a whole
    // four-byte header in range. If the file holds fewer frames than count, the walk stops early
    // with what it found.
    for (int i = 0; i < count && at + 4 <= all.size(); ++i) {
        const auto header =
            ParseMpegFrameHeader(reinterpret_cast<const unsigned char*>(all.constData()) + at);
        if (!header)
            return {};
        at += header->frameBytes;
    }
    // The last frame's size can run past the end of the file; then nothing is returned rather than
    // a cut frame.
    return at <= all.size() ? all.left(at) : QByteArray();
}

// An ID3v1 tag with a title.
QByteArray Id3v1Tag(const char* title)
{
    // Three bytes of TAG, a 30-byte title padded with zeros, then 95 zero bytes for the other
    // fields: 3 + 30 + 95 = 128 bytes, the fixed ID3v1 size.
    return QByteArray("TAG") + QByteArray(title).leftJustified(30, '\0') +
           QByteArray(125 - 30, '\0');
}

// An APE tag (version 2, with header and footer) of one item.
QByteArray ApeTag()
{
    // The item starts with its value length (5, the length of Hello) and a zero flags word, both
    // four-byte little-endian, followed by the key, its terminating zero and the value: 8 + 11 =
    // 19 bytes.
    QByteArray item(8, '\0');
    qToLittleEndian<quint32>(5, item.data());
    item += QByteArray("Title\0Hello", 11);
    // Each block is 32 bytes: the preamble, version 2000, a tag size counting the item and the
    // footer (19 + 32 = 51), an item count of 1, the flags, and eight reserved zero bytes.
    auto block = [&](quint32 flags) {
        QByteArray b = QByteArray("APETAGEX") + QByteArray(24, '\0');
        qToLittleEndian<quint32>(2000, b.data() + 8);
        qToLittleEndian<quint32>(quint32(item.size() + 32), b.data() + 12);
        qToLittleEndian<quint32>(1, b.data() + 16);
        qToLittleEndian<quint32>(flags, b.data() + 20);
        return b;
    };
    // The two blocks differ only in their flags, which mark the first as the header and the last
    // as the footer; the whole tag is 32 + 19 + 32 = 83 bytes.
    return block(0xA0000000u) + item + block(0x80000000u);
}

} // namespace

// Short MP3s as other programs leave them, three frames and an APE tag, or
// three frames and a last one at another rate, each with its ID3v1 tag, are
// MPEG audio: the library plays them with their MPEG properties, and their
// tag can be edited. With the library switched off the wave device plays
// them and the tag still can be edited; a file with no MPEG audio in it
// offers no tag editing, whatever its name.
TEST_F(PlaybackEndToEnd, ShortMp3sKeepTheTagEditorWhateverPlaysThem)
{
    // Three frames at 44100 Hz and one at 48000 Hz, taken from separate encodings so that the odd
    // frame differs in rate.
    const QByteArray three = Mp3Frames(*folder_, 3, 44100);
    const QByteArray odd = Mp3Frames(*folder_, 1, 48000);
    ASSERT_FALSE(three.isEmpty());
    ASSERT_FALSE(odd.isEmpty());
    WaveTone tone;
    // Each case gives a file name, its bytes and whether it holds MPEG audio; the third is a WAVE
    // body with an ID3v1 tag under an .mp3 name.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool mpeg;
    } cases[] = {
        {"three frames and APE.mp3", three + ApeTag() + Id3v1Tag("Ape"), true},
        {"three frames and one odd.mp3", three + odd + Id3v1Tag("Odd"), true},
        {"wave within.mp3", MakeWave(tone) + Id3v1Tag("Wave"), false},
    };
    bool id3Edit = false;
    // Keeps the second argument of the latest trackMenusChanged, which is whether tag editing is
    // offered.
    QObject::connect(engine_.get(), &PlaybackEngine::trackMenusChanged,
                     [&](bool, bool offered, bool) { id3Edit = offered; });
    const QString editItem = QStringLiteral("<< ID3 TAG Edit >>");
    for (const auto& c : cases) {
        const QString path = folder_->write(QString::fromLatin1(c.name), c.bytes);
        playlistStore().clear();
        add(path);
        // Each file opens twice, with the MPEG library on and then off; the offer of tag editing
        // must not depend on which device plays the file.
        for (const bool library : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (library ? ", library" : ", wave device"));
            appState().Mp3Dll = library;
            engine_->setCurrentIndex(1);
            engine_->setCurrentPath(path);
            engine_->OpenCurrent();
            ASSERT_TRUE(engine_->isOpen());
            EXPECT_EQ(id3Edit, c.mpeg);
            EXPECT_EQ(display_.properties().captions[8] == editItem, c.mpeg);
            // Only MPEG files with the library on go to the MP3 device and are played to their
            // end; every other pass opens on the audio device.
            if (library && c.mpeg) {
                EXPECT_EQ(engine_->deviceKind(), kDeviceMp3);
                EXPECT_EQ(display_.properties().captions[4], QStringLiteral("MPEG 1 - Layer 3"));
                engine_->Play();
                EXPECT_TRUE(WaitUntil([&] { return !engine_->isOpen(); })) << "never ended";
            } else {
                EXPECT_EQ(engine_->deviceKind(), kDeviceAudio);
            }
            // Closed before the next pass, so each open starts with nothing open.
            engine_->CloseAll();
        }
    }
    appState().Mp3Dll = true;
    EXPECT_TRUE(libraryErrors_.empty());
}

// The same promises for every backend, with a fixture each backend plays:
// it opens with a length, plays, holds still while paused, follows the
// dragged thumb only where the device does, lands where the slider is
// released, goes on from there and ends by itself. Positions are read
// through the backend interface.
TEST_F(PlaybackEndToEnd, EveryKindOpensPlaysPausesSeeksResumesAndEnds)
{
    ASSERT_TRUE(MpegEncodersAvailable());
    const struct
    {
        QString path;
        QString backend;
        // Whether the position moves while the thumb is still being dragged; for the other kinds
        // it must hold still until the release.
        bool followsDrag;
    } cases[] = {
        {wave(QStringLiteral("c.wav"), 3.0), kDeviceAudio, true},
        {mpeg(QStringLiteral("c.mp3"), 3, 3.0), kDeviceMp3, false},
        {mpeg(QStringLiteral("c.mp2"), 2, 3.0), kDeviceMp3, false},
        {module(QStringLiteral("c.mod")), kDeviceMod, false},
        {midi(QStringLiteral("c.mid"), 480 * 6), kDeviceAudio, true}, // 3 s at 120 BPM
        {cdTrack(1), kDeviceCd, true},                                // 1.5 s on the disc image
        {video(QStringLiteral("c.mp4"), 3.0), kDeviceVideo, true},
    };
    // Each case gets a fresh playlist holding its one file, and fresh open records.
    for (const auto& c : cases) {
        SCOPED_TRACE(QFileInfo(c.path).fileName().toStdString());
        ASSERT_FALSE(c.path.isEmpty());
        playlistStore().clear();
        opened_.clear();
        add(c.path);
        engine_->setCurrentIndex(1);
        engine_->setCurrentPath(playlistStore().fullPath(1));

        engine_->OpenCurrent();
        ASSERT_TRUE(engine_->isOpen());
        EXPECT_FALSE(engine_->lastOpenFailed());
        const PlaybackBackend* backend = engine_->backend();
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(backend->kind(), c.backend);
        EXPECT_EQ(engine_->deviceKind(), c.backend);
        ASSERT_GT(backend->lengthMs(), 1000) << "no length";
        const PositionRange range = display_.position();
        ASSERT_GT(range.maximum - range.minimum, 1000) << "no slider range";
        // Read from the backend itself, not from the display.
        const auto heard = [backend] { return backend->positionMs(); };

        engine_->Play();
        EXPECT_TRUE(engine_->isPlaying());
        // Waits until the backend reports ready and at least 300 ms have been heard.
        ASSERT_TRUE(WaitUntil([&] { return backend->ready() && heard() >= 300; }))
            << "never played";

        transport_->command(Transport::PauseResume);
        EXPECT_FALSE(engine_->isPlaying());
        OutputStage::instance().waitForRunningMix(); // the pause is in every mix from here
        // Taken after the mix wait, so this is the position the pause should hold for the next 400
        // ms.
        const qint64 paused = heard();
        EXPECT_TRUE(HoldsStill(heard, 400)) << "moved while paused from " << paused;

        // MP3 seeks go by whole seconds: aim at one.
        const qint64 target = 1000;
        // Anything within 100 ms of 1000 ms counts as having reached the target.
        const auto atTarget = [&] { return std::llabs(heard() - target) <= 100; };
        transport_->sliderPressed();
        transport_->sliderMoved(range.minimum + target, true);
        // Kinds that follow the drag reach the target while the thumb is still held; the others
        // must not move before the release.
        if (c.followsDrag)
            EXPECT_TRUE(WaitUntil(atTarget)) << "did not follow the thumb: heard " << heard();
        else
            EXPECT_TRUE(HoldsStill(heard, 300)) << "moved before the release";
        // On release every kind must land on the target.
        transport_->sliderReleased(range.minimum + target);
        EXPECT_TRUE(WaitUntil(atTarget)) << "target " << target << " heard " << heard();

        transport_->command(Transport::PauseResume);
        EXPECT_TRUE(engine_->isPlaying());
        // Reaching 200 ms past the target shows that playback went on from there. For the 1.5 s CD
        // track that is 1200 ms, still inside the track.
        EXPECT_TRUE(WaitUntil([&] { return heard() >= target + 200; }))
            << "did not go on from " << target << ": heard " << heard();

        // The only entry, loop off: at its end the engine closes it.
        ASSERT_TRUE(WaitUntil([&] { return !engine_->isOpen(); })) << "never ended";
        // One open only: the single entry ended and was not reopened.
        EXPECT_EQ(opened_, std::vector<int>{1});
        EXPECT_FALSE(engine_->playbackTimer().isActive());
    }
}

TEST_F(PlaybackEndToEnd, ElapsedDigitsFollowThePositionHeard)
{
    ASSERT_TRUE(MpegEncodersAvailable());
    add(mpeg(QStringLiteral("follow.mp3"), 3, 5.0));
    add(wave(QStringLiteral("follow.wav"), 5.0));
    // Checks the MPEG library first, then the wave device.
    for (int position : {1, 2}) {
        engine_->setCurrentIndex(position);
        engine_->setCurrentPath(playlistStore().fullPath(position));
        engine_->OpenCurrent();
        engine_->Play();
        ASSERT_TRUE(WaitUntil([&] { return display_.elapsedMs() >= 1500; }));
        // One transport tick right before the reading, so the digits compared are the ones that
        // tick produced, allowed 150 ms from the heard position.
        transport_->tick();
        const qint64 heard = heardMs();
        EXPECT_LE(std::llabs(display_.elapsedMs() - heard), 150)
            << "digits " << display_.elapsedMs() << " heard " << heard;
        engine_->CloseAll();
    }
}

TEST_F(PlaybackEndToEnd, TheWelcomePlaylistsDemoMediaAllOpenWithALength)
{
    const QString welcome = FindAsset(QStringLiteral("welcome.slx"));
    ASSERT_FALSE(welcome.isEmpty());
    QFile file(welcome);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each non-empty line of the playlist file is a path relative to the playlist's own folder.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (!line.isEmpty())
            add(FolderOf(welcome) + QString::fromUtf8(line));
    }
    // The welcome playlist must list exactly four media files.
    ASSERT_EQ(playlistStore().count(), 4);
    for (int position = 1; position <= 4; ++position) {
        SCOPED_TRACE(playlistStore().name(position).toStdString());
        engine_->setCurrentIndex(position);
        engine_->setCurrentPath(playlistStore().fullPath(position));
        engine_->OpenCurrent();
        EXPECT_FALSE(engine_->lastOpenFailed());
        // Each one must open without failure and report more than a second of length.
        EXPECT_GT(display_.totalMs(), 1000);
        EXPECT_GT(display_.position().maximum, display_.position().minimum);
    }
    EXPECT_TRUE(libraryErrors_.empty());
}

} // namespace
} // namespace sonolux
