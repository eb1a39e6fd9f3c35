#include "ui/widgets/CommandBand.h"

#include "resources/SkinArt.h"
#include "ui/Decoration.h"

#include <QMouseEvent>
#include <QPainter>

namespace sonolux {
namespace {

// The VU box: its picture, the meter in its upper part and the window keys
// along its bottom, each at the place the picture is drawn for.
class VuBox : public QWidget
{
public:
    // Where the meter sits; the keys' row lies below it.
    static constexpr QRect kMeter{4, 4, 66, 38};

    explicit VuBox(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("picVuMetre"));
        setAccessibleName(QStringLiteral("VU"));
        setFixedSize(SkinArt::pictureSize(SkinArt::VuBox));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, SkinArt::picture(SkinArt::VuBox, devicePixelRatioF()));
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
        vuPane_->hide();
    vuPane_ = pane;
    pane->setParent(vuBox_);
    pane->setGeometry(VuBox::kMeter);
    pane->show();
}

void CommandBand::addVuBoxPicture(QWidget* picture, const QPoint& at)
{
    picture->setParent(vuBox_);
    picture->move(at);
    picture->show();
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
