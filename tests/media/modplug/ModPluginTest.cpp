/*
 * Exercises ModPlugin's handle-based ModPlug_* calls on tracker modules that are built in memory
 * and written to a temporary folder. The calls cover loading and song length, playing to the end,
 * pausing and seeking, the info text, failure reporting, and the position kept in the registry
 * across Destroy. The usual order is CreateEx with a parameter string, then Load on a path, then
 * queries, Play and Stop on that handle, and Destroy last. Each test gets its own registry folder
 * with LastSongPos zeroed, because Load resumes from that value. Tests that race the clock build
 * their own real-time-paced OutputStage instead of the fixture's fast one.
 */
#include "media/modplug/ModPlugin.h"
#include "media/modplug/ModSettings.h"
#include "media/output/OutputStage.h"
#include "platform/Registry.h"
#include "tests/media/output/TestSources.h"
#include "tests/support/TestOutput.h"
#include "tests/support/fixtures/BadFileFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/ModuleFixture.h"

#include <gtest/gtest.h>

using namespace sonolux;
using namespace sonolux::test;

namespace {

// autostart false leaves a loaded song stopped, which the tests rely on when they expect IsPlaying
// to be 0 and position 0 right after Load.
const QString kParameters = QStringLiteral("controls|stereo|volume|100|autostart|false");

class ModPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Points the registry at this test's own folder, so values written here never reach
        // another test or the user's settings.
        RegistryStore::resetInstance(registry.path());
        // Load starts from LastSongPos, as DestroyKeepsThePositionAndLoadStartsFromIt shows, so a
        // stale value would make every "position 0 after Load" check fail.
        WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("LastSongPos"), 0);
    }
    void TearDown() override { RegistryStore::resetInstance(); }

    FixtureFolder registry;
    FixtureFolder files;
    // Declared before plugin, so the stage is built first and destroyed last, and it outlives the
    // plugin that was constructed on it.
    OutputStage stage{FastNullSink()};
    ModPlugin plugin{stage};
};

} // namespace

// Covers each tracker format plain and zipped, plus the mod aliases nst and wow, and an extension
// in mixed case.
TEST_F(ModPluginTest, EveryTrackerTypeLoadsWithItsLength)
{
    ModuleSong song;
    song.patterns = 2;
    const QByteArray mod = MakeMod(song);
    const QByteArray s3m = MakeS3m(song);
    const QByteArray xm = MakeXm(song);
    const QByteArray it = MakeIt(song);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a.mod", mod},
        {"b.s3m", s3m},
        {"c.xm", xm},
        {"d.it", it},
        {"e.nst", mod},
        {"f.wow", mod},
        {"MIXED.Mod", mod},
        {"g.mdz", MakeZip("g.mod", mod)},
        {"h.s3z", MakeZip("h.s3m", s3m)},
        {"i.xmz", MakeZip("i.xm", xm)},
        {"j.itz", MakeZip("j.it", it)},
    };
    // Expected length of a two-pattern song in milliseconds; the 2 ms tolerance below absorbs
    // rounding of that conversion.
    const qint32 lengthMs = qint32(ModuleSeconds(2) * 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A handle of 0 is never a valid handle, which is why Destroy(0) is expected to fail in
        // the bad-files test.
        const quint32 h = plugin.ModPlug_CreateEx(kParameters);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(plugin.ModPlug_SetWindow(h, 1234), 1);
        ASSERT_EQ(plugin.ModPlug_Load(h, files.write(QString::fromLatin1(c.name), c.bytes)), 1)
            << plugin.lastError().toStdString();
        EXPECT_EQ(plugin.ModPlug_IsReady(h), 1);
        EXPECT_NEAR(plugin.ModPlug_GetMaxPosition(h), lengthMs, 2);
        // Both length queries must agree for every format.
        EXPECT_EQ(plugin.ModPlug_GetSongLength(h), plugin.ModPlug_GetMaxPosition(h));
        EXPECT_EQ(plugin.ModPlug_IsPlaying(h), 0);
        EXPECT_EQ(plugin.ModPlug_GetMsPosition(h), 0);
        // Destroy answers 1 for a live handle and 0 for an unknown one.
        EXPECT_EQ(plugin.ModPlug_Destroy(h), 1);
    }
}

TEST_F(ModPluginTest, PlaysToTheEndThenStopsPlaying)
{
    ModuleSong song;
    song.patterns = 1;
    const quint32 h = plugin.ModPlug_CreateEx(kParameters);
    ASSERT_EQ(plugin.ModPlug_Load(h, files.write("song.xm", MakeXm(song))), 1);
    RecordingTap tap;
    stage.addTap(&tap);
    ASSERT_EQ(plugin.ModPlug_Play(h), 1);
    EXPECT_EQ(plugin.ModPlug_IsPlaying(h), 1);
    // WaitUntil polls until the player stops by itself at the song's end.
    ASSERT_TRUE(WaitUntil([&] { return plugin.ModPlug_IsPlaying(h) == 0; }));
    stage.removeTap(&tap);
    EXPECT_EQ(plugin.ModPlug_GetMsPosition(h), plugin.ModPlug_GetMaxPosition(h));
    // What was heard is the song: about its length, and not silence.
    const auto heard = TrimSilence(tap.samples());
    // Samples are interleaved stereo, two floats per frame, so the float count is halved before
    // dividing by the rate; at 44100 Hz, 88200 floats make 1 s.
    const double seconds = double(heard.size()) / 2 / stage.sampleRate();
    EXPECT_NEAR(seconds, ModuleSeconds(1), 0.25);
    // The peak is taken over the untrimmed samples, so a song mixed as near-silence fails here
    // even if its trimmed length looked right.
    float peak = 0;
    for (float v : tap.samples())
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f);
    // Play after the end plays it again, from the start.
    RecordingTap again;
    stage.addTap(&again);
    // Play on a finished song must start from 0 again, so the second recording is also one pattern
    // long.
    ASSERT_EQ(plugin.ModPlug_Play(h), 1);
    ASSERT_TRUE(WaitUntil([&] { return plugin.ModPlug_IsPlaying(h) == 0; }));
    stage.removeTap(&again);
    EXPECT_NEAR(double(TrimSilence(again.samples()).size()) / 2 / stage.sampleRate(),
                ModuleSeconds(1), 0.25);
    plugin.ModPlug_Destroy(h);
}

TEST_F(ModPluginTest, StopPausesAndSetCurrentPositionSeeks)
{
    // Paced like a sound card: on the fast sink the song can reach its end
    // between seeing it play and stopping it.
    OutputStage pacedStage(RealTimeNullSink());
    ModPlugin paced(pacedStage);
    ModuleSong song;
    song.patterns = 2;
    const quint32 h = paced.ModPlug_CreateEx(kParameters);
    ASSERT_EQ(paced.ModPlug_Load(h, files.write("song.it", MakeIt(song))), 1);
    // A seek on a stopped song sets both position queries to the same value.
    ASSERT_EQ(paced.ModPlug_SetCurrentPosition(h, 9000), 1);
    EXPECT_EQ(paced.ModPlug_GetCurrentPosition(h), 9000);
    EXPECT_EQ(paced.ModPlug_GetMsPosition(h), 9000);
    // A position past the end is clamped to the song's length and not refused.
    ASSERT_EQ(paced.ModPlug_SetCurrentPosition(h, 999999), 1);
    EXPECT_EQ(paced.ModPlug_GetMsPosition(h), paced.ModPlug_GetMaxPosition(h));
    ASSERT_EQ(paced.ModPlug_SetCurrentPosition(h, 3000), 1);
    ASSERT_EQ(paced.ModPlug_Play(h), 1);
    // Passing 3300 proves playback advanced at least 300 ms from the 3000 ms seek point.
    ASSERT_TRUE(WaitUntil([&] { return paced.ModPlug_GetMsPosition(h) > 3300; }));
    ASSERT_EQ(paced.ModPlug_Stop(h), 1);
    EXPECT_EQ(paced.ModPlug_IsPlaying(h), 0);
    pacedStage.waitForRunningMix(); // a block being mixed as Stop came still counts
    const qint32 at = paced.ModPlug_GetMsPosition(h);
    ASSERT_TRUE(WaitForOutputFrames(pacedStage, 4410)); // the device plays on, silent
    // While stopped, the position stays frozen even though the device keeps consuming silent
    // frames.
    EXPECT_EQ(paced.ModPlug_GetMsPosition(h), at);
    // Shows that Stop came before the song could reach its end, which is what the paced stage is
    // for.
    EXPECT_LT(at, paced.ModPlug_GetMaxPosition(h));
    paced.ModPlug_Destroy(h);
}

TEST_F(ModPluginTest, InfoTextIsTheSongMessageOrTheSampleNames)
{
    ModuleSong song;
    song.sampleNames = {QStringLiteral("Verse one"), QStringLiteral("Chorus line")};
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"names.mod", MakeMod(song), QStringLiteral("Verse one\nChorus line")},
        {"names.xm", MakeXm(song), QStringLiteral("Verse one\nChorus line")},
        {"message.it", MakeIt(song, "First line\nSecond line"),
         QStringLiteral("First line\nSecond line")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const quint32 h = plugin.ModPlug_CreateEx(kParameters);
        ASSERT_EQ(plugin.ModPlug_Load(h, files.write(QString::fromLatin1(c.name), c.bytes)), 1);
        // The buffer is pre-filled with 4000 spaces; GetInfos must return the resulting text's
        // length, and trimming removes any leftover padding.
        QString text(4000, QLatin1Char(' '));
        const qint32 n = plugin.ModPlug_GetInfos(text, 4000);
        EXPECT_EQ(n, text.size());
        EXPECT_EQ(text.trimmed(), c.expected);
        plugin.ModPlug_Destroy(h);
    }
    // This runs after the last handle was destroyed and still yields the IT message, so GetInfos
    // reads the last loaded song. A limit of 6 gives the 5 characters "First", one fewer than the
    // limit.
    QString cut;
    EXPECT_EQ(plugin.ModPlug_GetInfos(cut, 6), 5);
    EXPECT_EQ(cut, QStringLiteral("First"));
}

TEST_F(ModPluginTest, BadFilesFailWithATextAndNothingElseBreaks)
{
    ModuleSong song;
    const QByteArray mod = MakeMod(song);
    QByteArray badZip = MakeZip("x.mod", mod);
    // XOR 0x55 flips four bits of byte 40, so the byte always changes.
    badZip[40] = char(badZip[40] ^ 0x55); // still a ZIP, its content damaged
    struct Case
    {
        QString path;
        const char* words;
    };
    ModuleSong empty;
    // A song with no patterns gives a file without a playable order list in both S3M and IT.
    empty.patterns = 0;
    const Case cases[] = {
        {files.write("no orders.s3m", MakeS3m(empty)), "no orders"},
        {files.write("only an end mark.it", MakeIt(empty)), "no orders"},
        {files.file("missing.mod"), "not found"},
        {WriteEmptyFile(files.file("empty.xm")), "empty"},
        {files.write("garbage.it", GarbageBytes(5000, 9)), "Not a module"},
        {files.write("cut.s3m", MakeS3m(song).left(60)), "Not a module"},
        {files.write("torn.mdz", MakeZip("x.mod", mod).left(200)), "unpacked"},
        {files.write("bad.mdz", badZip), "unpacked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const quint32 h = plugin.ModPlug_CreateEx(kParameters);
        // A failed Load leaves the handle alive but not ready: every query answers 0, no info text
        // comes back, and Destroy still succeeds.
        EXPECT_EQ(plugin.ModPlug_Load(h, c.path), 0);
        EXPECT_TRUE(plugin.lastError().contains(QLatin1String(c.words)))
            << plugin.lastError().toStdString();
        EXPECT_EQ(plugin.ModPlug_IsReady(h), 0);
        EXPECT_EQ(plugin.ModPlug_GetMaxPosition(h), 0);
        EXPECT_EQ(plugin.ModPlug_Play(h), 0);
        EXPECT_EQ(plugin.ModPlug_IsPlaying(h), 0);
        EXPECT_EQ(plugin.ModPlug_GetMsPosition(h), 0);
        QString text;
        EXPECT_EQ(plugin.ModPlug_GetInfos(text, 4000), 0);
        EXPECT_EQ(plugin.ModPlug_Destroy(h), 1);
    }
    // Unknown handles.
    EXPECT_EQ(plugin.ModPlug_Play(4242), 0);
    EXPECT_EQ(plugin.ModPlug_Destroy(0), 0);
    EXPECT_EQ(plugin.ModPlug_GetMsPosition(4242), 0);
}

TEST_F(ModPluginTest, DestroyKeepsThePositionAndLoadStartsFromIt)
{
    ModuleSong song;
    song.patterns = 2;
    const QString path = files.write("song.mod", MakeMod(song));
    quint32 h = plugin.ModPlug_CreateEx(kParameters);
    ASSERT_EQ(plugin.ModPlug_Load(h, path), 1);
    plugin.ModPlug_SetCurrentPosition(h, 4321);
    // Destroy writes the current position to LastSongPos.
    plugin.ModPlug_Destroy(h);
    EXPECT_EQ(ReadRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("LastSongPos"), 0),
              4321u);

    h = plugin.ModPlug_CreateEx(kParameters);
    ASSERT_EQ(plugin.ModPlug_Load(h, path), 1);
    // A new handle loading the same file resumes at the stored 4321 ms.
    EXPECT_EQ(plugin.ModPlug_GetMsPosition(h), 4321);
    plugin.ModPlug_Destroy(h);

    // The program zeroes it before each open.
    WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("LastSongPos"), 0);
    // Without the "controls" and "stereo" entries the string still loads, and autostart true makes
    // Load start playing at once.
    h = plugin.ModPlug_CreateEx(QStringLiteral("volume|100|autostart|true"));
    ASSERT_EQ(plugin.ModPlug_Load(h, path), 1);
    EXPECT_EQ(plugin.ModPlug_IsPlaying(h), 1); // autostart
    plugin.ModPlug_Destroy(h);
}
