// The VU meter's settings and its record, without widgets.
#include "playback/VuMeterSetup.h"
#include "core/Preferences.h"
#include "platform/Registry.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

// Each test gets its own empty registry folder, so preferences written by one test are not seen by
// the next.
class VuPreferencesTest : public ::testing::Test
{
protected:
    // The store must point at the test folder before any preference is read or written; TearDown
    // resets it again with no path.
    void SetUp() override { RegistryStore::resetInstance(folder.path()); }
    void TearDown() override { RegistryStore::resetInstance(); }
    FixtureFolder folder;
};

TEST_F(VuPreferencesTest, DefaultsAndDamagedValues)
{
    // A missing VuEffect reads as truncated, while a stored empty string reads as stretched, so
    // read() has to tell an absent value from an empty one.
    const VuPreferences fresh = VuPreferences::read();
    EXPECT_EQ(fresh.bands, 15);
    EXPECT_EQ(fresh.colour, 1);
    EXPECT_EQ(fresh.amplify, 1);
    EXPECT_EQ(fresh.kind, 2);
    EXPECT_TRUE(fresh.truncated());
    EXPECT_TRUE(fresh.picture.isEmpty());

    // A value outside its range reads as the default, never as a meter
    // without bands or with a kind that does not exist.
    const struct
    {
        const char* name;
        const char* stored;
        // A pointer to member picks the field each case checks, so one loop covers bands, colour,
        // amplify and kind.
        int VuPreferences::*field;
        int expected;
    } cases[] = {
        {"VuBand", "40", &VuPreferences::bands, 40},
        {"VuBand", "1", &VuPreferences::bands, 1},
        {"VuBand", "0", &VuPreferences::bands, 15},
        {"VuBand", "41", &VuPreferences::bands, 15},
        {"VuBand", "lots", &VuPreferences::bands, 15},
        {"VuColor", "0", &VuPreferences::colour, 0},
        {"VuColor", "4", &VuPreferences::colour, 1},
        {"VuColor", "-1", &VuPreferences::colour, 1},
        {"VuAmplify", "8", &VuPreferences::amplify, 8},
        {"VuAmplify", "9", &VuPreferences::amplify, 1},
        {"VuType", "0", &VuPreferences::kind, 0},
        {"VuType", "3", &VuPreferences::kind, 2},
    };
    // The cases show the accepted ranges: bands 1 to 40, colour 0 to 3, amplify up to 8 and kind
    // up to 2; text that is not a number also falls back to the default.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.stored);
        // Clearing first leaves only this case's value stored, so an earlier bad value cannot
        // affect the default being checked.
        RemoveAllPreferences();
        WritePref(QLatin1String(c.name), QLatin1String(c.stored));
        EXPECT_EQ(VuPreferences::read().*c.field, c.expected);
    }
}

TEST_F(VuPreferencesTest, EffectTextChoosesStretchedOrTruncated)
{
    const struct
    {
        const char* stored;
        bool truncated;
    } cases[] = {{"0", false},   {"-1", true},   {"1", true}, {"5", true},
                 {" 0 ", false}, {"abc", false}, {"", false}, {"0.0", false}};
    // Nothing is cleared between these cases because each WritePref overwrites the previous
    // VuEffect text.
    for (const auto& c : cases) {
        WritePref(QStringLiteral("VuEffect"), QLatin1String(c.stored));
        EXPECT_EQ(VuPreferences::read().truncated(), c.truncated) << '"' << c.stored << '"';
    }
}

TEST_F(VuPreferencesTest, WriteStoresTheEffectAsZeroOrMinusOneAndLeavesThePicture)
{
    // VuPic is stored first so the test can show that write() leaves it alone even though
    // p.picture differs.
    WritePref(QStringLiteral("VuPic"), QStringLiteral("/pictures/Mine.png"));
    VuPreferences p;
    p.bands = 40;
    p.colour = 3;
    p.amplify = 8;
    p.kind = 0;
    // Any truncating text is normalised on write, so "7" is stored as "-1".
    p.effect = QStringLiteral("7");
    p.picture = QStringLiteral("/elsewhere.png");
    p.write();
    EXPECT_EQ(ReadPref(QStringLiteral("VuEffect"), QString()), QStringLiteral("-1"));
    EXPECT_EQ(ReadPref(QStringLiteral("VuBand"), QString()), QStringLiteral("40"));
    EXPECT_EQ(ReadPref(QStringLiteral("VuPic"), QString()), QStringLiteral("/pictures/Mine.png"));
    p.effect = QStringLiteral("0");
    p.write();
    EXPECT_EQ(ReadPref(QStringLiteral("VuEffect"), QString()), QStringLiteral("0"));

    // read() returns what write() stored, including the last effect of "0", which reads back as
    // stretched.
    const VuPreferences back = VuPreferences::read();
    EXPECT_EQ(back.bands, 40);
    EXPECT_EQ(back.colour, 3);
    EXPECT_EQ(back.amplify, 8);
    EXPECT_EQ(back.kind, 0);
    EXPECT_FALSE(back.truncated());
}

TEST(VuRecord, FieldsFollowTheSettings)
{
    const struct
    {
        int width, height, bands, kind, amplify;
        const char* effect;
        // bandWidth is width divided by bands, rounded (62/15 gives 4, 62/16 gives 4). style is 1
        // only for kind 1. amplification is 10 + 5 × amplify (8 gives 50). The bar picture is
        // kVuPerso only for kind 2. effectFlag is -1 for nonzero effect text and 0 for "0" or "x".
        qint16 bandWidth, style, effectFlag, amplification;
        quint32 barPicture;
    } cases[] = {
        // 40 bands on 62 pixels: 1.55 rounds to 2.
        {62, 36, 40, 0, 0, "0", 2, 0, 0, 10, kVuSpectrumBar},
        {62, 36, 15, 1, 1, "-1", 4, 1, -1, 15, kVuSpectrumBar},
        {62, 36, 1, 2, 8, "1", 62, 0, -1, 50, kVuPerso},
        // A half rounds away from zero: 18.5 -> 19.
        {74, 60, 4, 2, 2, "0", 19, 0, 0, 20, kVuPerso},
        {62, 36, 16, 1, 4, "x", 4, 1, 0, 30, kVuSpectrumBar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "/" << c.bands << " kind " << c.kind);
        VuPreferences p;
        p.bands = c.bands;
        p.kind = c.kind;
        p.amplify = c.amplify;
        p.effect = QLatin1String(c.effect);
        // meterDc and backgroundDc are the same in every case, and one and one2 are always 1.
        const VuSettings s = BuildVuRecord(p, QSize(c.width, c.height));
        EXPECT_EQ(s.meterDc, quint32(kVuSpectrum));
        EXPECT_EQ(s.barDc, c.barPicture);
        EXPECT_EQ(s.backgroundDc, quint32(kVuSpectrumFond));
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.bands, c.bands);
        EXPECT_EQ(s.bandWidth, c.bandWidth);
        EXPECT_EQ(s.style, c.style);
        EXPECT_EQ(s.one, 1);
        EXPECT_EQ(s.effect, c.effectFlag);
        EXPECT_EQ(s.amplification, c.amplification);
        EXPECT_EQ(s.one2, 1);
    }
}

TEST(VuRecord, ListCaptions)
{
    // The caption lists line up with the accepted values: 40 band captions, nine amplify captions
    // for 0 to 8, and three kinds for 0 to 2.
    EXPECT_EQ(VuBandCaptions().size(), 40);
    EXPECT_EQ(VuBandCaptions().first(), QStringLiteral("1"));
    EXPECT_EQ(VuBandCaptions().last(), QStringLiteral("40"));
    EXPECT_EQ(VuAmplifyCaptions(), QStringList({"Normal", "x 1.5", "x 2", "x 2.5", "x 3", "x 3.5",
                                                "x 4", "x 4.5", "x 5"}));
    EXPECT_EQ(VuKindCaptions(), QStringList({"Mono", "Stereo", "Image"}));
}

} // namespace
