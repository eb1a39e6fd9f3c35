#pragma once

#include <QString>

#include <array>

namespace sonolux {

class ModPlugin;

// The MOD plug-in's own settings key and values.
inline const QString kModPluginKey = QStringLiteral("Software\\Sonolux\\MOD Plugin");

// Option bits of the value Quality.
enum ModQualityBit : quint32
{
    kModStereo = 1,
    kMod16Bits = 2,
    kModSurround = 8,
    kModOversamplingOff = 16,
    kModLoudness = 32
};

// What the plug-in renders with, read from its key. A missing value gives
// the plug-in's defaults (stereo, 16 bits, 44100 Hz); a stored rate outside
// 8000..192000 Hz gives 44100.
struct ModRenderSettings
{
    quint32 quality = kModStereo | kMod16Bits;
    int mixingRate = 44100;
    static ModRenderSettings read();
};

// The "MOD Plugin" page of the player setup, as logic: five boxes in the
// order Stereo, 16 bits, Surround, Oversampling Off, Loudness, and the rate
// list.
struct ModSettingsPage
{
    static constexpr std::array<quint32, 5> kBoxBits = {kModStereo, kMod16Bits, kModSurround,
                                                        kModOversamplingOff, kModLoudness};
    static constexpr std::array<int, 5> kRates = {11250, 22050, 32000, 44100, 48000};
    static const std::array<QString, 5> kRateCaptions;

    std::array<bool, 5> ticked{};
    int rateItem = -1; // -1: no item selected
    bool enabled = false;
};

// Gives the plug-in's key the plug-in's defaults (ModRenderSettings) for
// Quality and Mixing_Rate where it holds none, so that what the key shows is
// what plays; values already there are kept.
void StoreModPluginDefaults();

// Reads Quality (default 0) and Mixing_Rate (default 0) into the page:
// Quality is taken apart from the largest bit down, each remainder of 2..7
// counting as "16 bits" (so 5 ticks "16 bits" and "Stereo"); a value with
// the sign bit set ticks nothing. A rate that is not in the list selects no
// item. The page is enabled.
ModSettingsPage LoadModSettings();

// Writes Quality (the ticked bits) and Mixing_Rate (only when an item is
// selected); then, when `handle` names a module that plays, stops and plays
// it so that it restarts its output with the new settings.
void SaveModSettings(const ModSettingsPage& page, ModPlugin& plugin, quint32 handle);

} // namespace sonolux
