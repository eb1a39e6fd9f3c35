// The display's and the transport's rules that need no device.
#include "playback/DeviceNumber.h"
#include "playback/Mp3Backend.h"
#include "playback/PlayOrder.h"
#include "playback/PlaybackFormats.h"
#include "playback/SliderRules.h"
#include "playback/SpeedRules.h"
#include "playback/TimeDigits.h"
#include "playback/TrackDisplay.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace sonolux {
namespace {

// Every answer of a device goes through one reading: the engine and the
// transport once disagreed on decimals, so a position answered as "1234.5"
// put the slider back at the start.
TEST(DeviceNumberTest, WholeAndDecimalAnswersAndTextWithoutANumber)
{
    // Each answer text is paired with the number the reading must give. Decimals round to the
    // nearest whole: "1234.5" gives 1235 and "1234.4" gives 1234. Blanks around the number are
    // ignored, but a blank inside it ("12 34") is not. Empty text, words, "nan", "inf" and
    // "1e300", which lies far beyond qint64, all read as 0.
    const struct
    {
        const char* answer;
        qint64 value;
    } cases[] = {{"1234", 1234},    {" 1234 \n", 1234}, {"1234.5", 1235}, {"1234.4", 1234},
                 {"-20", -20},      {"0", 0},           {"", 0},          {"true", 0},
                 {"12 34", 0},      {"nan", 0},         {"inf", 0},       {"1e300", 0},
                 {"44100.0", 44100}};
    // The failing answer text is streamed into the message so a broken case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(DeviceNumber(QString::fromLatin1(c.answer)), c.value) << c.answer;
}

// TimeDigits splits a time into four display digits: two for minutes and two for seconds.
TEST(TimeDigitsTest, DigitsOfTimes)
{
    struct Case
    {
        qint64 ms;
        // Minutes tens, minutes units, seconds tens, seconds units.
        std::array<int, 4> digits;
    };
    // Part seconds are dropped, not rounded: 59'999 ms is 59 s and gives {0,0,5,9}, and 61'000 ms
    // is 1 min 1 s and gives {0,1,0,1}. With 125 minutes only the first and last minute digits
    // survive, so it reads {1,5,0,0}. A negative time shows as zeros.
    const Case cases[] = {
        {0, {0, 0, 0, 0}},
        {59'999, {0, 0, 5, 9}},
        {61'000, {0, 1, 0, 1}},
        {600'000, {1, 0, 0, 0}},
        {9'000, {0, 0, 0, 9}},
        {599'999, {0, 9, 5, 9}},
        {125 * 60'000, {1, 5, 0, 0}}, // three-digit minutes keep first and last digit
        {-500, {0, 0, 0, 0}},
    };
    // The time in milliseconds is streamed so a failure names its case.
    for (const Case& c : cases)
        EXPECT_EQ(TimeDigits(c.ms), c.digits) << c.ms << " ms";
}

// NextEntry takes the current 1-based index, the entry count, the loop flag, the shuffle flag and
// a draw value, and returns whether to stop and which position to go to.
TEST(PlayOrderTest, NextInOrder)
{
    struct Case
    {
        int current, count;
        bool loop;
        bool stop;
        int position;
    };
    // Index 0 means nothing is chosen yet, so the first entry is played. Without loop, a stop
    // keeps the current index, even when that index is past the end. With an empty list the result
    // is a stop at index 1, whatever the loop flag is.
    const Case cases[] = {
        {0, 3, true, false, 1}, // nothing chosen yet: the first entry
        {1, 3, false, false, 2}, {2, 3, false, false, 3}, {3, 3, true, false, 1}, // wraps with loop
        {3, 3, false, true, 3}, // stops without loop, the index stays
        {5, 3, false, true, 5}, // an index past the end (entries removed) stops too
        {1, 1, true, false, 1},  {1, 1, false, true, 1},  {1, 0, true, true, 1}, // empty list
    };
    for (const Case& c : cases) {
        // Shuffle is off here, so the expected positions follow the list order and the draw value
        // 0.5 does not pick among them.
        const PlayOrderStep step = NextEntry(c.current, c.count, c.loop, false, 0.5);
        EXPECT_EQ(step.stop, c.stop) << c.current << "/" << c.count << " loop " << c.loop;
        EXPECT_EQ(step.position, c.position) << c.current << "/" << c.count << " loop " << c.loop;
    }
}

// With shuffle on, the position is Int(count * r + 1). Here that is Int(4r + 1).
TEST(PlayOrderTest, ShuffleDrawsFromTheWholeListIncludingTheCurrentEntry)
{
    std::set<int> seen;
    // The draws i/100 run from 0.00 to 0.99. Draws 0 to 24 give 1, 25 to 49 give 2, 50 to 74 give
    // 3 and 75 to 99 give 4, so all four positions appear, including the current entry 2.
    for (int i = 0; i < 100; ++i) {
        const PlayOrderStep step = NextEntry(2, 4, false, true, i / 100.0);
        ASSERT_FALSE(step.stop);
        ASSERT_GE(step.position, 1);
        ASSERT_LE(step.position, 4);
        seen.insert(step.position);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    // Int(n * r + 1) at the edges; shuffle ignores loop at the last entry.
    EXPECT_EQ(NextEntry(4, 4, false, true, 0.0).position, 1);
    // Int(4 * 0.9999 + 1) = Int(4.9996) = 4, the last entry, never 5.
    EXPECT_EQ(NextEntry(4, 4, false, true, 0.9999).position, 4);
    EXPECT_FALSE(NextEntry(4, 4, false, true, 0.3).stop);
}

// NextAfterFailure gets one failure flag per entry. It stops once the step would land back on an
// entry that already failed, or on the end of the list when loop is off.
TEST(PlayOrderTest, AfterAFailureUnattendedPlayMovesOnUntilEveryEntryFailed)
{
    struct Case
    {
        const char* what;
        int current;
        // Element 0 belongs to entry 1.
        std::vector<char> failed; // one flag per entry, current included
        bool loop, shuffle;
        double r;
        bool stop;
        int position;
    };
    // In the shuffle cases with flags {1,0,1,0}, only entries 2 and 4 are untried. A draw of 0.0
    // picks the first of them (2) and 0.9999 picks the last (4). When every flag is set, the step
    // stops at the current index.
    const Case cases[] = {
        {"the entry after a damaged one", 2, {0, 1, 0}, false, false, 0.0, false, 3},
        {"a damaged last entry ends the list, loop off", 3, {0, 0, 1}, false, false, 0.0, true, 3},
        {"... and wraps with loop on", 3, {0, 0, 1}, true, false, 0.0, false, 1},
        {"failures in a row go on", 2, {1, 1, 0, 0}, true, false, 0.0, false, 3},
        {"back at a failed entry: all failed", 3, {1, 1, 1}, true, false, 0.0, true, 3},
        {"a single damaged entry with loop on", 1, {1}, true, false, 0.0, true, 1},
        {"shuffle draws among the untried", 1, {1, 0, 1, 0}, false, true, 0.0, false, 2},
        {"... up to the last untried", 1, {1, 0, 1, 0}, false, true, 0.9999, false, 4},
        {"shuffle stops once all failed", 2, {1, 1, 1}, true, true, 0.5, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlayOrderStep step = NextAfterFailure(c.current, c.failed, c.loop, c.shuffle, c.r);
        EXPECT_EQ(step.stop, c.stop);
        EXPECT_EQ(step.position, c.position);
    }
}

// PreviousEntry takes no shuffle and no draw. Only the loop flag decides what happens before the
// first entry.
TEST(PlayOrderTest, PreviousFollowsTheLoopRule)
{
    struct Case
    {
        int current, count;
        bool loop;
        bool stop;
        int position;
    };
    // From the first entry, loop gives the last entry (5). Without loop it stops at index 0. An
    // index past the end, such as 9 of 5, goes to count - 1 = 4. An empty list stops at 0.
    const Case cases[] = {
        {3, 5, false, false, 2},
        {2, 5, false, false, 1},
        {1, 5, true, false, 5}, // before the first: the last entry with loop
        {1, 5, false, true, 0}, // ... a stop with index 0 without
        {0, 5, true, false, 5},
        {9, 5, false, false, 4}, // past the end: brought back to the last but one
        {1, 0, true, true, 0},
    };
    for (const Case& c : cases) {
        const PlayOrderStep step = PreviousEntry(c.current, c.count, c.loop);
        EXPECT_EQ(step.stop, c.stop) << c.current << "/" << c.count;
        EXPECT_EQ(step.position, c.position) << c.current << "/" << c.count;
    }
}

// ApplySpeedCommand returns the new speed, the command word with its parameters, and the item to
// check. Devices other than "animation" always get "set" with "speed N". An animation device gets
// "play" with "slow", an empty parameter or "fast", but only at 500, 1000 or 2000. At any other
// speed, such as 1, it also gets "set".
TEST(SpeedRulesTest, CommandsBySpeedAndDeviceType)
{
    struct Case
    {
        SpeedCommand command;
        int speed;
        const char* deviceType;
        int newSpeed;
        const char* word;
        const char* parameters;
        // Items 0, 1 and 2 stand for 500, 1000 and 2000. Any other speed checks -1.
        int checked;
    };
    // Faster adds 20 (1000 becomes 1020). Slower from 10 is held at 1, and from 1 it stays at 1.
    const Case cases[] = {
        {SpeedCommand::Slow, 1000, "digitalvideo", 500, "set", "speed 500", 0},
        {SpeedCommand::Normal, 500, "digitalvideo", 1000, "set", "speed 1000", 1},
        {SpeedCommand::Fast, 1000, "waveaudio", 2000, "set", "speed 2000", 2},
        {SpeedCommand::Slow, 1000, "animation", 500, "play", "slow", 0},
        {SpeedCommand::Normal, 500, "animation", 1000, "play", "", 1},
        {SpeedCommand::Fast, 1000, "animation", 2000, "play", "fast", 2},
        {SpeedCommand::Faster, 1000, "digitalvideo", 1020, "set", "speed 1020", -1},
        {SpeedCommand::Slower, 10, "digitalvideo", 1, "set", "speed 1", -1},
        {SpeedCommand::Slower, 1, "animation", 1, "set", "speed 1", -1},
    };
    for (const Case& c : cases) {
        const SpeedAction a = ApplySpeedCommand(c.command, c.speed, QLatin1String(c.deviceType));
        EXPECT_EQ(a.speed, c.newSpeed);
        EXPECT_EQ(a.command, QLatin1String(c.word));
        EXPECT_EQ(a.parameters, QLatin1String(c.parameters));
        EXPECT_EQ(a.checkedItem, c.checked);
    }
}

// The parameters come back through the pointer. The return value says whether an animation can
// play at that speed at all. Both 1000 and 0 count as normal speed, with empty parameters.
TEST(SpeedRulesTest, AnimationPlaysOnlyAtSpeedsItCanShow)
{
    QString p;
    EXPECT_TRUE(AnimationPlayParameters(1000, &p));
    EXPECT_EQ(p, QString());
    EXPECT_TRUE(AnimationPlayParameters(0, &p));
    EXPECT_TRUE(AnimationPlayParameters(500, &p));
    EXPECT_EQ(p, QStringLiteral("slow"));
    EXPECT_TRUE(AnimationPlayParameters(2000, &p));
    EXPECT_EQ(p, QStringLiteral("fast"));
    EXPECT_FALSE(AnimationPlayParameters(750, &p)); // nothing is played at all
}

// SeekSample keeps only the whole seconds of the slider value (in ms) and multiplies them by the
// rate. So 90'500 becomes 90 * 44100, 999 becomes 0, and 1000 at 22050 becomes 22050.
TEST(SliderRulesTest, TheMpegLibrarySeeksToWholeSeconds)
{
    const struct
    {
        qint64 slider;
        int rate;
        qint64 sample;
    } cases[] = {
        {90'500, 44100, 90LL * 44100}, // 90.5 s -> 90 s
        {999, 44100, 0},
        {1000, 22050, 22050},
        {5000, 0, 0}, // a stream without a rate stays at its start
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mp3Backend::SeekSample(c.slider, c.rate), c.sample) << c.slider << " " << c.rate;
}

// Each step is 2048, and the result is held between 0 and kVolumeMaximum. 30'000 goes up to
// 32'048, but 30'464 + 2048 = 32'512 is already held at the maximum. Going down, 2049 becomes 1
// and 2048 becomes exactly 0.
TEST(SliderRulesTest, VolumeStepsStayInRange)
{
    EXPECT_EQ(VolumeUp(31'000), kVolumeMaximum);
    EXPECT_EQ(VolumeUp(30'464), kVolumeMaximum);
    EXPECT_EQ(VolumeUp(30'000), 32'048);
    EXPECT_EQ(VolumeDown(2048), 0);
    EXPECT_EQ(VolumeDown(2049), 1);
    EXPECT_EQ(VolumeDown(10'000), 7952);
}

// The answer must hold two comma-separated numbers, and blanks around them are allowed. The
// results fit half the mean of the two: (40000 + 20001) / 4 rounds down to 15000. A single number,
// words or empty text give no value at all.
TEST(SliderRulesTest, MasterVolumeAnswer)
{
    EXPECT_EQ(SliderValueFromMasterVolume(QStringLiteral("40000,40000")), 20000);
    EXPECT_EQ(SliderValueFromMasterVolume(QStringLiteral(" 40000, 20001 ")), 15000);
    EXPECT_FALSE(SliderValueFromMasterVolume(QStringLiteral("40000")));
    EXPECT_FALSE(SliderValueFromMasterVolume(QStringLiteral("loud,soft")));
    EXPECT_FALSE(SliderValueFromMasterVolume(QString()));
}

TEST(DeviceChoiceTest, ByExtension)
{
    // The table is filled with the sixteen default MOD extensions.
    std::array<QString, 16> table;
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = QLatin1String(DefaultPlaybackFormats::kSlotTypes[i]);
    // With the third argument true, "mp3" goes to the MPEG library. "mp2" with it false goes to
    // MCI with a tag. An empty extension, and any extension not matched, fall back to plain MCI.
    EXPECT_EQ(ChooseDevice(QStringLiteral("xm"), table, true), DeviceChoice::ModPlugin);
    EXPECT_EQ(ChooseDevice(QStringLiteral("mod"), table, true), DeviceChoice::ModPlugin);
    EXPECT_EQ(ChooseDevice(QStringLiteral("cda"), table, true), DeviceChoice::CdAudio);
    EXPECT_EQ(ChooseDevice(QStringLiteral("mp3"), table, true), DeviceChoice::Mp3Library);
    EXPECT_EQ(ChooseDevice(QStringLiteral("mp2"), table, false), DeviceChoice::MciWithTag);
    EXPECT_EQ(ChooseDevice(QStringLiteral("wav"), table, true), DeviceChoice::Mci);
    EXPECT_EQ(ChooseDevice(QString(), table, true), DeviceChoice::Mci);

    // The MOD table wins over everything, even an extension MCI could play.
    table[0] = QStringLiteral("wav");
    EXPECT_EQ(ChooseDevice(QStringLiteral("wav"), table, true), DeviceChoice::ModPlugin);
    // A disabled (empty) slot matches nothing.
    table[3].clear();
    // "mod" sat in slot 3 of the defaults, so once that slot is cleared it falls back to plain
    // MCI.
    EXPECT_EQ(ChooseDevice(QStringLiteral("mod"), table, true), DeviceChoice::Mci);
}

TEST(DeviceChoiceTest, DefaultTableFollowsThePreferences)
{
    DefaultPlaybackFormats formats;
    // The default table begins with "xm" and ends, in slot 15, with "mdz".
    auto table = formats.modExtensionTable();
    EXPECT_EQ(table[0], QStringLiteral("xm"));
    EXPECT_EQ(table[15], QStringLiteral("mdz"));
}

TEST(DeviceChoiceTest, CdTrackNumberFromTheFileName)
{
    // The digits after "Track" give the number, read without regard to case. No digits at all, or
    // letters in their place, give 0.
    EXPECT_EQ(CdTrackNumberOf(QStringLiteral("Track07.cda")), 7);
    EXPECT_EQ(CdTrackNumberOf(QStringLiteral("Track10.cda")), 10);
    EXPECT_EQ(CdTrackNumberOf(QStringLiteral("track3.CDA")), 3);
    EXPECT_EQ(CdTrackNumberOf(QStringLiteral("Track.cda")), 0);
    EXPECT_EQ(CdTrackNumberOf(QStringLiteral("TrackAB.cda")), 0);
}

TEST(TrackDisplayTest, PositionIsHeldInsideTheRange)
{
    TrackDisplay display;
    // setRange sorts its two bounds. Values set afterwards are clamped to them: 5000 reads as
    // 2000, and 0 reads as 1000.
    display.setRange(2000, 1000); // given in either order
    EXPECT_EQ(display.position().minimum, 1000);
    EXPECT_EQ(display.position().maximum, 2000);
    display.setPositionValue(5000); // past the end reads as the end
    EXPECT_EQ(display.position().value, 2000);
    display.setPositionValue(0);
    EXPECT_EQ(display.position().value, 1000);
}

} // namespace
} // namespace sonolux
