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
#include <chrono>
#include <utility>

namespace sonolux {
namespace {

// While the meter is paused or stopped the view only looks now and then
// whether someone else (a recording, the engine) resumed it.
constexpr int kIdlePollMs = 250;
// Frame intervals outside this range are taken for a screen reporting
// nonsense rather than a real refresh rate.
constexpr qint64 kShortestFrameNs = 4000000, kLongestFrameNs = 100000000;
// How long the bars hold still before the backing store catches up with
// what went to the screen directly: longer than the gap between two spectra
// of music, so that playing costs no repaint through it.
constexpr int kSettleMs = 200;
// A block of sound is waited for this long after it was due before the
// frames go back to every refresh: the sound card's thread may run late.
constexpr qint64 kBlockSlackNs = 1000000;
// Longer gaps between blocks than this are not waited for.
constexpr qint64 kLongestBlockWaitNs = 250000000;

qint64 NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &VuMeterView::frame);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        if (std::exchange(storeBehind_, false))
            update();
    });
}

void VuMeterView::drawBarGradient(int colour)
{
    bar_.fill(Qt::black);
    {
        QPainter painter(&bar_);
        GradientFill(painter, bar_.rect(), VuBarGradient(colour, ScreenColours() > 256));
    }
    rebuildCanvas();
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
    rebuildCanvas();
}

const QImage& VuMeterView::barSource() const
{
    return shownSettings_.barDc == kVuPerso ? persoScaled_ : bar_;
}

void VuMeterView::rebuildCanvas()
{
    canvas_.setLook(shownSettings_, background_, barSource());
    canvas_.show(shownLeft_, shownRight_);
    update();
}

void VuMeterView::showBars(const std::vector<int>& left, const std::vector<int>& right)
{
    const QRegion changed = canvas_.show(left, right);
    shownLeft_ = left;
    shownRight_ = right;
    shownLeft_.resize(std::size_t(std::max<qint16>(shownSettings_.bands, 0)), 0);
    shownRight_.resize(shownLeft_.size(), 0);
    if (changed.isEmpty())
        return;
    if (writer_ && writer_->put(canvas_.image(), changed)) {
        for (const QRect& r : changed)
            repaintedPixels_ += qint64(r.width()) * r.height();
        storeBehind_ = true;
        settle_.start();
        return;
    }
    writer_.reset();
    repaint(changed);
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
    rebuildCanvas();
}

bool VuMeterView::animating() const
{
    return pace_ == Pace::Frames && timer_.isActive();
}

int VuMeterView::frameInterval() const
{
    return int((framePeriodNs_ + 500000) / 1000000);
}

int VuMeterView::takeRepaintedPixels()
{
    const auto pixels = int(std::min<qint64>(repaintedPixels_, INT_MAX));
    repaintedPixels_ = 0;
    return pixels;
}

void VuMeterView::refreshTimer()
{
    const bool seen = isVisible() && !(window()->windowState() & Qt::WindowMinimized);
    const Pace pace = !seen                                          ? Pace::Off
                      : tools_.vu_metre_statut() == VuMeter::Running ? Pace::Frames
                                                                     : Pace::Polling;
    if (pace == pace_ && (timer_.isActive() || pace == Pace::Off))
        return;
    pace_ = pace;
    switch (pace) {
    case Pace::Off:
        timer_.stop();
        break;
    case Pace::Polling:
        timer_.start(kIdlePollMs);
        break;
    case Pace::Frames:
        nextFrameNs_ = NowNs();
        scheduleNextFrame();
        break;
    }
}

void VuMeterView::scheduleNextFrame()
{
    // Each frame is due one refresh interval after the last one was due,
    // not after it ran: the timer counts whole milliseconds, and a 17 ms
    // interval instead of 16.7 would show 59 frames a second, not 60. A frame
    // more than an interval late is not made up for.
    const qint64 now = NowNs();
    nextFrameNs_ += framePeriodNs_;
    if (nextFrameNs_ <= now)
        nextFrameNs_ = now + framePeriodNs_ - (now - nextFrameNs_) % framePeriodNs_;
    // The first refresh after the next block of sound is due: the ones
    // before it would wake the program to find the bars unchanged. A block
    // that is late leaves the frames at every refresh until it comes.
    const qint64 soundDue = tools_.vuMeter().nextSoundDueNs() + kBlockSlackNs;
    if (soundDue > nextFrameNs_ && soundDue - now < kLongestBlockWaitNs)
        nextFrameNs_ +=
            (soundDue - nextFrameNs_ + framePeriodNs_ - 1) / framePeriodNs_ * framePeriodNs_;
    timer_.start(int(std::max<qint64>(1, (nextFrameNs_ - now + 500000) / 1000000)));
}

void VuMeterView::frame()
{
    if (pace_ == Pace::Frames)
        scheduleNextFrame();
    else if (pace_ == Pace::Polling)
        timer_.start(kIdlePollMs);
    refreshTimer(); // the meter may have been paused or resumed elsewhere
    const qint16 state = tools_.vu_metre_statut();
    VuMeter& meter = tools_.vuMeter();
    if (state == VuMeter::Stopped) {
        showBars({}, {});
        return;
    }
    if (!SameLook(meter.settings(), shownSettings_))
        takeSettings(meter.settings());
    if (state != VuMeter::Running)
        return;
    ++frames_;
    if (shownSettings_.style == 1) {
        const VuMeter::StereoBars bars = meter.stereoBars();
        showBars(bars.left, bars.right);
    } else {
        showBars(meter.bars(), {});
    }
}

void VuMeterView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& r : event->region())
        repaintedPixels_ += qint64(r.width()) * r.height();
    const QRect dirty = event->rect();
    const bool stopped = tools_.vu_metre_statut() == VuMeter::Stopped;
    painter.drawImage(dirty, stopped ? background_ : canvas_.image(), dirty);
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
    writer_ = VuMeterScreenWriter::create(this);
    if (QScreen* s = screen(); s && s->refreshRate() > 1)
        framePeriodNs_ =
            std::clamp(qint64(1e9 / s->refreshRate()), kShortestFrameNs, kLongestFrameNs);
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
