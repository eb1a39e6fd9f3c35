#pragma once

#include <QTimer>
#include <QWidget>

class QSlider;

namespace sonolux {

class Transport;

// The video window: the picture of the MCI device open in the engine is
// drawn into its surface "Ecran" (a native child window whose id goes to
// "window GoMci handle"), at the source's own size, with a position slider
// below it. Closing it closes every device. Still pictures advance through
// the slideshow timer.
class FrmVideo : public QWidget
{
    Q_OBJECT
public:
    explicit FrmVideo(Transport& transport, QWidget* parent = nullptr);

    // Asks the open device for its picture size, gives it the surface and
    // shows the window at that size. False when the device has no picture.
    bool PlaceVideo();

    QWidget* screen() const { return ecran_; }
    QSlider* slider() const { return slider_; }
    QSize sourceSize() const { return source_; }
    QTimer& slideTimer() { return slideTimer_; }
    // The window goes without closing the device (audio replaced the video).
    void hideOnly() { hide(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutScreen();

    Transport& transport_;
    QWidget* ecran_;
    QWidget* bar_;
    QSlider* slider_;
    QSize source_;
    QTimer slideTimer_;
};

} // namespace sonolux
