#include "playback/widgets/VuMeterView.h"

#include "media/soundtools/SoundTools.h"
#include "platform/PathHelpers.h"
#include "playback/widgets/VuGradients.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sonolux {
namespace {

// While the meter is paused or stopped the view only looks now and then
// whether someone else (a recording, the engine) resumed it.
constexpr int kIdlePollMs = 250;
// The meter's frames per second at most.
constexpr double kMaxFps = 30.0;

// The program's own picture for the Image kind: the colours of the
// spectrum from left to right, bright at the top, dark at the bottom.
QImage DefaultPersoPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int value = 255 - 200 * y / std::max(1, size.height() - 1);
        for (int x = 0; x < size.width(); ++x) {
            const int hue = 300 * x / std::max(1, size.width() - 1);
            line[x] = QColor::fromHsv(300 - hue, 230, value).rgb();
        }
    }
    return image;
}

bool SameLook(const VuSettings& a, const VuSettings& b)
{
    return a.width == b.width && a.height == b.height && a.bands == b.bands &&
           a.bandWidth == b.bandWidth && a.style == b.style && a.effect == b.effect &&
           a.barDc == b.barDc && a.backgroundDc == b.backgroundDc;
}

} // namespace

VuMeterView::VuMeterView(SoundTools& tools, QWidget* parent) : QWidget(parent), tools_(tools)
{
    setObjectName(QStringLiteral("PicSpectrum"));
    setAccessibleName(QStringLiteral("Vu-meter"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    background_ = QImage(size(), QImage::Format_RGB32);
    background_.fill(Qt::black);
    {
        QPainter painter(&background_);
        GradientFill(painter, background_.rect(), VuBackgroundGradient());
    }
    bar_ = QImage(size(), QImage::Format_RGB32);
    drawBarGradient(VuPreferences().colour);
    setPersoPicture(QString());
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &VuMeterView::frame);
}

void VuMeterView::drawBarGradient(int colour)
{
    bar_.fill(Qt::black);
    {
        QPainter painter(&bar_);
        GradientFill(painter, bar_.rect(), VuBarGradient(colour, ScreenColours() > 256));
    }
    prepareHalves();
}

void VuMeterView::setPersoPicture(const QString& path)
{
    QImage picture;
    if (!path.isEmpty() && FileExists(path))
        picture.load(path);
    if (picture.isNull())
        picture = DefaultPersoPicture(size());
    perso_ = picture;
    persoScaled_ = picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    prepareHalves();
    update();
}

const QImage& VuMeterView::barSource() const
{
    return shownSettings_.barDc == kVuPerso ? persoScaled_ : bar_;
}

void VuMeterView::prepareHalves()
{
    const QImage& source = barSource();
    upperHalf_ = source.scaled(width(), std::max(1, height() / 2), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    lowerHalf_ = upperHalf_.mirrored(false, true);
}

void VuMeterView::StartVuMeter()
{
    const VuPreferences p = VuPreferences::read();
    drawBarGradient(p.colour);
    setPersoPicture(p.picture);
    tools_.start_vu_metre(BuildVuRecord(p, size()));
    takeSettings(tools_.vuMeter().settings());
    refreshTimer();
}

void VuMeterView::ApplyVuSettings(const VuPreferences& chosen)
{
    chosen.write();
    drawBarGradient(chosen.colour);
    switch (tools_.vu_metre_statut()) {
    case VuMeter::Paused:
        tools_.vu_metre_resume();
        break;
    case VuMeter::Stopped:
        StartVuMeter();
        return;
    default:
        break;
    }
    tools_.vu_metre_change(BuildVuRecord(chosen, size()));
    takeSettings(tools_.vuMeter().settings());
    refreshTimer();
}

void VuMeterView::takeSettings(const VuSettings& settings)
{
    shownSettings_ = settings;
    shownLeft_.assign(std::size_t(std::max<qint16>(settings.bands, 0)), 0);
    shownRight_.assign(shownLeft_.size(), 0);
    prepareHalves();
    update();
}

QRect VuMeterView::bandRect(int band) const
{
    const int step = shownSettings_.bandWidth;
    // A gap between bands once they are wide enough to spare a pixel.
    const int drawn = step >= 3 ? step - 1 : step;
    return QRect(band * step, 0, drawn, height());
}

bool VuMeterView::animating() const
{
    return timer_.isActive() && timer_.interval() == frameMs_;
}

int VuMeterView::takeRepaintedPixels()
{
    const auto pixels = int(std::min<qint64>(repaintedPixels_, INT_MAX));
    repaintedPixels_ = 0;
    return pixels;
}

void VuMeterView::refreshTimer()
{
    QWidget* top = window();
    const bool seen = isVisible() && !(top->windowState() & Qt::WindowMinimized);
    if (!seen) {
        timer_.stop();
        return;
    }
    const int interval = tools_.vu_metre_statut() == VuMeter::Running ? frameMs_ : kIdlePollMs;
    if (!timer_.isActive() || timer_.interval() != interval)
        timer_.start(interval);
}

void VuMeterView::frame()
{
    refreshTimer(); // the meter may have been paused or resumed elsewhere
    const qint16 state = tools_.vu_metre_statut();
    VuMeter& meter = tools_.vuMeter();
    if (state == VuMeter::Stopped) {
        if (std::any_of(shownLeft_.begin(), shownLeft_.end(), [](int h) { return h != 0; }) ||
            std::any_of(shownRight_.begin(), shownRight_.end(), [](int h) { return h != 0; })) {
            std::fill(shownLeft_.begin(), shownLeft_.end(), 0);
            std::fill(shownRight_.begin(), shownRight_.end(), 0);
            update();
        }
        return;
    }
    if (!SameLook(meter.settings(), shownSettings_))
        takeSettings(meter.settings());
    if (state != VuMeter::Running)
        return;
    ++frames_;

    const bool truncated = shownSettings_.effect != 0;
    const int h = height();
    auto changed = [&](int band, int top, int bottom) {
        if (bottom > top) {
            const QRect column = bandRect(band);
            update(QRect(column.x(), top, column.width(), bottom - top));
        }
    };
    if (shownSettings_.style == 1) {
        const VuMeter::StereoBars bars = meter.stereoBars();
        const int half = h / 2, lowerTop = h - half;
        for (std::size_t b = 0; b < shownLeft_.size() && b < bars.left.size(); ++b) {
            const int oldUp = shownLeft_[b], newUp = bars.left[b];
            if (oldUp != newUp)
                changed(int(b), half - std::max(oldUp, newUp),
                        truncated ? half - std::min(oldUp, newUp) : half);
            const int oldDown = shownRight_[b], newDown = bars.right[b];
            if (oldDown != newDown)
                changed(int(b), truncated ? lowerTop + std::min(oldDown, newDown) : lowerTop,
                        lowerTop + std::max(oldDown, newDown));
        }
        shownLeft_ = bars.left;
        shownRight_ = bars.right;
    } else {
        const std::vector<int> bars = meter.bars();
        for (std::size_t b = 0; b < shownLeft_.size() && b < bars.size(); ++b) {
            const int old = shownLeft_[b], now = bars[b];
            if (old != now)
                changed(int(b), h - std::max(old, now), truncated ? h - std::min(old, now) : h);
        }
        shownLeft_ = bars;
    }
    shownLeft_.resize(std::size_t(std::max<qint16>(shownSettings_.bands, 0)), 0);
    shownRight_.resize(shownLeft_.size(), 0);
}

void VuMeterView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& r : event->region())
        repaintedPixels_ += qint64(r.width()) * r.height();
    const QRect dirty = event->rect();
    painter.drawImage(dirty, background_, dirty);
    if (tools_.vu_metre_statut() == VuMeter::Stopped)
        return;

    const bool truncated = shownSettings_.effect != 0;
    const int h = height();
    const QImage& source = barSource();
    for (std::size_t b = 0; b < shownLeft_.size(); ++b) {
        const QRect column = bandRect(int(b));
        if (column.x() >= width())
            break;
        if (!column.intersects(dirty))
            continue;
        const int x = column.x(), w = column.width();
        if (shownSettings_.style == 1) {
            const int half = h / 2, lowerTop = h - half;
            const int up = shownLeft_[b], down = b < shownRight_.size() ? shownRight_[b] : 0;
            const QRect upper(x, half - up, w, up), lower(x, lowerTop, w, down);
            if (truncated) {
                painter.drawImage(upper, upperHalf_, upper);
                painter.drawImage(lower, lowerHalf_, QRect(x, 0, w, down));
            } else {
                painter.drawImage(upper, upperHalf_, QRect(x, 0, w, half));
                painter.drawImage(lower, lowerHalf_, QRect(x, 0, w, half));
            }
        } else {
            const int level = shownLeft_[b];
            const QRect bar(x, h - level, w, level);
            painter.drawImage(bar, source, truncated ? bar : QRect(x, 0, w, h));
        }
    }
}

void VuMeterView::leftClick()
{
    switch (tools_.vu_metre_statut()) {
    case VuMeter::Paused:
        tools_.vu_metre_resume();
        break;
    case VuMeter::Running:
        tools_.vu_metre_pause();
        break;
    default:
        StartVuMeter();
        break;
    }
    pausedByMinimise_ = false;
    refreshTimer();
    update();
}

void VuMeterView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressAt_ = event->globalPosition().toPoint();
        dragOffset_ = pressAt_ - window()->frameGeometry().topLeft();
        dragging_ = false;
    } else if (event->button() == Qt::RightButton) {
        if (tools_.vu_metre_statut() == VuMeter::Stopped)
            StartVuMeter();
        emit setupRequested();
    }
}

void VuMeterView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->globalPosition().toPoint();
    if (!dragging_ && (at - pressAt_).manhattanLength() >= QApplication::startDragDistance())
        dragging_ = true;
    if (dragging_)
        window()->move(at - dragOffset_);
}

void VuMeterView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !dragging_ &&
        rect().contains(event->position().toPoint()))
        leftClick();
    dragging_ = false;
}

void VuMeterView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // In step with the display, but not above kMaxFps: the output hands over
    // a new block about every 23 ms, so faster frames mostly show nothing
    // new, and each frame's wake-up costs more than its drawing.
    if (QScreen* s = screen(); s && s->refreshRate() > 1) {
        const double refreshMs = 1000.0 / s->refreshRate();
        const int refreshes = std::max(1, int(std::ceil(1000.0 / kMaxFps / refreshMs - 0.01)));
        frameMs_ = std::clamp(int(refreshes * refreshMs + 0.5), 4, 100);
    }
    if (watchedWindow_ != window()) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    refreshTimer();
}

void VuMeterView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    refreshTimer();
}

bool VuMeterView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange) {
        if (watchedWindow_->windowState() & Qt::WindowMinimized) {
            if (tools_.vu_metre_statut() == VuMeter::Running) {
                tools_.vu_metre_pause();
                pausedByMinimise_ = true;
            }
        } else if (pausedByMinimise_) {
            pausedByMinimise_ = false;
            if (tools_.vu_metre_statut() == VuMeter::Paused)
                tools_.vu_metre_resume();
        }
        refreshTimer();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sonolux
