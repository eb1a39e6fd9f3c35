#include "video/widgets/FrmVideo.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSlider>
#include <QStringList>

namespace sonolux {

FrmVideo::FrmVideo(VideoHost& host, QWidget* parent) : QWidget(parent, Qt::Window), host_(host)
{
    setObjectName(QStringLiteral("FrmVideo"));
    setWindowTitle(QStringLiteral("Video"));
    ecran_ = new QWidget(this);
    ecran_->setObjectName(QStringLiteral("Ecran"));
    ecran_->setAttribute(Qt::WA_NativeWindow);
    ecran_->setAttribute(Qt::WA_OpaquePaintEvent);
    ecran_->setAutoFillBackground(true);
    QPalette black = ecran_->palette();
    black.setColor(QPalette::Window, Qt::black);
    ecran_->setPalette(black);

    bar_ = new QWidget(this);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(4, 2, 4, 2);
    slider_ = new QSlider(Qt::Horizontal, bar_);
    slider_->setObjectName(QStringLiteral("Slider1"));
    slider_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(slider_);

    slideTimer_.setInterval(5000);
    connect(&slideTimer_, &QTimer::timeout, this,
            [this] { host_.command(TransportCommand::Next); });
    connect(slider_, &QSlider::sliderPressed, this, [this] { host_.sliderPressed(); });
    connect(slider_, &QSlider::sliderMoved, this, [this](int value) {
        host_.sliderMoved(value, QGuiApplication::mouseButtons() & Qt::LeftButton);
    });
    connect(slider_, &QSlider::sliderReleased, this,
            [this] { host_.sliderReleased(slider_->value()); });
}

bool FrmVideo::PlaceVideo()
{
    const QString answer = host_.queryDevice(QStringLiteral("where"), QStringLiteral("source"));
    if (answer.isEmpty())
        return false;
    const QStringList n = answer.simplified().split(QLatin1Char(' '));
    int w = 0;
    int h = 0;
    if (n.size() >= 4) {
        w = n[2].toInt() - n[0].toInt();
        h = n[3].toInt() - n[1].toInt();
    }
    if (w <= 0 || h <= 0) {
        w = 33;
        h = 33;
    }
    source_ = QSize(w, h);
    // The surface must exist as a window before its id is handed out.
    ecran_->winId();
    host_.sendDevice(QStringLiteral("window"),
                     QStringLiteral("handle %1").arg(static_cast<quint64>(ecran_->winId())));
    host_.sendDevice(QStringLiteral("put"), QStringLiteral("destination"));

    const PositionRange p = host_.position();
    const QSignalBlocker quiet(slider_);
    slider_->setRange(static_cast<int>(p.minimum), static_cast<int>(p.maximum));
    slider_->setPageStep(static_cast<int>(p.largeChange));
    slider_->setValue(static_cast<int>(p.value));

    resize(w, h + bar_->sizeHint().height());
    if (!isVisible()) {
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect area = s->availableGeometry();
            move(area.center() - rect().center());
        }
        show();
    }
    layoutScreen();
    return true;
}

void FrmVideo::unloadVideo()
{
    slideTimer_.stop();
    hide();
}

void FrmVideo::setSlideshow(bool on)
{
    if (on)
        slideTimer_.start();
    else
        slideTimer_.stop();
}

void FrmVideo::setVideoSliderValue(qint64 value)
{
    const QSignalBlocker quiet(slider_);
    slider_->setValue(static_cast<int>(value));
}

void FrmVideo::layoutScreen()
{
    const int barHeight = bar_->sizeHint().height();
    ecran_->setGeometry(0, 0, width(), std::max(1, height() - barHeight));
    bar_->setGeometry(0, height() - barHeight, width(), barHeight);
}

void FrmVideo::resizeEvent(QResizeEvent*)
{
    layoutScreen();
    if (isVisible())
        host_.sendDevice(QStringLiteral("put"), QStringLiteral("destination"));
}

void FrmVideo::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F1:
        host_.command(TransportCommand::PauseResume);
        return;
    case Qt::Key_F2:
        host_.command(TransportCommand::Play);
        return;
    case Qt::Key_F3:
        slideTimer_.stop();
        host_.command(TransportCommand::Previous);
        return;
    case Qt::Key_F4:
        slideTimer_.stop();
        host_.command(TransportCommand::Next);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FrmVideo::closeEvent(QCloseEvent* event)
{
    slideTimer_.stop();
    host_.closeAll();
    event->accept();
}

} // namespace sonolux
