#pragma once

#include "ui/Decoration.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace sonolux {

// The hover and pressed frames of a window's small controls: the raised
// frame while the mouse moves over a watched control with no button held,
// the pressed frame while a button is held on it, and no frame once the
// mouse is elsewhere. One frame for the window, drawn with four lines in the
// control's container (HoverFrame).
class HoverFrameWatch : public QObject
{
    Q_OBJECT
public:
    explicit HoverFrameWatch(QObject* parent = nullptr);

    // `width` is what the frame's margin is reckoned from (HoverFrame::show).
    void watch(QWidget* control, int width, bool wide = false);

    // The control framed now (null: none) and whether its frame is pressed.
    QWidget* framed() const { return framed_; }
    bool pressed() const { return pressed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched
    {
        int width = 0;
        bool wide = false;
    };
    void show(QWidget* control, bool pressed);
    void hide();

    HoverFrame frame_;
    QHash<QObject*, Watched> controls_;
    QPointer<QWidget> framed_;
    bool pressed_ = false;
};

} // namespace sonolux
