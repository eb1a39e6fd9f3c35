/*
 * Checks how the module settings page maps onto two registry values, Quality (a bit mask) and
 * Mixing_Rate (in Hz). It covers reading them into five ticks and a rate item, filling the
 * plug-in's defaults, saving the page back, and how saving treats a loaded module. Each test
 * redirects the registry to its own fixture folder. The apply test drives a real ModPlugin on a
 * real-time-paced stage, so it can see whether a restart happens.
 */
#include "media/modplug/ModSettings.h"
#include "media/modplug/ModPlugin.h"
#include "media/output/OutputStage.h"
#include "platform/Registry.h"
#include "tests/media/output/TestSources.h"
#include "tests/support/TestOutput.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/ModuleFixture.h"

#include <gtest/gtest.h>

using namespace sonolux;
using namespace sonolux::test;

namespace {

class ModSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { RegistryStore::resetInstance(registry.path()); }
    void TearDown() override { RegistryStore::resetInstance(); }
    // The 0xDEAD fallback tells a missing value apart from a stored 0.
    quint32 Stored(const char* name, quint32 fallback = 0xDEAD)
    {
        return ReadRegDword(RegRoot::CurrentUser, kModPluginKey, QString::fromLatin1(name),
                            fallback);
    }
    FixtureFolder registry;
};

} // namespace

TEST_F(ModSettingsTest, QualityBecomesTicks)
{
    struct Case
    {
        qint64 stored;             // -1: nothing stored
        std::array<bool, 5> ticks; // Stereo, 16 bits, Surround, Oversampling Off, Loudness
    };
    // From these cases: bit 1 is Stereo, bit 2 is 16 bits, bit 8 is Surround, bit 16 is
    // Oversampling Off and bit 32 is Loudness. Bit 4 also ticks 16 bits, as in 4 and 5 = 1 + 4. 96
    // = 32 + 64 ticks only Loudness, and 0xFFFFFFFF is treated as nothing stored.
    const Case cases[] = {
        {-1, {false, false, false, false, false}},
        {0, {false, false, false, false, false}},
        {59, {true, true, true, true, true}},
        {3, {true, true, false, false, false}},
        {5, {true, true, false, false, false}},
        {4, {false, true, false, false, false}},
        {24, {false, false, true, true, false}},
        {96, {false, false, false, false, true}},
        {0x7FFFFFFF, {true, true, true, true, true}},
        {0xFFFFFFFF, {false, false, false, false, false}}, // negative: never written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        DeleteRegValue(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"));
        if (c.stored >= 0)
            WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"),
                          quint32(c.stored));
        const ModSettingsPage page = LoadModSettings();
        EXPECT_EQ(page.ticked, c.ticks);
        // The page is enabled whatever the stored quality is.
        EXPECT_TRUE(page.enabled);
    }
}

TEST_F(ModSettingsTest, MixingRateSelectsItsItemOnly)
{
    struct Case
    {
        qint64 stored;
        int item;
    };
    // Items 0 to 4 select 11250, 22050, 32000, 44100 and 48000 Hz. A missing value, or any other
    // rate such as 22500 or 96000, selects no item (-1).
    const Case cases[] = {{-1, -1},   {11250, 0}, {22050, 1}, {22500, -1},
                          {32000, 2}, {44100, 3}, {48000, 4}, {96000, -1}};
    for (const auto& c : cases) {
        DeleteRegValue(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"));
        if (c.stored >= 0)
            WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"),
                          quint32(c.stored));
        EXPECT_EQ(LoadModSettings().rateItem, c.item) << c.stored;
    }
    EXPECT_EQ(ModSettingsPage::kRateCaptions[1], QStringLiteral("22500 Hz"));
}

// The plug-in's defaults fill the key where it holds nothing; what the
// user stored stays, even a value the page cannot show.
TEST_F(ModSettingsTest, ThePluginsDefaultsFillOnlyMissingValues)
{
    const struct
    {
        qint64 quality, rate; // -1: nothing stored
        quint32 wantQuality, wantRate;
    } cases[] = {
        {-1, -1, kModStereo | kMod16Bits, 44100},
        {0, -1, 0, 44100},
        {-1, 22050, kModStereo | kMod16Bits, 22050},
        {59, 96000, 59, 96000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quality << ", " << c.rate);
        DeleteRegValue(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"));
        DeleteRegValue(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"));
        if (c.quality >= 0)
            WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"),
                          quint32(c.quality));
        if (c.rate >= 0)
            WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"),
                          quint32(c.rate));
        StoreModPluginDefaults();
        EXPECT_EQ(Stored("Quality"), c.wantQuality);
        EXPECT_EQ(Stored("Mixing_Rate"), c.wantRate);
    }
}

TEST_F(ModSettingsTest, SaveWritesTheTickedBitsAndTheChosenRate)
{
    OutputStage stage(FastNullSink());
    ModPlugin plugin(stage);
    ModSettingsPage page;
    page.ticked = {true, true, false, false, true};
    page.rateItem = 1; // "22500 Hz"
    // Handle 0 means no module is loaded, so only the registry is written.
    SaveModSettings(page, plugin, 0);
    // Stereo, 16 bits and Loudness give 1 + 2 + 32 = 35.
    EXPECT_EQ(Stored("Quality"), 35u);
    EXPECT_EQ(Stored("Mixing_Rate"), 22050u);

    // No rate chosen: the stored rate stays.
    page.ticked = {false, false, false, false, false};
    page.rateItem = -1;
    SaveModSettings(page, plugin, 0);
    EXPECT_EQ(Stored("Quality"), 0u);
    EXPECT_EQ(Stored("Mixing_Rate"), 22050u);
    // The value 4 is never written.
    for (int mask = 0; mask < 32; ++mask) {
        for (int i = 0; i < 5; ++i)
            page.ticked[std::size_t(i)] = mask & (1 << i);
        SaveModSettings(page, plugin, 0);
        EXPECT_EQ(Stored("Quality") & 4u, 0u);
    }
}

TEST_F(ModSettingsTest, ApplyingRestartsAPlayingModuleButNotAPausedOne)
{
    OutputStage stage(RealTimeNullSink());
    ModPlugin plugin(stage);
    FixtureFolder folder;
    ModuleSong song;
    song.patterns = 2;
    const QString path = folder.write("song.s3m", MakeS3m(song));
    // Quality 3 loads as Stereo and 16 bits ticked.
    WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"), 3);

    const quint32 h =
        plugin.ModPlug_CreateEx(QStringLiteral("controls|stereo|volume|100|autostart|false"));
    ASSERT_EQ(plugin.ModPlug_Load(h, path), 1);
    ASSERT_EQ(plugin.ModPlug_Play(h), 1);
    ASSERT_TRUE(WaitUntil([&] { return plugin.ModPlug_GetMsPosition(h) > 300; }));
    plugin.ModPlug_Stop(h);
    stage.waitForRunningMix();
    const qint32 pausedAt = plugin.ModPlug_GetMsPosition(h);

    ModSettingsPage page = LoadModSettings();
    // Unticking Stereo from 3 leaves 2. Item 2 stores 32000 Hz.
    page.ticked[0] = false; // mono from now on
    page.rateItem = 2;
    SaveModSettings(page, plugin, h);
    EXPECT_EQ(Stored("Quality"), 2u);
    EXPECT_EQ(Stored("Mixing_Rate"), 32000u);
    // Saving while paused must not start playback or move the paused position.
    EXPECT_EQ(plugin.ModPlug_IsPlaying(h), 0);
    ASSERT_TRUE(WaitForOutputFrames(stage, 4410)); // the device plays on, silent
    EXPECT_EQ(plugin.ModPlug_GetMsPosition(h), pausedAt);

    // Playing again: output rebuilt with the new settings, from where it was.
    RecordingTap tap;
    stage.addTap(&tap);
    ASSERT_EQ(plugin.ModPlug_Play(h), 1);
    // Resuming rebuilds the output with the new settings and keeps the position within 30 ms of
    // the pause point.
    EXPECT_NEAR(plugin.ModPlug_GetMsPosition(h), pausedAt, 30);
    ASSERT_TRUE(WaitUntil([&] { return plugin.ModPlug_GetMsPosition(h) > pausedAt + 400; }));

    page.ticked[0] = true;
    // Saving while playing restarts output with stereo and playback continues, so the recording
    // holds a mono part followed by a stereo part.
    SaveModSettings(page, plugin, h); // playing: restarted, goes on playing
    EXPECT_EQ(plugin.ModPlug_IsPlaying(h), 1);
    const qint32 afterRestart = plugin.ModPlug_GetMsPosition(h);
    ASSERT_TRUE(WaitUntil([&] { return plugin.ModPlug_GetMsPosition(h) > afterRestart + 200; }));
    stage.removeTap(&tap);
    plugin.ModPlug_Destroy(h);

    // The mono part of the recording has equal channels, the stereo part not.
    const auto s = tap.samples();
    std::size_t monoFrames = 0, stereoFrames = 0;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        // All-zero frames are silence, equal in both channels, and would otherwise be counted as
        // mono.
        if (s[i] == 0 && s[i + 1] == 0)
            continue;
        (s[i] == s[i + 1] ? monoFrames : stereoFrames)++;
    }
    EXPECT_GT(monoFrames, 8000u);
    EXPECT_GT(stereoFrames, 4000u);
}
