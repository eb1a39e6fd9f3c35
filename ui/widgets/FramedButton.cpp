/*
 * Paints a flat button in one of two looks, link-coloured text or an antialiased cross, and draws
 * a bevel over it whose kind frame() works out from isDown() and the hovered_ flag that enterEvent
 * and leaveEvent keep. While pressed, both looks move their content one pixel right and down. When
 * no bevel is drawn, a dotted rectangle marks the focus, but only if the focus came from the
 * keyboard.
 */
#include "ui/widgets/FramedButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>

namespace sonolux {
namespace {

// The frame's distance from the text: the wide margin of a contact line.
constexpr int kMargin = 4;

} // namespace

FramedButton::FramedButton(Look look, QWidget* parent) : QAbstractButton(parent), look_(look)
{
    // The pointing cursor and StrongFocus let the button be reached by mouse and by Tab; WA_Hover
    // asks for a repaint when the mouse enters or leaves.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

bool FramedButton::keyboardFocus() const
{
    // The focus shows once the keyboard moves it, not on the window's opening.
    return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

FramedButton::Frame FramedButton::frame() const
{
    // A press outranks hovering.
    if (isDown())
        return PressedFrame;
    return hovered_ ? HoverFrame : NoFrame;
}

QSize FramedButton::sizeHint() const
{
    if (look_ == Cross)
        return QSize(22, 22);
    // The text's size, plus 4 pixels on every side and 2 more in width: text measuring 60x14 gives
    // a hint of 70x22.
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    return text + QSize(2 * kMargin + 2, 2 * kMargin);
}

void FramedButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    // frame() reads hovered_ only when painting, so the change needs a repaint to show.
    update();
    QAbstractButton::enterEvent(event);
}

void FramedButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FramedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Shrunk by one so the right and bottom lines fall inside the widget: for a 22x22 cross button
    // the rectangle spans 0 to 21.
    const QRect all = rect().adjusted(0, 0, -1, -1);
    const Frame shown = frame();
    const QPoint shift = shown == PressedFrame ? QPoint(1, 1) : QPoint();
    if (look_ == Cross) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(
            QPen(palette().color(QPalette::WindowText), 1.8, Qt::SolidLine, Qt::RoundCap));
        // Inset by 6.5 on each side: in a 22x22 button the strokes run from 6.5 to 14.5 on both
        // axes.
        const QRectF cross = QRectF(all).adjusted(6.5, 6.5, -6.5, -6.5).translated(shift);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
        // Antialiasing goes off again so the one-pixel bevel lines below stay sharp.
        painter.setRenderHint(QPainter::Antialiasing, false);
    } else {
        QFont underlined = font();
        // The underline shows while hovered or pressed, or while the focus is from the keyboard.
        underlined.setUnderline(shown != NoFrame || keyboardFocus());
        painter.setFont(underlined);
        painter.setPen(palette().color(QPalette::Link));
        painter.drawText(all.translated(shift), Qt::AlignCenter, text());
    }
    if (shown != NoFrame) {
        // Light from the top left: raised when hovered, sunken when pressed.
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Shadow);
        const QColor topLeft = shown == HoverFrame ? light : dark;
        const QColor bottomRight = shown == HoverFrame ? dark : light;
        painter.setPen(topLeft);
        painter.drawLine(all.topLeft(), all.bottomLeft());
        painter.drawLine(all.topLeft(), all.topRight());
        painter.setPen(bottomRight);
        painter.drawLine(all.bottomLeft(), all.bottomRight());
        painter.drawLine(all.topRight(), all.bottomRight());
    } else if (keyboardFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(all);
    }
}

} // namespace sonolux
