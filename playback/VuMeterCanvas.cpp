/*
 * Keeps the VU meter's current picture in image_ and changes only the rows of bars that moved.
 * setLook() brings the background and the bar picture to RGB32 at the meter's size and splits the
 * picture into one section, or two for style 1; makeSection() readies each section's bar pictures
 * beforehand. show() gives the left heights to the first section and the right heights to the
 * second, and showSection() copies each moved band's changed rows from a bar picture or the
 * background, adding one rectangle per band to the region it returns. Before setLook() there are
 * no sections and show() returns an empty region.
 */
#include "playback/VuMeterCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace sonolux {

VuMeterCanvas::Section VuMeterCanvas::makeSection(int top, int size, bool fromTop,
                                                  const QImage& source, bool truncated)
{
    Section s;
    s.top = top;
    // A negative size counts as 0 rows.
    s.size = std::max(size, 0);
    s.fromTop = fromTop;
    if (truncated) {
        // A bar of any height shows the rows of the picture it covers.
        s.at.push_back(source);
        return s;
    }
    // A stretched bar of height h shows the whole picture squeezed into h
    // rows: one picture per height, drawn once here rather than scaled on
    // every frame.
    s.at.resize(std::size_t(s.size) + 1);
    const int width = source.width();
    for (int h = 1; h <= s.size; ++h) {
        QImage layer(width, s.size, QImage::Format_RGB32);
        // Rows outside the bar stay black; showSection() copies the background for them instead.
        layer.fill(Qt::black);
        QPainter painter(&layer);
        // Example: size 100, h 40, growing up: all 100 source rows are squeezed into rows 60 to
        // 99.
        painter.drawImage(QRect(0, fromTop ? 0 : s.size - h, width, h), source,
                          QRect(0, 0, width, s.size));
        painter.end();
        s.at[std::size_t(h)] = layer;
    }
    return s;
}

void VuMeterCanvas::setLook(const VuSettings& settings, const QImage& background,
                            const QImage& bars)
{
    settings_ = settings;
    background_ = background.convertToFormat(QImage::Format_RGB32);
    // image_ starts as the background, which is every bar at height 0.
    image_ = background_.copy();
    const int width = image_.width(), height = image_.height();
    QImage source = bars.convertToFormat(QImage::Format_RGB32);
    // A bar picture of another size is scaled to the meter's size, ignoring its aspect ratio.
    if (source.size() != image_.size())
        source = source.scaled(image_.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);

    const bool truncated = settings.effect != 0;
    sections_.clear();
    if (settings.style == 1) {
        // With an odd height the middle row belongs to neither half: height 101 gives sections at
        // rows 0..49 and 51..100.
        const int half = height / 2;
        // The whole bar picture squeezed to half height; the lower half uses it flipped upside
        // down, so its bars fall from the middle.
        const QImage upper =
            source.scaled(width, std::max(1, half), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        sections_.push_back(makeSection(0, half, false, upper, truncated));
        sections_.push_back(
            makeSection(height - half, half, true, upper.mirrored(false, true), truncated));
    } else {
        sections_.push_back(makeSection(0, height, false, source, truncated));
    }
    for (Section& s : sections_)
        s.heights.assign(std::size_t(std::max<qint16>(settings.bands, 0)), 0);
}

QRect VuMeterCanvas::bandRect(int band) const
{
    const int step = settings_.bandWidth;
    // A gap between bands once they are wide enough to spare a pixel.
    const int drawn = step >= 3 ? step - 1 : step;
    return QRect(band * step, 0, drawn, image_.height());
}

QRegion VuMeterCanvas::show(const std::vector<int>& left, const std::vector<int>& right)
{
    QRegion changed;
    if (!sections_.empty())
        showSection(sections_[0], left, changed);
    // Right heights are used only when there is a second section (style 1).
    if (sections_.size() > 1)
        showSection(sections_[1], right, changed);
    return changed;
}

void VuMeterCanvas::showSection(Section& s, const std::vector<int>& heights, QRegion& changed)
{
    const bool truncated = settings_.effect != 0;
    for (std::size_t b = 0; b < s.heights.size(); ++b) {
        // Bands beyond the given heights show 0; heights are held to 0..size.
        const int now = b < heights.size() ? std::clamp(heights[b], 0, s.size) : 0;
        const int was = s.heights[b];
        if (now == was)
            continue;
        s.heights[b] = now;
        const QRect column = bandRect(int(b)) & image_.rect();
        // A band past the picture's right edge keeps its height but draws nothing.
        if (column.isEmpty())
            continue;
        // The rows of the section that change: between the two tops for a
        // truncated bar, the whole of the taller bar for a stretched one.
        const int low = std::min(was, now), high = std::max(was, now);
        int from = 0, to = 0;
        if (s.fromTop) {
            from = truncated ? low : 0;
            to = high;
        } else {
            from = s.size - high;
            to = truncated ? s.size - low : s.size;
        }
        // A stretched bar reads the picture for its new height; a truncated one always reads the
        // single source picture.
        const QImage& bar = s.at[truncated ? 0 : std::size_t(now)];
        const std::size_t bytes = std::size_t(column.width()) * sizeof(QRgb);
        for (int row = from; row < to; ++row) {
            const bool inBar = s.fromTop ? row < now : row >= s.size - now;
            const auto* source =
                inBar ? reinterpret_cast<const QRgb*>(bar.constScanLine(row))
                      : reinterpret_cast<const QRgb*>(background_.constScanLine(s.top + row));
            auto* target = reinterpret_cast<QRgb*>(image_.scanLine(s.top + row));
            // Only the band's own columns are copied, width times four bytes per row.
            std::memcpy(target + column.x(), source + column.x(), bytes);
        }
        changed += QRect(column.x(), s.top + from, column.width(), to - from);
    }
}

} // namespace sonolux
