/*
 * Draws the button from SkinArt pictures at the widget's device pixel ratio: the released picture
 * number, or the next number while the button is down. The button is fixed to that picture's size.
 */
#include "ui/widgets/VuBoxButton.h"

#include "resources/SkinArt.h"

#include <QPainter>

namespace sonolux {

VuBoxButton::VuBoxButton(int releasedPicture, QWidget* parent)
    : QAbstractButton(parent), picture_(releasedPicture)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(SkinArt::pictureSize(releasedPicture));
}

void VuBoxButton::setTip(const QString& tip)
{
    setToolTip(tip);
    setAccessibleName(tip);
}

QSize VuBoxButton::sizeHint() const
{
    return SkinArt::pictureSize(picture_);
}

void VuBoxButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, SkinArt::picture(pictureShown(), devicePixelRatioF()));
    // The dotted focus frame appears only once the window has seen keyboard focus changes, so
    // mouse clicks alone leave no frame.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(QColor(0x70, 0xf0, 0xff), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace sonolux
