#pragma once

#include <QWidget>

namespace sonolux {

// One picture of the display's transport: drawn here in a released and a
// pressed state. Stop, pause, play and record act when the button is
// released over them; previous, next and the volume steps at once when
// pressed.
class TransportButton : public QWidget
{
    Q_OBJECT
public:
    enum Glyph
    {
        StopGlyph,
        PauseGlyph,
        PlayGlyph,
        RecordGlyph,
        PreviousGlyph,
        NextGlyph,
        VolumeDownGlyph,
        VolumeUpGlyph
    };

    TransportButton(Glyph glyph, bool actOnPress, QWidget* parent = nullptr);

    bool isPressed() const { return pressed_; }
    // Acts as a click on the picture does (keyboard, screen readers).
    void click() { emit activated(); }
    QSize sizeHint() const override;
    // The picture of either state (the display and its tests look at it).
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
    void paintGlyph(class QPainter& painter, const QRectF& box, bool pressed) const;

    Glyph glyph_;
    bool actOnPress_;
    bool pressed_ = false;
};

} // namespace sonolux
