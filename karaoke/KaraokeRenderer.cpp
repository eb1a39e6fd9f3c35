/*
 * Lays out a song's syllables in rows that fit the area and paints them for a playing position.
 * layout rebuilds the rows lazily after SetSong, SetStyle or a size change, storing each
 * syllable's x, width and time span and one text path per row. Every query calls layout first.
 * ShownRows places the visible rows for the layout, LitWidth measures how much of a row is sung
 * and BallRect places the ball. Paint draws the background, then the rows, then the ball.
 */
#include "karaoke/KaraokeRenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sonolux::karaoke {
namespace {

// Smoothstep: 0 and 1 at the ends with zero slope and 0.5 in the middle, so the page starts and
// stops scrolling gently.
double ease(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Each channel is blended separately with t clamped; alpha is not blended and the result is
    // opaque.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Time for the page to glide to the next row, and for the ball to drop onto
// a row's first syllable.
constexpr double kScrollMs = 350;
constexpr double kBallLeadMs = 600;

} // namespace

void KaraokeRenderer::SetSong(const KaraokeSong& song)
{
    song_ = song;
    // Only marks the layout stale; the rows are rebuilt on the next query.
    dirty_ = true;
}

void KaraokeRenderer::SetStyle(const KaraokeStyle& style)
{
    style_ = style;
    dirty_ = true;
}

void KaraokeRenderer::SetSize(QSize size)
{
    // An unchanged size keeps the cached rows.
    if (size != size_) {
        size_ = size;
        dirty_ = true;
    }
}

QFont KaraokeRenderer::font(double scale) const
{
    QFont f(style_.FontFamily);
    // Rounded and never below 1 pixel, so a tiny scale or a zero height still gives a font.
    f.setPixelSize(std::max(1, int(std::lround(style_.FontHeight * scale))));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

double KaraokeRenderer::lineHeight() const
{
    // Room above each row for the ball's bounce.
    const double spacing = KaraokeDisplayTypeAt(style_.DisplayType).Ball ? 2.0 : 1.2;
    // With a metrics height of 40, rows are 48 pixels apart without a ball and 80 with one.
    return QFontMetricsF(font()).height() * spacing;
}

const QVector<KaraokeRenderer::Row>& KaraokeRenderer::Rows() const
{
    layout();
    return rows_;
}

void KaraokeRenderer::layout() const
{
    if (!dirty_)
        return;
    dirty_ = false;
    rows_.clear();
    const QFont f = font();
    const QFontMetricsF fm(f);
    ascent_ = fm.ascent();
    const KaraokeLayout kind = KaraokeDisplayTypeAt(style_.DisplayType).Layout;
    // Rows may use 92% of the width, which leaves a 4% margin on each side once they are centred.
    const double maxWidth = std::max(1.0, size_.width() * 0.92);

    Row row;
    // Closes the row being built: an empty row is dropped, its width is measured to the end of its
    // last syllable, and every syllable's text is added to its path at its x on the common
    // baseline.
    const auto finish = [&] {
        if (row.Items.isEmpty())
            return;
        // Trailing spaces do not count towards centring.
        const Item& last = row.Items.last();
        QString lastText = song_.Lines[last.Line].Syllables[last.Index].Text;
        // A syllable made only of spaces keeps one of them, so "  " is measured as " ".
        while (lastText.size() > 1 && lastText.endsWith(QLatin1Char(' ')))
            lastText.chop(1);
        row.Width = last.X + fm.horizontalAdvance(lastText);
        for (const Item& it : row.Items)
            row.Path.addText(it.X, ascent_, f, song_.Lines[it.Line].Syllables[it.Index].Text);
        rows_.push_back(row);
        row = Row();
    };

    double x = 0;
    for (int l = 0; l < song_.Lines.size(); ++l) {
        const KaraokeLine& line = song_.Lines[l];
        // The ticker puts the whole song in one row, with two M widths between lines and four
        // before a paragraph.
        if (kind == KaraokeLayout::Ticker) {
            if (l > 0)
                x += fm.horizontalAdvance(QLatin1Char('M')) * (line.ParagraphStart ? 4 : 2);
        } else {
            // Every other layout starts each lyric line on a new row.
            finish();
            x = 0;
            row.ParagraphStart = line.ParagraphStart;
        }
        int wordStartInRow = -1; // where the current word began in this row
        for (int i = 0; i < line.Syllables.size(); ++i) {
            const KaraokeSyllable& s = line.Syllables[i];
            const double w = fm.horizontalAdvance(s.Text);
            // A wrap needs something already in the row, so a lone syllable wider than the area
            // still gets a row of its own.
            if (kind != KaraokeLayout::Ticker && !row.Items.isEmpty() && x + w > maxWidth) {
                // Wrap at the start of the current word when the row holds
                // something before it, else at this syllable.
                Row carry;
                // Above 0, the word began after the row's first item and moves down whole; at 0
                // the row is all one word, so only this syllable moves.
                if (wordStartInRow > 0) {
                    carry.Items = row.Items.mid(wordStartInRow);
                    row.Items.resize(wordStartInRow);
                }
                finish();
                // The carried word is shifted to start at x 0: a word that began at 300 now begins
                // at 0, and x continues from the end of its last syllable.
                const double shift = carry.Items.isEmpty() ? 0 : carry.Items.first().X;
                for (Item& it : carry.Items)
                    it.X -= shift;
                row.Items = carry.Items;
                x = row.Items.isEmpty() ? 0 : row.Items.last().X + row.Items.last().Width;
                wordStartInRow = row.Items.isEmpty() ? -1 : 0;
            }
            if (wordStartInRow < 0)
                wordStartInRow = int(row.Items.size());
            Item item;
            item.Line = l;
            item.Index = i;
            item.X = x;
            item.Width = w;
            item.Start = s.StartMs;
            item.End = song_.EndMs(l, i);
            // A word ends at a syllable with a trailing space or at the end of its line.
            item.WordEnd = s.Text.endsWith(QLatin1Char(' ')) || i + 1 == line.Syllables.size();
            row.Items.push_back(item);
            x += w;
            if (item.WordEnd)
                wordStartInRow = -1;
        }
    }
    finish();
}

int KaraokeRenderer::CurrentRow(double pos) const
{
    // The first row whose end is still ahead; once the last row has ended it stays current, and
    // with no rows the result is -1.
    layout();
    for (int r = 0; r < rows_.size(); ++r)
        if (double(rows_[r].End()) > pos)
            return r;
    return int(rows_.size()) - 1;
}

double KaraokeRenderer::LitWidth(const Row& row, double pos) const
{
    const KaraokeHighlight h = KaraokeDisplayTypeAt(style_.DisplayType).Highlight;
    if (h == KaraokeHighlight::Line)
        return pos >= double(row.Start()) ? row.Width + 1 : 0;
    double lit = 0;
    for (int k = 0; k < row.Items.size(); ++k) {
        const Item& it = row.Items[k];
        // The walk stops at the first syllable not yet started; every earlier one counts in full.
        if (pos < double(it.Start))
            break;
        if (h == KaraokeHighlight::Wipe && pos < double(it.End) && it.End > it.Start)
            return it.X + it.Width * (pos - double(it.Start)) / double(it.End - it.Start);
        lit = it.X + it.Width;
        if (h == KaraokeHighlight::Word) {
            // The whole word lights up with its first syllable.
            int e = k;
            // Jumps to the syllable that ends the word and makes the loop continue after it.
            while (e + 1 < row.Items.size() && !row.Items[e].WordEnd)
                ++e;
            lit = row.Items[e].X + row.Items[e].Width;
            k = e;
        }
    }
    return lit;
}

void KaraokeRenderer::paintRow(QPainter& p, const Row& row, QPointF topLeft, double pos) const
{
    const KaraokeDisplayType& type = KaraokeDisplayTypeAt(style_.DisplayType);
    const double h = style_.FontHeight;
    // A 42-pixel font gives an outline of 3 pixels, or 6 when thick, and never less than 1.5.
    const double outline = std::max(1.5, h / (type.ThickOutline ? 7.0 : 14.0));
    // Whole pixels, so the two colours meet without a seam of partly covered pixels.
    const double lit = std::round(LitWidth(row, pos) + topLeft.x()) - topLeft.x();
    // The row with room for strokes and for glyphs reaching above and below it; it is cut at lit
    // into the unsung and the sung part.
    const QRectF all(-outline * 2, -h, row.Width + outline * 4 + h, h * 3);

    p.save();
    p.translate(topLeft);
    if (type.Shadow)
        p.fillPath(row.Path.translated(h / 14, h / 14), mix(style_.UnsungOutline, Qt::black, 0.4));

    // The outline is stroked at double width and the fill drawn over it, so only the outer half of
    // the stroke shows.
    const auto draw = [&](const QColor& fill, const QColor& line, const QRectF& clip) {
        if (clip.width() <= 0)
            return;
        p.save();
        p.setClipRect(clip);
        p.strokePath(row.Path, QPen(line, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(row.Path, fill);
        p.restore();
    };
    // Unsung to the right of lit, sung to the left; a lit edge at or before the box's left side
    // empties the sung clip, which is then skipped.
    draw(style_.UnsungFill, style_.UnsungOutline,
         QRectF(lit, all.top(), all.right() - lit, all.height()));
    draw(style_.SungFill, style_.SungOutline,
         QRectF(all.left(), all.top(), lit - all.left(), all.height()));

    // The syllable being sung, for the highlights that single it out.
    const Item* current = nullptr;
    for (const Item& it : row.Items)
        if (pos >= double(it.Start) && pos < double(it.End))
            current = &it;
    if (current && type.Highlight == KaraokeHighlight::Fade) {
        const double t = (pos - double(current->Start)) /
                         double(std::max<qint64>(1, current->End - current->Start));
        QPainterPath one;
        one.addText(current->X, ascent_, font(),
                    song_.Lines[current->Line].Syllables[current->Index].Text);
        p.strokePath(one, QPen(mix(style_.UnsungOutline, style_.SungOutline, t), outline * 2,
                               Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(one, mix(style_.UnsungFill, style_.SungFill, t));
    }
    if (current && type.Highlight == KaraokeHighlight::Zoom) {
        const double t = (pos - double(current->Start)) /
                         double(std::max<qint64>(1, current->End - current->Start));
        // The syllable grows to 1.25 times its size halfway through its span and is back to full
        // size at both ends.
        const double scale = 1 + 0.25 * std::sin(M_PI * std::clamp(t, 0.0, 1.0));
        QPainterPath one;
        // Built at the origin so the centre of its bounding box can be the pivot; the transform
        // then moves that centre to where the syllable sits, so it grows in place.
        one.addText(0, 0, font(), song_.Lines[current->Line].Syllables[current->Index].Text);
        const QRectF b = one.boundingRect();
        QTransform m;
        m.translate(current->X + b.center().x(), ascent_ + b.center().y());
        m.scale(scale, scale);
        m.translate(-b.center().x(), -b.center().y());
        const QPainterPath big = m.map(one);
        p.strokePath(
            big, QPen(style_.SungOutline, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(big, style_.SungFill);
    }
    if (type.Highlight == KaraokeHighlight::Underline) {
        // The bar sweeps like a wipe while the text changes colour whole.
        double bar = 0;
        for (const Item& it : row.Items) {
            if (pos < double(it.Start))
                break;
            // The same sweep as the wipe: the bar reaches the moving edge of the current syllable,
            // or the end of the last one started.
            bar = pos < double(it.End) && it.End > it.Start
                      ? it.X + it.Width * (pos - double(it.Start)) / double(it.End - it.Start)
                      : it.X + it.Width;
        }
        // Drawn just below the baseline and at least 2 pixels tall; nothing is drawn before the
        // first syllable starts.
        const QRectF rect(0, ascent_ + h * 0.18, bar, std::max(2.0, h / 10));
        p.setPen(QPen(style_.SungOutline, std::max(1.0, outline / 2)));
        p.setBrush(style_.SungFill);
        if (bar > 0)
            p.drawRect(rect);
    }
    p.restore();
}

double KaraokeRenderer::RowTextHeight() const
{
    layout();
    const KaraokeDisplayType& type = KaraokeDisplayTypeAt(style_.DisplayType);
    // Uses paintRow's outline width so that the stroke is included in the height.
    const double outline = std::max(1.5, style_.FontHeight / (type.ThickOutline ? 7.0 : 14.0));
    return QFontMetricsF(font()).height() + outline;
}

QRectF KaraokeRenderer::BallRect(double pos) const
{
    layout();
    if (!KaraokeDisplayTypeAt(style_.DisplayType).Ball || rows_.isEmpty())
        return {};
    const int r = CurrentRow(pos);
    const QVector<Placement> shown = ShownRows(pos);
    const auto here =
        std::find_if(shown.begin(), shown.end(), [r](const Placement& s) { return s.Row == r; });
    // No ball when the current row is not among those shown.
    if (here == shown.end() || rows_[r].Items.isEmpty())
        return {};
    const Row& row = rows_[r];
    const QPointF topLeft = here->TopLeft;
    const double h = style_.FontHeight;
    const double radius = std::max(3.0, h / 5);
    // Places the ball's bottom just above the tops of the capitals, so it seems to land on the
    // text.
    const double ground =
        topLeft.y() + (ascent_ - QFontMetricsF(font()).capHeight()) - radius - h * 0.08;
    // The ball stays below the text of any row drawn above this one (and
    // inside the area): its arcs between syllables and its drop onto a row
    // are flattened to the room there is.
    double ceiling = 0;
    // The lowest text bottom of the rows drawn above limits the bounce; when there are none, the
    // top of the area does.
    for (const Placement& s : shown)
        if (s.TopLeft.y() < topLeft.y())
            ceiling = std::max(ceiling, s.TopLeft.y() + RowTextHeight());
    const double room = std::max(0.0, ground - radius - ceiling - h * 0.05);
    const auto centre = [&](int k) {
        return topLeft.x() + row.Items[k].X + row.Items[k].Width / 2;
    };

    double x = centre(0);
    double lift = 0; // height above the ground
    const double first = double(row.Items.first().Start);
    if (pos < first) {
        // Drops in from above the row's start.
        const double t = std::clamp((pos - (first - kBallLeadMs)) / kBallLeadMs, 0.0, 1.0);
        x = topLeft.x() + (row.Items.first().X - h) + (h + row.Items.first().Width / 2) * t;
        lift = std::min(h * 1.2, room) * (1 - t * t);
    } else {
        int k = 0;
        // k becomes the last syllable that has started.
        while (k + 1 < row.Items.size() && pos >= double(row.Items[k + 1].Start))
            ++k;
        if (k + 1 < row.Items.size()) {
            const double a = double(row.Items[k].Start);
            const double b = double(row.Items[k + 1].Start);
            const double t = b > a ? std::clamp((pos - a) / (b - a), 0.0, 1.0) : 1.0;
            x = centre(k) + (centre(k + 1) - centre(k)) * t;
            // The arc rises by a font height per 600 ms between the two starts, kept between 0.35
            // and 0.9 font heights: with h = 40, a 300 ms gap peaks at 20.
            const double peak = std::min(h * 0.9, std::max(h * 0.35, (b - a) / 600.0 * h));
            // 4t(1 - t) rises from 0 to 1 at the midpoint and falls back, so the ball leaves and
            // lands on syllable centres.
            lift = std::min(peak, room) * 4 * t * (1 - t);
        } else {
            // After the row's last start, the ball rests on its last syllable.
            x = centre(k);
        }
    }
    return QRectF(x - radius, ground - lift - radius, 2 * radius, 2 * radius);
}

void KaraokeRenderer::paintBall(QPainter& p, const QRectF& ball) const
{
    if (ball.isEmpty())
        return;
    const double radius = ball.width() / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(style_.SungOutline, std::max(1.0, radius / 4)));
    // The bright spot is up and to the left of the centre.
    QRadialGradient shine(ball.center() - QPointF(radius / 3, radius / 3), radius * 1.3);
    shine.setColorAt(0, mix(style_.SungFill, Qt::white, 0.6));
    shine.setColorAt(1, style_.SungFill);
    p.setBrush(shine);
    p.drawEllipse(ball.center(), radius, radius);
    p.restore();
}

QVector<KaraokeRenderer::Placement> KaraokeRenderer::ShownRows(double pos) const
{
    layout();
    QVector<Placement> shown;
    if (rows_.isEmpty())
        return shown;
    const KaraokeDisplayType& type = KaraokeDisplayTypeAt(style_.DisplayType);
    const double lh = lineHeight();
    const double W = size_.width();
    const double H = size_.height();
    const int r = CurrentRow(pos);
    const auto left = [&](const Row& row) { return (W - row.Width) / 2; };

    switch (type.Layout) {
    case KaraokeLayout::TwoLines:
    case KaraokeLayout::Bottom: {
        // TwoLines centres the pair; Bottom sets it 2.25 row heights above the bottom. Even rows
        // take the upper slot and odd rows the lower, so each new row replaces the one just sung
        // while the other stays put.
        const double top = type.Layout == KaraokeLayout::Bottom ? H - 2.25 * lh : (H - 2 * lh) / 2;
        for (int k : {r, r + 1})
            if (k < rows_.size())
                shown.push_back({k, QPointF(left(rows_[k]), top + (k % 2) * lh)});
        break;
    }
    case KaraokeLayout::OneLine:
        // rows_ is not empty here, so r names a real row.
        shown.push_back({r, QPointF(left(rows_[r]), (H - lh) / 2)});
        break;
    case KaraokeLayout::ThreeLines:
        for (int k : {r - 1, r, r + 1})
            if (k >= 0 && k < rows_.size())
                shown.push_back({k, QPointF(left(rows_[k]), (H - lh) / 2 + (k - r) * lh)});
        break;
    case KaraokeLayout::Page: {
        // Each row's offset on the page, with an extra 0.6 row height before a paragraph.
        QVector<double> y(rows_.size());
        double at = 0;
        for (int k = 0; k < rows_.size(); ++k) {
            if (k > 0 && rows_[k].ParagraphStart)
                at += lh * 0.6;
            y[k] = at;
            at += lh;
        }
        double scroll = y[r];
        if (r > 0) {
            // The glide starts when the previous row ends and lasts kScrollMs; since is never
            // negative, because CurrentRow picks the first row that has not ended.
            const double since = pos - double(rows_[r - 1].End());
            scroll = y[r - 1] + (y[r] - y[r - 1]) * ease(since / kScrollMs);
        }
        // The current row is held a third of the way down; only rows at least partly inside the
        // area are kept.
        const double anchor = H / 3 - lh / 2;
        for (int k = 0; k < rows_.size(); ++k) {
            const double top = anchor + y[k] - scroll;
            if (top > -lh && top < H)
                shown.push_back({k, QPointF(left(rows_[k]), top)});
        }
        break;
    }
    case KaraokeLayout::Ticker: {
        const Row& band = rows_.first();
        double lit = 0;
        for (const Item& it : band.Items) {
            if (pos < double(it.Start))
                break;
            lit = pos < double(it.End) && it.End > it.Start
                      ? it.X + it.Width * (pos - double(it.Start)) / double(it.End - it.Start)
                      : it.X + it.Width;
        }
        // The single band moves left so that its lit edge stays at the horizontal centre.
        shown.push_back({0, QPointF(W / 2 - lit, (H - lh) / 2)});
        break;
    }
    }

    return shown;
}

void KaraokeRenderer::Paint(QPainter& p, double pos, const QImage* background) const
{
    layout();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size_));
    // The background is drawn at its own size from the corner, not scaled; without one the area is
    // black.
    if (background && !background->isNull())
        p.drawImage(QPointF(0, 0), *background);
    else
        p.fillRect(area, Qt::black);
    for (const Placement& s : ShownRows(pos))
        paintRow(p, rows_[s.Row], s.TopLeft, pos);
    // The ball is drawn last, over the text.
    paintBall(p, BallRect(pos));
    p.restore();
}

} // namespace sonolux::karaoke
