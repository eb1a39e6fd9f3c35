#pragma once

#include "media/soundtools/VuMeter.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace sonolux {

// The three kinds of meter the user chooses from.
enum class VuKind
{
    Mono = 0,
    Stereo = 1,
    Image = 2 // bars cut out of the user's picture
};

// The pictures a VU record names. There are no device contexts here: the
// record's three picture fields carry these numbers instead, so that the
// view draws exactly the pictures the record names.
enum VuPicture : quint32
{
    kVuSpectrum = 1,     // the meter itself
    kVuSpectrumBar = 2,  // the bar gradient
    kVuSpectrumFond = 3, // the background
    kVuPerso = 4         // the user's picture
};

// The six stored settings of the meter.
//
// Stored values outside their range read as the default: a damaged setting
// gives the meter it would have had on a first start, never a meter without
// bands.
struct VuPreferences
{
    static constexpr int kMaxBands = 40;
    static constexpr int kMaxAmplify = 8;

    int bands = 15;                       // VuBand, 1..40
    int colour = 1;                       // VuColor: 0 white, 1 red, 2 green, 3 blue
    int amplify = 1;                      // VuAmplify: 0 "Normal" .. 8 "x 5"
    int kind = 2;                         // VuType: VuKind
    QString effect = QStringLiteral("1"); // VuEffect: "0" stretched, another number truncated
    QString picture;                      // VuPic: the Image kind's picture, empty for the default

    static VuPreferences read();
    // Writes every value but the picture, which the setup window stores
    // the moment the user chooses it.
    void write() const;

    // Bars are cut out of the bar picture (truncated) rather than the whole
    // picture squeezed into each bar (stretched). A text that is no number
    // reads as 0.
    bool truncated() const;
    VuKind vuKind() const { return VuKind(kind); }
};

// The record the sound tools take, for a meter picture of `meter` pixels.
// The band width is the width shared out between the bands, rounded to the
// nearest whole pixel (halves away from zero).
VuSettings BuildVuRecord(const VuPreferences& preferences, QSize meter);

// The captions of the setup window's lists that are not texts of the table.
QStringList VuBandCaptions();    // "1" .. "40"
QStringList VuAmplifyCaptions(); // "Normal", "x 1.5" .. "x 5"
QStringList VuKindCaptions();    // "Mono", "Stereo", "Image"

} // namespace sonolux
