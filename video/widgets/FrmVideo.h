#pragma once

#include "playback/VideoHost.h"
#include "playback/VideoWindowPort.h"
#include "video/VideoSizing.h"

#include <QTimer>
#include <QVector>
#include <QWidget>

class QAction;
class QMenu;
class QSlider;
class QToolBar;

namespace sonolux {

// The video window: the picture of the MCI device open in the engine is
// drawn into its surface "Ecran" (a native child window whose id goes to
// "window GoMci handle"), with a command bar above it carrying the position
// slider, and a pop-up menu of commands, sizes, speeds and options. Closing
// it closes every device. Still pictures advance through the slideshow
// timer. The engine drives it through its VideoWindowPort; it reaches
// playback only through its VideoHost.
class FrmVideo : public QWidget, public VideoWindowPort
{
    Q_OBJECT
public:
    explicit FrmVideo(VideoHost& host, QWidget* parent = nullptr);

    // Asks the open device for its picture size, gives it the surface and
    // shows the window at the chosen size. False when the device has no
    // picture.
    bool PlaceVideo();
    // Applies one of the eight sizes (VideoSize) to the window. False when
    // the user refused full screen, which changes nothing.
    bool SizeVideo(int index);

    // The size menu: remembers the size, applies it, and plays again when
    // full screen was just granted.
    void chooseSize(int index);
    // The speed menu's fixed items (0-4) and the two steps (-1, +1).
    void chooseSpeed(int item);
    void stepSpeed(int direction);
    // Saves the picture shown now; the file written, or empty.
    QString capture();
    // Asks for the slideshow's delay, and sets it (ms; 0 stops the show).
    void askSlideDelay();
    void setSlideDelay(int ms);

    QWidget* screen() const { return ecran_; }
    QSlider* slider() const { return slider_; }
    QToolBar* toolBar() const { return tbrVideo_; }
    QMenu* menu() const { return mnuVideo_; }
    QSize sourceSize() const { return source_; }
    QTimer& slideTimer() { return slideTimer_; }
    int sizeIndex() const { return sizeIndex_; }
    // The menu's items by object name ("mnuSize2_2", "mnuCapture"...).
    QAction* item(const QString& name) const;

    // The engine's port.
    bool isVideoWindowVisible() const override { return isVisible(); }
    void setVideoCaption(const QString& caption) override { setWindowTitle(caption); }
    bool placeVideo() override { return PlaceVideo(); }
    void hideVideo() override { hide(); }
    void unloadVideo() override;
    void setSlideshow(bool on) override;
    int fullScreenFlag() const override { return fullScreen_ ? 1 : 0; }
    void setVideoSliderValue(qint64 value) override;
    void followMainSpeedItem(int mainItem) override;
    void fullScreenLeft() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& key = {});
    void buildMenu();
    void buildToolBar();
    void layoutScreen();
    void applySlideshow();
    void centre();
    void setOnTop(bool onTop);
    void toggleBar();
    void previousOrNext(TransportCommand command);
    VideoWindowMetrics metrics() const;

    VideoHost& host_;
    QToolBar* tbrVideo_;
    QWidget* ecran_;
    QSlider* slider_;
    QMenu* mnuVideo_ = nullptr;
    QAction* mnuPic_ = nullptr;
    QAction* mnuShowBar_ = nullptr;
    QAction* mnuCenter_ = nullptr;
    QAction* mnuOnTop_ = nullptr;
    QVector<QAction*> speedItems_;
    QSize source_;
    int sizeIndex_ = 1;
    bool fullScreen_ = false;
    // The size to come back to when the user leaves full screen.
    int sizeBeforeFullScreen_ = 1;
    int slideDelayMs_;
    bool slideshowOn_ = false; // the engine shows still pictures
    QTimer slideTimer_;
};

} // namespace sonolux
