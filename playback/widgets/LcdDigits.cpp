/*
 * Draws a four-digit, seven-segment clock with a colon as a fixed-size translucent widget. setTime
 * turns milliseconds into the four digits and setLit changes the colour; each repaints only on a
 * real change. paintEvent lays the digits out left to right, draws the colon's two dots before the
 * third digit and shears each digit about its own centre. paintDigit fills the seven segments of
 * one digit, lit or faint, and text gives the same digits as a string.
 */
#include "playback/widgets/LcdDigits.h"

#include "playback/TimeDigits.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace sonolux {
namespace {

// Segments a..g of each digit 0-9.
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                         0x6D, 0x7D, 0x07, 0x7F, 0x6F};

} // namespace

LcdDigits::LcdDigits(int digitHeight, const QColor& lit, QWidget* parent)
    : QWidget(parent), height_(digitHeight), lit_(lit)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LcdDigits::sizeHint() const
{
    // What paintEvent covers: the lead, four digits, three gaps and the
    // colon, and a pixel of slant on either side.
    const double h = height_;
    // Adds up paintEvent's layout with a two-pixel margin on each side. For a digit height of 24
    // this is 2 + 1.92 + 52.8 + 12 + 8 + 2 = 78.72, rounded up to 79 wide and 28 high.
    const double width = 2 + h * 0.08 + 4 * h * 0.55 + 3 * h / 6 + h / 3 + 2;
    return {static_cast<int>(std::ceil(width)), height_ + 4};
}

void LcdDigits::setTime(qint64 ms)
{
    const auto digits = TimeDigits(ms);
    // Calls that leave the shown digits unchanged cause no repaint.
    if (digits == digits_)
        return;
    digits_ = digits;
    update();
}

void LcdDigits::setLit(const QColor& lit)
{
    if (lit == lit_)
        return;
    lit_ = lit;
    update();
}

void LcdDigits::paintDigit(QPainter& painter, const QRectF& box, int digit)
{
    const double w = box.width();
    const double h = box.height();
    // Segment thickness: thinner on small digits, or they clog.
    const double t = std::max(1.2, h / 8.0);
    const double x = box.x();
    const double y = box.y();
    const double m = y + h / 2;
    // Each segment is a hexagon with pointed ends: the point sits 0.6 t in from the box edge and
    // the full thickness starts at 1.1 t, so neighbouring segments meet at the corners without
    // overlapping. For h = 24, t = 3.
    const auto horizontal = [&](double cy) {
        QPainterPath p;
        p.moveTo(x + t * 0.6, cy);
        p.lineTo(x + t * 1.1, cy - t / 2);
        p.lineTo(x + w - t * 1.1, cy - t / 2);
        p.lineTo(x + w - t * 0.6, cy);
        p.lineTo(x + w - t * 1.1, cy + t / 2);
        p.lineTo(x + t * 1.1, cy + t / 2);
        p.closeSubpath();
        return p;
    };
    const auto vertical = [&](double cx, double top, double bottom) {
        QPainterPath p;
        p.moveTo(cx, top + t * 0.6);
        p.lineTo(cx + t / 2, top + t * 1.1);
        p.lineTo(cx + t / 2, bottom - t * 1.1);
        p.lineTo(cx, bottom - t * 0.6);
        p.lineTo(cx - t / 2, bottom - t * 1.1);
        p.lineTo(cx - t / 2, top + t * 1.1);
        p.closeSubpath();
        return p;
    };
    const QPainterPath segments[7] = {
        horizontal(y + t / 2),             // a
        vertical(x + w - t / 2, y, m),     // b
        vertical(x + w - t / 2, m, y + h), // c
        horizontal(y + h - t / 2),         // d
        vertical(x + t / 2, m, y + h),     // e
        vertical(x + t / 2, y, m),         // f
        horizontal(m),                     // g
    };
    QColor unlit = lit_;
    unlit.setAlpha(h < 14 ? 0 : 28); // small digits read better without
    for (int s = 0; s < 7; ++s) {
        // Bit s of the digit's table entry lights segment s, with segment a at bit 0.
        const bool on = (kSegments[digit % 10] >> s) & 1;
        painter.fillPath(segments[s], on ? lit_ : unlit);
    }
}

void LcdDigits::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = height_;
    const double w = h * 0.55;
    const double gap = h / 6;
    const double colon = h / 3;
    double x = 2 + h * 0.08;
    const double y = 2;
    // A soft glow behind the lit segments.
    for (int i = 0; i < 4; ++i) {
        // The colon is drawn just before the third digit. x already includes the gap after the
        // second digit, so subtracting half a gap centres the dots in the space between the two
        // digits.
        if (i == 2) {
            const double r = std::max(1.5, h / 14);
            painter.setPen(Qt::NoPen);
            painter.setBrush(lit_);
            painter.drawEllipse(QPointF(x + colon / 2 - gap / 2, y + h * 0.3), r, r);
            painter.drawEllipse(QPointF(x + colon / 2 - gap / 2, y + h * 0.7), r, r);
            x += colon;
        }
        QRectF box(x, y, w, h);
        // Digits lean a little, as LCD digits do.
        painter.save();
        // Shearing about the box centre, not the widget origin, makes each digit lean in place.
        // save and restore keep the shear from piling up on the next digit.
        painter.translate(box.center());
        painter.shear(-0.08, 0);
        painter.translate(-box.center());
        paintDigit(painter, box, digits_[static_cast<std::size_t>(i)]);
        painter.restore();
        x += w + gap;
    }
}

QString LcdDigits::text() const
{
    QString shown;
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        // The colon goes before the third digit, so the digits 0345 read as 03:45.
        if (i == 2)
            shown += QLatin1Char(':');
        shown += QString::number(digits_[i]);
    }
    return shown;
}

} // namespace sonolux
