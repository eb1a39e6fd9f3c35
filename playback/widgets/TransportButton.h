#pragma once

#include <QWidget>

namespace sonolux {

// One key picture of the display: the transport keys, the volume steps and
// the two menu keys. It shows its released picture, and its pressed picture
// (the next number of the picture set) while the mouse button is down.
// Stop, pause, play and record act when the button is released over them;
// previous, next, the volume steps and the menu keys at once when pressed.
class TransportButton : public QWidget
{
    Q_OBJECT
public:
    TransportButton(int releasedPicture, bool actOnPress, QWidget* parent = nullptr);

    bool isPressed() const { return pressed_; }
    // Shows the released picture again: a key whose press opened a menu
    // never sees its release, the menu takes it.
    void release();
    // Acts as a click on the picture does (keyboard, screen readers).
    void click() { emit activated(); }
    QSize sizeHint() const override;
    // The number of the picture shown now.
    int pictureShown() const { return pressed_ ? picture_ + 1 : picture_; }
    // The picture of either state at the widget's own scale (the display
    // and its tests look at it).
    QImage picture(bool pressed) const;

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int picture_;
    bool actOnPress_;
    bool pressed_ = false;
};

} // namespace sonolux
