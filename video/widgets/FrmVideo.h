#pragma once

#include "playback/VideoHost.h"
#include "playback/VideoWindowPort.h"

#include <QTimer>
#include <QWidget>

class QSlider;

namespace sonolux {

// The video window: the picture of the MCI device open in the engine is
// drawn into its surface "Ecran" (a native child window whose id goes to
// "window GoMci handle"), at the source's own size, with a position slider
// below it. Closing it closes every device. Still pictures advance through
// the slideshow timer. The engine drives it through its VideoWindowPort; it
// reaches playback only through its VideoHost.
class FrmVideo : public QWidget, public VideoWindowPort
{
    Q_OBJECT
public:
    explicit FrmVideo(VideoHost& host, QWidget* parent = nullptr);

    // Asks the open device for its picture size, gives it the surface and
    // shows the window at that size. False when the device has no picture.
    bool PlaceVideo();

    QWidget* screen() const { return ecran_; }
    QSlider* slider() const { return slider_; }
    QSize sourceSize() const { return source_; }
    QTimer& slideTimer() { return slideTimer_; }
    // The engine's port.
    bool isVideoWindowVisible() const override { return isVisible(); }
    void setVideoCaption(const QString& caption) override { setWindowTitle(caption); }
    bool placeVideo() override { return PlaceVideo(); }
    void hideVideo() override { hide(); }
    void unloadVideo() override;
    void setSlideshow(bool on) override;
    int fullScreenFlag() const override { return 0; }
    void setVideoSliderValue(qint64 value) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutScreen();

    VideoHost& host_;
    QWidget* ecran_;
    QWidget* bar_;
    QSlider* slider_;
    QSize source_;
    QTimer slideTimer_;
};

} // namespace sonolux
