/*
 * Reads and writes the VU meter's stored settings, builds the record the sound tools take from
 * them, and gives the setup window's fixed list captions. read() starts from the struct's defaults
 * and keeps each stored number only inside its range, while the effect is kept as text and read
 * through truncated(). write() stores that effect as "-1" or "0", and BuildVuRecord() works out
 * the band width and amplification from the settings.
 */
#include "playback/VuMeterSetup.h"

#include "core/Preferences.h"

#include <cmath>

namespace sonolux {
namespace {

int readInRange(const char* name, int fallback, int low, int high)
{
    const int value = ReadPrefInt(QLatin1String(name), fallback, fallback);
    // A value outside the range reads as the default: a stored VuBand of 0 or 41 gives 15 bands.
    return value >= low && value <= high ? value : fallback;
}

} // namespace

VuPreferences VuPreferences::read()
{
    VuPreferences p;
    p.bands = readInRange("VuBand", p.bands, 1, kMaxBands);
    p.colour = readInRange("VuColor", p.colour, 0, 3);
    p.amplify = readInRange("VuAmplify", p.amplify, 0, kMaxAmplify);
    p.kind = readInRange("VuType", p.kind, 0, 2);
    // The effect text is kept as stored; truncated() decides what it means.
    p.effect = ReadPref(QStringLiteral("VuEffect"), p.effect);
    p.picture = ReadPref(QStringLiteral("VuPic"), QString());
    return p;
}

void VuPreferences::write() const
{
    WritePrefInt(QStringLiteral("VuBand"), bands);
    WritePrefInt(QStringLiteral("VuColor"), colour);
    WritePrefInt(QStringLiteral("VuAmplify"), amplify);
    WritePrefInt(QStringLiteral("VuType"), kind);
    // The effect is written back as "-1" or "0" whatever the text was: a stored "1" becomes "-1".
    WritePref(QStringLiteral("VuEffect"), truncated() ? QStringLiteral("-1") : QStringLiteral("0"));
}

bool VuPreferences::truncated() const
{
    bool ok = false;
    // Surrounding spaces are trimmed first: " 0 " is stretched, "2.5" truncated, and a text that
    // is no number stretched.
    const double value = effect.trimmed().toDouble(&ok);
    return ok && value != 0;
}

VuSettings BuildVuRecord(const VuPreferences& p, QSize meter)
{
    VuSettings s;
    const VuKind kind = p.vuKind();
    s.meterDc = kVuSpectrum;
    s.barDc = kind == VuKind::Image ? kVuPerso : kVuSpectrumBar;
    s.backgroundDc = kVuSpectrumFond;
    s.width = qint16(meter.width());
    s.height = qint16(meter.height());
    s.bands = qint16(p.bands);
    // Example: 300 pixels and 15 bands give 20; 100 pixels and 40 bands give 2.5, rounded to 3, so
    // the last bands pass the picture's edge.
    s.bandWidth = p.bands > 0 ? qint16(std::lround(double(meter.width()) / p.bands)) : 0;
    s.style = kind == VuKind::Stereo ? 1 : 0;
    s.one = 1;
    s.effect = p.truncated() ? -1 : 0;
    // Level 0 gives 10 and level 8 gives 50; against 10, level 1's 15 matches its caption "x 1.5".
    s.amplification = qint16(10 + 5 * p.amplify);
    s.one2 = 1;
    return s;
}

QStringList VuBandCaptions()
{
    QStringList captions;
    for (int i = 1; i <= VuPreferences::kMaxBands; ++i)
        captions << QString::number(i);
    return captions;
}

QStringList VuAmplifyCaptions()
{
    QStringList captions{QStringLiteral("Normal")};
    for (int level = 1; level <= VuPreferences::kMaxAmplify; ++level)
        captions << QStringLiteral("x ") + QString::number(1.0 + 0.5 * level);
    return captions;
}

QStringList VuKindCaptions()
{
    return {QStringLiteral("Mono"), QStringLiteral("Stereo"), QStringLiteral("Image")};
}

} // namespace sonolux
