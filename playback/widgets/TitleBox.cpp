/*
 * Shows the open track's title as shadowed text, centred unless a scroll is running. left_ is the
 * only position state. setTitle and resizes recompute it by centring, while startScroll sets it
 * and each 100 ms step moves it left until the title's end is in view. Mouse presses start either
 * the scroll or the show-entry request and the window drag.
 */
#include "playback/widgets/TitleBox.h"

#include "core/TextTable.h"

#include <QMouseEvent>
#include <QPainter>

namespace sonolux {

TitleBox::TitleBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture4"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    f.setBold(true);
    setFont(f);
    scroll_.setInterval(100);
    connect(&scroll_, &QTimer::timeout, this, &TitleBox::step);
    setMouseTracking(true);
}

int TitleBox::titleWidth() const
{
    return fontMetrics().horizontalAdvance(title_);
}

void TitleBox::setTitle(const QString& title)
{
    scroll_.stop();
    title_ = title;
    centre();
}

void TitleBox::centre()
{
    // Negative when the title is wider than the box: a 260 px title in a 200 px box gives -30,
    // cutting off both ends equally.
    left_ = (width() - titleWidth()) / 2;
    update();
}

void TitleBox::resizeEvent(QResizeEvent*)
{
    // A running scroll keeps its position through resizes.
    if (!scroll_.isActive())
        centre();
}

void TitleBox::startScroll(int from)
{
    if (titleWidth() <= width())
        return; // a title that fits is not scrolled
    left_ = from;
    update();
    scroll_.start();
}

void TitleBox::step()
{
    left_ -= 5;
    // Stops once the title's right end is 10 px inside the box. For 260 px in 200 px that is at
    // -70, fourteen steps after a start from 0.
    if (left_ <= -(titleWidth() - width() + 10))
        scroll_.stop();
    update();
}

void TitleBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Centres the text's ascent and descent vertically. The shadow is drawn first so the front
    // text covers it.
    const int baseline = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    painter.setPen(Qt::black);
    painter.drawText(left_ - 1, baseline + 1, title_);
    painter.setPen(QColor(0xF4, 0xF8, 0xFF));
    painter.drawText(left_, baseline, title_);
}

void TitleBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        startScroll(0);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Keeping the offset from the window's frame corner lets mouseMoveEvent hold that point
        // under the cursor while dragging.
        dragOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
        dragging_ = false;
        emit showEntryPressed();
    }
}

void TitleBox::mouseMoveEvent(QMouseEvent* event)
{
    emit hintWanted(LoadText(Text::HintTitleBox));
    if (event->buttons() & Qt::LeftButton) {
        dragging_ = true;
        window()->move(event->globalPosition().toPoint() - dragOffset_);
    }
}

void TitleBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        startScroll(30);
        return;
    }
    if (event->button() == Qt::LeftButton)
        emit showEntryReleased();
}

void TitleBox::enterEvent(QEnterEvent*)
{
    emit hintWanted(LoadText(Text::HintTitleBox));
}

} // namespace sonolux
