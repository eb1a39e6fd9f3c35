// The hover and pressed frames a window puts round its small controls.
#include "ui/widgets/HoverFrameWatch.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace sonolux {
namespace {

QList<QFrame*> shownLines(QWidget* container)
{
    QList<QFrame*> shown;
    for (int i = 0; i < 4; ++i) {
        auto* line = container->findChild<QFrame*>(QStringLiteral("Line1(%1)").arg(i));
        if (line && line->isVisibleTo(container))
            shown << line;
    }
    return shown;
}

void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

TEST(HoverFrameWatch, RaisedOverAControlPressedWhileHeldGoneElsewhere)
{
    QWidget window;
    window.resize(200, 100);
    auto* first = new QLabel(QStringLiteral("mail"), &window);
    first->setGeometry(20, 20, 60, 16);
    auto* second = new QLabel(QStringLiteral("web"), &window);
    second->setGeometry(100, 20, 60, 16);
    HoverFrameWatch frames;
    frames.watch(first, 60 + 8, true);   // wide: margin (68 - 60) / 2
    frames.watch(second, 60 + 8, false); // margin (68 - 60) / 30 = 0
    window.show();

    enter(first);
    ASSERT_EQ(frames.framed(), first);
    EXPECT_FALSE(frames.pressed());
    QList<QFrame*> lines = shownLines(&window);
    ASSERT_EQ(lines.size(), 4);
    const auto expected = HoverFrame::lineRects(first->geometry(), 68, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines.at(i)->geometry(), expected[static_cast<std::size_t>(i)]) << i;
    const QColor light = QApplication::palette().color(QPalette::Light);
    const QColor shadow = QApplication::palette().color(QPalette::Shadow);
    // Raised: light on the left and top, shadow on the bottom and right.
    EXPECT_EQ(lines.at(0)->palette().color(QPalette::Window), light);
    EXPECT_EQ(lines.at(3)->palette().color(QPalette::Window), shadow);

    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(frames.pressed());
    EXPECT_EQ(lines.at(0)->palette().color(QPalette::Window), shadow);
    EXPECT_EQ(lines.at(3)->palette().color(QPalette::Window), light);
    // Released outside the control: no frame at all.
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(-30, 5));
    EXPECT_EQ(frames.framed(), nullptr);
    EXPECT_TRUE(shownLines(&window).isEmpty());

    // The frame follows the mouse to the other control, and goes with it.
    enter(first);
    enter(second);
    EXPECT_EQ(frames.framed(), second);
    lines = shownLines(&window);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(1)->geometry(), HoverFrame::lineRects(second->geometry(), 68, false)[1]);
    leave(first); // a late leave of the first control leaves the second's frame
    EXPECT_EQ(frames.framed(), second);
    leave(second);
    EXPECT_TRUE(shownLines(&window).isEmpty());
}

} // namespace
} // namespace sonolux
