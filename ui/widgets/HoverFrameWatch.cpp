/*
 * Moves one shared HoverFrame between watched controls by filtering their mouse events. controls_
 * keeps each control's width and wide flag for HoverFrame::show; framed_ and pressed_ record what
 * the frame shows now. The filter never consumes an event, so the controls still get their clicks.
 */
#include "ui/widgets/HoverFrameWatch.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace sonolux {

HoverFrameWatch::HoverFrameWatch(QObject* parent) : QObject(parent) {}

void HoverFrameWatch::watch(QWidget* control, int width, bool wide)
{
    if (!control)
        return;
    controls_.insert(control, Watched{width, wide});
    // Without mouse tracking, MouseMove would arrive only while a button is held.
    control->setMouseTracking(true);
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, [this](QObject* gone) {
        controls_.remove(gone);
        // framed_ is a QPointer, so if the destroyed control was the framed one it is already
        // null, and the frame is taken down.
        if (!framed_)
            hide();
    });
}

void HoverFrameWatch::show(QWidget* control, bool pressed)
{
    // A control that is not in the hash gets width 0 and wide false.
    const Watched how = controls_.value(control);
    frame_.show(control, how.width, pressed, how.wide);
    framed_ = control;
    pressed_ = pressed;
}

void HoverFrameWatch::hide()
{
    frame_.hide();
    framed_ = nullptr;
    pressed_ = false;
}

bool HoverFrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || !controls_.contains(watched))
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        // A move with no left button held shows the raised frame only if another control was
        // framed or the frame was pressed, so a press released outside and then moved back in
        // turns raised again. While the left button is held, the pressed frame stays.
        if (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) &&
            (framed_ != control || pressed_))
            show(control, false);
        break;
    case QEvent::Enter:
        show(control, false);
        break;
    case QEvent::MouseButtonPress:
        show(control, true);
        break;
    case QEvent::MouseButtonRelease:
        // A release inside turns the pressed frame raised; a release outside removes it.
        if (control->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            show(control, false);
        else
            hide();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        if (framed_ == control)
            hide();
        break;
    default:
        break;
    }
    return false;
}

} // namespace sonolux
