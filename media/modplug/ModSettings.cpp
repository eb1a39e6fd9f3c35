/*
 * Reads and writes the MOD plug-in's Quality and Mixing_Rate values under kModPluginKey.
 * ModRenderSettings::read gives what rendering uses, StoreModPluginDefaults fills in absent
 * values, and LoadModSettings and SaveModSettings translate between the stored values and the
 * setup page's boxes and rate list. Saving restarts a playing module through Stop and Play,
 * because Play rebuilds a stopped module's output when its settings changed.
 */
#include "media/modplug/ModSettings.h"

#include "media/modplug/ModPlugin.h"
#include "platform/Registry.h"

namespace sonolux {

const std::array<QString, 5> ModSettingsPage::kRateCaptions = {
    QStringLiteral("11250 Hz"), QStringLiteral("22500 Hz"), QStringLiteral("32000 Hz"),
    QStringLiteral("44100 Hz"), QStringLiteral("48000 Hz")};

ModRenderSettings ModRenderSettings::read()
{
    ModRenderSettings s;
    const RegistryStore& store = RegistryStore::instance();
    // Only DWORD values are used; a value of any other type keeps the default, as a missing one
    // does.
    if (auto q = store.value(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"));
        q && (q->type == RegType::Dword || q->type == RegType::DwordBigEndian))
        s.quality = q->number;
    if (auto r = store.value(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"));
        r && (r->type == RegType::Dword || r->type == RegType::DwordBigEndian))
        s.mixingRate = (r->number >= 8000 && r->number <= 192000) ? int(r->number) : 44100;
    return s;
}

void StoreModPluginDefaults()
{
    const RegistryStore& store = RegistryStore::instance();
    const ModRenderSettings defaults;
    if (!store.value(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality")))
        WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"),
                      defaults.quality);
    if (!store.value(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate")))
        WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"),
                      quint32(defaults.mixingRate));
}

ModSettingsPage LoadModSettings()
{
    ModSettingsPage page;
    const auto quality =
        qint32(ReadRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"), 0));
    // Repeated subtraction from the largest bit down, in closed form: a huge
    // value cannot keep the page busy, a negative one ticks nothing.
    if (quality > 0) {
        qint32 rest = quality;
        // For example, 43: 32 ticks Loudness and leaves 11, 8 ticks Surround and leaves 3, 2 ticks
        // 16 bits and leaves 1, which ticks Stereo.
        if (rest >= 32) {
            page.ticked[4] = true;
            rest %= 32;
        }
        if (rest >= 16) {
            page.ticked[3] = true;
            rest -= 16;
        }
        if (rest >= 8) {
            page.ticked[2] = true;
            rest -= 8;
        }
        if (rest >= 2) {
            page.ticked[1] = true;
            rest %= 2;
        }
        if (rest == 1)
            page.ticked[0] = true;
    }
    const quint32 rate =
        ReadRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"), 0);
    // A rate with no match leaves rateItem at -1.
    for (std::size_t i = 0; i < ModSettingsPage::kRates.size(); ++i) {
        if (quint32(ModSettingsPage::kRates[i]) == rate)
            page.rateItem = int(i);
    }
    page.enabled = true;
    return page;
}

void SaveModSettings(const ModSettingsPage& page, ModPlugin& plugin, quint32 handle)
{
    quint32 quality = 0;
    // Each ticked box adds its own distinct bit, so the sum equals OR-ing them.
    for (std::size_t i = 0; i < page.ticked.size(); ++i) {
        if (page.ticked[i])
            quality += ModSettingsPage::kBoxBits[i];
    }
    WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Quality"), quality);
    if (page.rateItem >= 0 && page.rateItem < int(ModSettingsPage::kRates.size()))
        WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("Mixing_Rate"),
                      quint32(ModSettingsPage::kRates[std::size_t(page.rateItem)]));
    // Stop clears the playing flag, so the Play that follows compares settings and rebuilds the
    // output at the current position.
    if (handle != 0 && plugin.ModPlug_IsPlaying(handle) == 1) {
        plugin.ModPlug_Stop(handle);
        plugin.ModPlug_Play(handle);
    }
}

} // namespace sonolux
