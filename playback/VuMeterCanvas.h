#pragma once

#include "media/soundtools/VuMeter.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <vector>

namespace sonolux {

// The VU meter's picture as it should be on screen, kept up to date bar by
// bar.
//
// The meter shows a new spectrum dozens of times a second, and most of its
// pixels stay as they were from one to the next. So the look (the settings
// record, the background and the bar picture) is worked out once into
// pictures for every bar height, and a new set of heights only copies the
// rows of the bars that moved out of them. The caller then repaints those
// rows, or nothing when no bar moved.
//
// Mono and Image (style 0): one bar per band rising from the bottom.
// Stereo (style 1): the left channel rising from the middle to the top out
// of the upper half of the bar picture, the right one falling from the
// middle to the bottom out of its mirror image. Truncated bars (effect set)
// show the part of the picture they cover; stretched ones the whole picture
// squeezed into their height.
class VuMeterCanvas
{
public:
    // Takes the look: the record's bands, band width, style and effect; the
    // background at the meter's size; the picture the bars are cut from, at
    // the same size. Every bar drops to 0.
    void setLook(const VuSettings& settings, const QImage& background, const QImage& bars);

    // Shows these bar heights, in pixels: `left` for style 0 (0..height),
    // `left` and `right` for style 1 (0..height / 2 each). Missing bands
    // show 0 and heights are held to what fits. Returns the pixels that
    // changed, one rectangle per moved bar: empty when no bar moved.
    //
    // Not their bounding rectangle: on X11 a repaint that overlaps what the
    // server has yet to copy from the last one waits for the server first,
    // and the bounding rectangle of a spectrum nearly always overlaps.
    QRegion show(const std::vector<int>& left, const std::vector<int>& right = {});
    // All bars to 0; the pixels that changed.
    QRegion clear() { return show({}, {}); }

    const QImage& image() const { return image_; }
    // The pixels band `band` covers (a one-pixel gap between bands once
    // they are 3 pixels wide or more), not held to the picture.
    QRect bandRect(int band) const;

private:
    // One half (Stereo) or the whole (Mono, Image) of the picture.
    struct Section
    {
        int top = 0, size = 0;  // rows of the picture
        bool fromTop = false;   // bars grow down from the section's top
        std::vector<QImage> at; // by bar height: the section drawn as a bar of
                                // that height shows it (one picture for truncated bars)
        std::vector<int> heights;
    };

    static Section makeSection(int top, int size, bool fromTop, const QImage& source,
                               bool truncated);
    void showSection(Section& section, const std::vector<int>& heights, QRegion& changed);

    VuSettings settings_;
    QImage background_;
    QImage image_;
    std::vector<Section> sections_;
};

} // namespace sonolux
