#include "ui/widgets/SplitArea.h"

#include "ui/MainWindowLayout.h"

#include <QMouseEvent>

namespace sonolux {

SplitArea::SplitArea(QWidget* pane, QWidget* list, QWidget* parent)
    : QWidget(parent), pane_(pane), list_(list)
{
    setObjectName(QStringLiteral("picSplitter"));
    pane_->setParent(this);
    list_->setParent(this);
    // Only the gap between the two sides is the area's own surface.
    setCursor(Qt::SplitHCursor);
    setMouseTracking(true);
}

void SplitArea::setPaneWidth(int pixels)
{
    paneWidth_ = std::max(0, pixels);
    layoutPanes();
}

void SplitArea::layoutPanes()
{
    QRect pane;
    QRect list;
    MainWindowLayout::splitPanes(width(), height(), paneWidth_, MainWindowLayout::kPaneMinimum,
                                 pane, list);
    // Before the window shows, the area has no real size yet: the stored
    // width must survive the first provisional layouts.
    if (isVisible())
        paneWidth_ = pane.width();
    pane_->setGeometry(pane);
    list_->setGeometry(list);
    emit paneResized();
}

void SplitArea::resizeEvent(QResizeEvent*)
{
    layoutPanes();
}

void SplitArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = true;
}

void SplitArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        emit hovered();
        return;
    }
    setPaneWidth(MainWindowLayout::paneWidthAtPointer(qRound(event->position().x()), width()));
}

void SplitArea::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}

} // namespace sonolux
