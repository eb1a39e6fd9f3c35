#include "ui/widgets/CommandBand.h"

#include "ui/Decoration.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace sonolux {
namespace {

// The VU box's own face while no meter sits in it: the panel's dark glass.
class VuBox : public QWidget
{
public:
    explicit VuBox(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("picVuMetre"));
        setAccessibleName(QStringLiteral("VU"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient back(0, 0, 0, height());
        back.setColorAt(0, QColor(0x2b, 0x33, 0x3f));
        back.setColorAt(1, QColor(0x12, 0x17, 0x1e));
        painter.setPen(QPen(QColor(0x05, 0x09, 0x0d), 1));
        painter.setBrush(back);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

} // namespace

CommandBand::CommandBand(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FCommand"));
    setAccessibleName(QStringLiteral("FCommand"));
    setMouseTracking(true);
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("FCommand1"));
    panel_->setMouseTracking(true);
    panel_->installEventFilter(this);

    vuBox_ = new VuBox(panel_);
    vuBox_->installEventFilter(this);
    vuLayout_ = new QVBoxLayout(vuBox_);
    vuLayout_->setContentsMargins(4, 4, 4, 3);
    vuLayout_->setSpacing(2);
    vuLayout_->addStretch(1);
    vuPictures_ = new QWidget(vuBox_);
    vuPictures_->setObjectName(QStringLiteral("vuPictures"));
    auto* row = new QHBoxLayout(vuPictures_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addStretch(1);
    vuPictures_->hide();
    vuLayout_->addWidget(vuPictures_);
}

void CommandBand::setDisplay(QWidget* display)
{
    display_ = display;
    display->setParent(panel_);
    display->show();
    placePanel(panel_->geometry());
}

void CommandBand::setVuMeterPane(QWidget* pane)
{
    if (vuPane_ == pane)
        return;
    if (vuPane_)
        vuLayout_->removeWidget(vuPane_);
    else
        delete vuLayout_->takeAt(0); // the stretch that held the place
    vuPane_ = pane;
    pane->setParent(vuBox_);
    vuLayout_->insertWidget(0, pane, 1);
    pane->show();
}

void CommandBand::addVuBoxPicture(QWidget* picture)
{
    auto* row = static_cast<QHBoxLayout*>(vuPictures_->layout());
    picture->setParent(vuPictures_);
    row->addWidget(picture);
    vuPictures_->show();
}

QSize CommandBand::panelSize() const
{
    const QSize display =
        display_ ? display_->sizeHint().expandedTo(display_->minimumSize()) : QSize(293, kVuHeight);
    const int height = std::max(display.height(), kVuHeight);
    return QSize(display.width() + kVuGap + kVuWidth, height);
}

void CommandBand::placePanel(const QRect& panel)
{
    const QSize size = panelSize();
    panel_->setGeometry(QRect(panel.topLeft(), size));
    if (display_)
        display_->setGeometry(0, 0, size.width() - kVuGap - kVuWidth, size.height());
    vuBox_->setGeometry(size.width() - kVuWidth, 0, kVuWidth, size.height());
}

void CommandBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!TileWallpaper(painter, rect()))
        painter.fillRect(rect(), palette().color(QPalette::Window));
}

void CommandBand::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void CommandBand::mouseMoveEvent(QMouseEvent*)
{
    emit hovered();
}

bool CommandBand::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's own surface (around the display and the VU box) is part
    // of the band for the double click and the hint line.
    if (watched == panel_) {
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit doubleClicked();
        else if (event->type() == QEvent::MouseMove)
            emit hovered();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sonolux
