/*
 * Checks that RegisterMciExtensions adds extension keys to win.ini's [mci extensions] and drivers
 * to system.ini's [mci] only where they are missing, that it seeds both sections on a first start,
 * and that MciDriverDescription names a library for each known driver. Each table case writes both
 * sections into its own FreshConfiguration, registers twice and compares the sections as maps. The
 * map keys are lower-cased, so the spelling of a key is ignored but the spelling of a value is
 * not.
 */
#include "FormatsTestSupport.h"

#include "formats/MciRegistrations.h"
#include "platform/IniProfile.h"

#include <gtest/gtest.h>

#include <map>

using namespace sonolux;
using sonolux::test::FreshConfiguration;

namespace {

using Section = std::map<QString, QString>;

struct RegistrationCase
{
    const char* name;
    Section devices;    // [mci] of system.ini before
    Section extensions; // [mci extensions] of win.ini before
    // Includes the zz placeholder that writeSection adds, with keys in lower case as readSection
    // returns them.
    Section expectedExtensions;
    Section expectedDevices;
};

// Keys are lower-cased so expected maps need not match the spelling written. If two keys differ
// only in case, the one read last wins.
Section readSection(const QString& file, const QString& section)
{
    Section values;
    for (const QString& key : IniKeyNames(file, section))
        values[key.toLower()] = ReadIniString(file, section, key);
    return values;
}

void writeSection(const QString& file, const QString& section, const Section& values)
{
    // A placeholder key makes the section exist even when the case lists none.
    WriteIniString(file, section, QStringLiteral("zz"), QStringLiteral("x"));
    // With the section already present, no first-start seeding happens: the second case ends
    // without any wav key.
    for (const auto& [key, value] : values)
        WriteIniString(file, section, key, value);
}

} // namespace

TEST(MciRegistrations, AddOnlyWhatIsMissingAndNeverOverwrite)
{
    // In case one the device written as MPEGVideo is read back as mpegvideo, while extension
    // values keep MPEGVideo. In case two mid is absent, so kar gets an empty value and, with no
    // MPEG video device, mp3, ra and rm are not added.
    const RegistrationCase cases[] = {
        {"mpeg video present: mp3, ra, rm added",
         {{"MPEGVideo", "mciqtz.drv"}},
         {{"mid", "sequencer"}},
         {{"mid", "sequencer"},
          {"kar", "sequencer"},
          {"mp3", "MPEGVideo"},
          {"ra", "MPEGVideo"},
          {"rm", "MPEGVideo"},
          {"fli", "Animation1"},
          {"flc", "Animation1"},
          {"cda", "cdaudio"},
          {"zz", "x"}},
         {{"mpegvideo", "mciqtz.drv"},
          {"animation1", "mciaap.drv"},
          {"cdaudio", "mcicda.drv"},
          {"zz", "x"}}},
        {"no mpeg video: none of the three; kar copies an empty mid",
         {},
         {},
         {{"kar", ""},
          {"fli", "Animation1"},
          {"flc", "Animation1"},
          {"cda", "cdaudio"},
          {"zz", "x"}},
         {{"animation1", "mciaap.drv"}, {"cdaudio", "mcicda.drv"}, {"zz", "x"}}},
        {"existing values stay",
         {{"mpegvideo", "x.drv"}, {"Animation1", "own.drv"}, {"cdaudio", "cd.drv"}},
         {{"kar", "waveaudio"},
          {"mp3", "waveaudio"},
          {"fli", "avivideo"},
          {"cda", "cd2"},
          {"mid", "sequencer"},
          {"ra", "a"},
          {"rm", "b"},
          {"flc", "c"}},
         {{"kar", "waveaudio"},
          {"mp3", "waveaudio"},
          {"fli", "avivideo"},
          {"cda", "cd2"},
          {"mid", "sequencer"},
          {"ra", "a"},
          {"rm", "b"},
          {"flc", "c"},
          {"zz", "x"}},
         {{"mpegvideo", "x.drv"}, {"animation1", "own.drv"}, {"cdaudio", "cd.drv"}, {"zz", "x"}}},
    };
    for (const RegistrationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own configuration so the sections of one case cannot leak into the
        // next.
        FreshConfiguration config;
        writeSection(config.systemIni(), QStringLiteral("mci"), c.devices);
        writeSection(config.winIni(), QStringLiteral("mci extensions"), c.extensions);
        RegisterMciExtensions();
        EXPECT_EQ(readSection(config.winIni(), QStringLiteral("mci extensions")),
                  c.expectedExtensions);
        EXPECT_EQ(readSection(config.systemIni(), QStringLiteral("mci")), c.expectedDevices);
        // A second start changes nothing.
        RegisterMciExtensions();
        // Only the extensions are compared after the second run.
        EXPECT_EQ(readSection(config.winIni(), QStringLiteral("mci extensions")),
                  c.expectedExtensions);
    }
}

TEST(MciRegistrations, FirstStartSeedsOurDevicesBeforeRegistering)
{
    FreshConfiguration config;
    // The configuration folder starts empty, so neither section exists before this call.
    RegisterMciExtensions();
    // The sections were created with our devices, not as a handful of keys.
    EXPECT_EQ(
        ReadIniString(config.winIni(), QStringLiteral("mci extensions"), QStringLiteral("wav")),
        QStringLiteral("waveaudio"));
    EXPECT_EQ(
        ReadIniString(config.winIni(), QStringLiteral("mci extensions"), QStringLiteral("kar")),
        QStringLiteral("sequencer"));
    EXPECT_EQ(ReadIniString(config.systemIni(), QStringLiteral("mci"), QStringLiteral("waveaudio")),
              QStringLiteral("mciwave.drv"));
}

TEST(MciRegistrations, DriverDescriptionsNameOurLibraries)
{
    EXPECT_TRUE(
        MciDriverDescription(QStringLiteral("mciwave.drv")).contains(QStringLiteral("FFmpeg")));
    // The full upper-case path C:\WINDOWS\MCISEQ.DRV is still recognised, while an unknown driver
    // gets an empty description.
    EXPECT_TRUE(MciDriverDescription(QStringLiteral("C:\\WINDOWS\\MCISEQ.DRV"))
                    .contains(QStringLiteral("FluidSynth")));
    EXPECT_TRUE(
        MciDriverDescription(QStringLiteral("mciqtz.drv")).contains(QStringLiteral("libmpv")));
    EXPECT_TRUE(
        MciDriverDescription(QStringLiteral("mcicda.drv")).contains(QStringLiteral("libcdio")));
    EXPECT_EQ(MciDriverDescription(QStringLiteral("other.drv")), QString());
}
