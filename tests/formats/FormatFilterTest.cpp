/*
 * Tests FormatFilter over a fresh configuration per test. The offered types come from the mci
 * extensions section of win.ini plus the module type list, kept lower case, unique and sorted.
 * Edits to the used list reach appliedTypes only through apply, which also empties unchecked
 * module slots and stores them. Saved sets and the default set are stored and read again by a new
 * filter's LoadFormatFilter.
 */
#include "FormatsTestSupport.h"

#include "core/AppState.h"
#include "core/Preferences.h"
#include "formats/FormatFilter.h"
#include "platform/IniProfile.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sonolux;
using sonolux::test::FreshConfiguration;

namespace {

// Every one of the sixteen module slots ticked; tests copy it and clear one entry to empty that
// slot.
const std::array<bool, 16> kAllChecked = [] {
    std::array<bool, 16> all{};
    all.fill(true);
    return all;
}();

// Each entry is key=value. value(1) gives an empty string when there is no '=', so a bare key is
// written with an empty value.
void writeExtensions(const FreshConfiguration& config, const QStringList& pairs)
{
    for (const QString& pair : pairs) {
        const QStringList kv = pair.split(QLatin1Char('='));
        WriteIniString(config.winIni(), QStringLiteral("mci extensions"), kv.at(0), kv.value(1));
    }
}

} // namespace

// Mp3Dll is set before loading, so the MP3 library switch reads true. The expected list holds the
// win.ini types in lower case, plus mp2, plus each module type not yet present. That way xm, named
// by both win.ini and the module list, appears once.
TEST(FormatFilter, FirstRunOffersEveryTypeOnceAndUsesThemAll)
{
    FreshConfiguration config;
    appState().Mp3Dll = true;
    // "MP3" spelled in capitals and "xm" both come from win.ini too.
    writeExtensions(config, {"wav=waveaudio", "MID=sequencer", "MP3=MPEGVideo", "xm=MPEGVideo"});
    FormatFilter filter;
    filter.LoadFormatFilter();

    QStringList expected = {"wav", "mid", "mp3", "mp2"};
    for (const char* type : FormatFilter::kModuleTypes)
        if (!expected.contains(QLatin1String(type)))
            expected.append(QLatin1String(type));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filter.AvailableTypes(), expected);
    EXPECT_EQ(filter.UsedTypes(), expected);
    EXPECT_EQ(filter.appliedTypes(), expected);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(filter.ModExtensionTable()[i], QLatin1String(FormatFilter::kSlotTypes[i]));
    EXPECT_TRUE(filter.mp3LibrarySwitch());
    EXPECT_TRUE(filter.savedSetNames().isEmpty());
}

// With no win.ini entries at all, the module types and MPEG audio still make eighteen types, mp2
// and 669 among them.
TEST(FormatFilter, MissingWinIniLeavesModulesAndMpegAudio)
{
    FreshConfiguration config;
    FormatFilter filter;
    filter.LoadFormatFilter();
    EXPECT_EQ(filter.AvailableTypes().size(), 18);
    EXPECT_TRUE(filter.AvailableTypes().contains(QStringLiteral("mp2")));
    EXPECT_TRUE(filter.AvailableTypes().contains(QStringLiteral("669")));
}

// addUsed folds case and drops duplicates, so WAV, mod and wav become mod and wav in sorted order.
// Until apply runs, edits leave appliedTypes alone, and cancel brings back the list from load. An
// empty used list makes apply return false and leaves Mp3Dll unwritten.
TEST(FormatFilter, EditingTouchesNothingUntilApplyAndCancelRestores)
{
    FreshConfiguration config;
    writeExtensions(config, {"wav=waveaudio", "mid=sequencer"});
    FormatFilter filter;
    filter.LoadFormatFilter();
    const QStringList before = filter.UsedTypes();

    filter.clearUsed();
    filter.addUsed({QStringLiteral("WAV"), QStringLiteral("mod"), QStringLiteral("wav")});
    EXPECT_EQ(filter.UsedTypes(), (QStringList{"mod", "wav"}));
    filter.removeUsed({QStringLiteral("mod")});
    EXPECT_EQ(filter.UsedTypes(), QStringList{"wav"});
    EXPECT_EQ(filter.appliedTypes(), before);
    filter.cancel();
    EXPECT_EQ(filter.UsedTypes(), before);

    // Apply with an empty list is refused and changes nothing.
    filter.clearUsed();
    int closes = 0;
    EXPECT_FALSE(filter.apply(kAllChecked, false, [&] { ++closes; }));
    EXPECT_EQ(filter.appliedTypes(), before);
    EXPECT_EQ(ReadPref(QStringLiteral("Mp3Dll"), QStringLiteral("unset")), QStringLiteral("unset"));
}

// Clearing slot 3 empties only that slot and stores format3 as empty text; format2 is never
// written. The mod type stays offered and used. With false passed, the switch, app state and
// Mp3Dll preference all turn off. A repeat apply changes no slot, so close is not called again.
TEST(FormatFilter, ApplyEmptiesOnlyTheUncheckedSlotAndStoresIt)
{
    FreshConfiguration config;
    FormatFilter filter;
    filter.LoadFormatFilter();
    std::array<bool, 16> checks = kAllChecked;
    checks[3] = false; // mod
    int closes = 0;
    int appliedSignals = 0;
    QObject::connect(&filter, &FormatFilter::applied, [&] { ++appliedSignals; });
    ASSERT_TRUE(filter.apply(checks, false, [&] { ++closes; }));

    EXPECT_EQ(closes, 1); // one slot changed
    EXPECT_EQ(appliedSignals, 1);
    EXPECT_EQ(filter.ModExtensionTable()[3], QString());
    EXPECT_EQ(ReadPref(QStringLiteral("format3"), QStringLiteral("unset")), QString());
    EXPECT_EQ(ReadPref(QStringLiteral("format2"), QStringLiteral("unset")),
              QStringLiteral("unset"));
    EXPECT_TRUE(filter.UsedTypes().contains(QStringLiteral("mod")));
    EXPECT_TRUE(filter.AvailableTypes().contains(QStringLiteral("mod")));
    EXPECT_FALSE(filter.mp3LibrarySwitch());
    EXPECT_FALSE(appState().Mp3Dll);
    EXPECT_EQ(ReadPref(QStringLiteral("Mp3Dll"), {}), QStringLiteral("False"));

    // Applying the same state again closes nothing; the next start reads the table back.
    ASSERT_TRUE(filter.apply(checks, true, [&] { ++closes; }));
    EXPECT_EQ(closes, 1);
    appState().Mp3Dll = true;
    FormatFilter restarted;
    restarted.LoadFormatFilter();
    EXPECT_EQ(restarted.ModExtensionTable()[3], QString());
    EXPECT_EQ(restarted.ModExtensionTable()[0], QStringLiteral("xm"));
}

// Names compare without case. Saving ROCK replaces Rock and moves it, with the new spelling, to
// the end of the list. After Midi is deleted, two sets remain, no index entry 2 is left, and the
// Midi subkey is removed.
TEST(FormatFilter, SavedSetsKeepTheirOrderAndReplaceByNameWithoutCase)
{
    FreshConfiguration config;
    FormatFilter filter;
    filter.LoadFormatFilter();
    const auto save = [&filter](const QString& name, const QStringList& types) {
        filter.clearUsed();
        filter.addUsed(types);
        filter.saveSet(name);
    };
    save(QStringLiteral("Rock"), {"mp3", "wav"});
    save(QStringLiteral("Midi"), {"mid", "kar"});
    save(QStringLiteral("Tracker"), {"xm"});
    EXPECT_EQ(filter.savedSetNames(), (QStringList{"Rock", "Midi", "Tracker"}));

    // A name that differs only by case replaces the set, which moves to the end.
    save(QStringLiteral("ROCK"), {"ogg"});
    EXPECT_EQ(filter.savedSetNames(), (QStringList{"Midi", "Tracker", "ROCK"}));
    filter.chooseSet(QStringLiteral("rock"));
    EXPECT_EQ(filter.UsedTypes(), QStringList{"ogg"});
    filter.chooseSet(QStringLiteral("Midi"));
    EXPECT_EQ(filter.UsedTypes(), (QStringList{"kar", "mid"}));

    // The index is rewritten without holes after a deletion; a restart agrees.
    filter.deleteSet(QStringLiteral("midi"));
    EXPECT_EQ(filter.savedSetNames(), (QStringList{"Tracker", "ROCK"}));
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kFormatsKey, QStringLiteral("2"), {}), QString());
    FormatFilter restarted;
    restarted.LoadFormatFilter();
    EXPECT_EQ(restarted.savedSetNames(), (QStringList{"Tracker", "ROCK"}));
    EXPECT_FALSE(RegistryStore::instance().keyExists(RegRoot::CurrentUser,
                                                     kFormatsKey + QStringLiteral("\\Midi")));
}

// The set keeps zzz even though no type list offers it. setDefaultSet takes effect only at a later
// load. After the set is deleted, ATitle still names it, and the next load finds no such set and
// uses every type.
TEST(FormatFilter, DefaultSetFormsTheUsedListAtStartAndAGoneSetMeansAll)
{
    FreshConfiguration config;
    FormatFilter filter;
    filter.LoadFormatFilter();
    const QStringList all = filter.AvailableTypes();
    filter.clearUsed();
    filter.addUsed({"mp3", "zzz"}); // a set may name a type nobody offers
    filter.saveSet(QStringLiteral("Mine"));
    filter.setDefaultSet(QStringLiteral("Mine"));
    filter.cancel();
    EXPECT_EQ(filter.UsedTypes(), all); // the default matters only at the next start

    FormatFilter second;
    second.LoadFormatFilter();
    EXPECT_EQ(second.UsedTypes(), (QStringList{"mp3", "zzz"}));
    EXPECT_EQ(second.appliedTypes(), second.UsedTypes());

    // Deleting the set leaves ATitle naming it: the next start uses every type.
    second.deleteSet(QStringLiteral("Mine"));
    EXPECT_EQ(ReadPref(QStringLiteral("ATitle"), {}), QStringLiteral("Mine"));
    FormatFilter third;
    third.LoadFormatFilter();
    EXPECT_EQ(third.UsedTypes(), all);
}
