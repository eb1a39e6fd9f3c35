#pragma once

#include <QAbstractButton>

namespace sonolux {

// A flat button that takes a raised frame while the mouse is over it and a
// sunken one while it is pressed: the About window's contact lines (text)
// and its close picture (a cross).
class FramedButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum Look
    {
        Text,
        Cross
    };
    explicit FramedButton(Look look, QWidget* parent = nullptr);

    // The frame drawn now: none, the hover frame or the pressed one.
    enum Frame
    {
        NoFrame,
        HoverFrame,
        PressedFrame
    };
    Frame frame() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool keyboardFocus() const;

    Look look_;
    bool hovered_ = false;
};

} // namespace sonolux
