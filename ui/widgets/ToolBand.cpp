/*
 * Paints a tool-bar band itself and turns two mouse gestures into signals: a left double click
 * becomes doubleClicked, and any pointer movement becomes hovered.
 */
#include "ui/widgets/ToolBand.h"

#include "ui/Decoration.h"

#include <QMouseEvent>
#include <QPainter>

namespace sonolux {

ToolBand::ToolBand(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    // With mouse tracking on, moves without a pressed button also reach mouseMoveEvent, so plain
    // hovering emits hovered.
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void ToolBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    DrawPanelEdge(painter, rect(), PanelEdge::EtchedTop);
}

void ToolBand::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void ToolBand::mouseMoveEvent(QMouseEvent*)
{
    emit hovered();
}

} // namespace sonolux
