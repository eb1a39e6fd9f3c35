#pragma once

#include "playback/VuMeterSetup.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace sonolux {

class SoundTools;

// The VU meter on the main window's panel (PicSpectrum): the bars the sound
// tools compute from what plays, drawn over the background picture from
// the bar picture the settings record names.
//
// It animates in step with the display, at most 30 frames a second, while
// the meter runs, the meter is visible and its window is not minimised, and
// repaints only the parts
// of the bands that changed. A running meter is paused while its window is
// minimised and resumed when it comes back.
//
// A left click pauses, resumes or starts the meter (as its state calls for);
// a right click starts a stopped meter and asks for the setup window.
// Dragging it moves its window.
class VuMeterView : public QWidget
{
    Q_OBJECT
public:
    // The meter picture's size in pixels.
    static constexpr int kWidth = 62;
    static constexpr int kHeight = 36;

    explicit VuMeterView(SoundTools& tools, QWidget* parent = nullptr);

    // Starts the meter from the stored settings.
    void StartVuMeter();
    // Stores `chosen` (all but the picture) and brings the meter to it: a
    // stopped meter starts, a paused one resumes, a running one changes.
    void ApplyVuSettings(const VuPreferences& chosen);
    // The Image kind's picture: the file when it is a picture that exists,
    // else the program's own; shown at once.
    void setPersoPicture(const QString& path);

    // The pictures the meter draws from (PicSpectrumBar, PicSpectrumFond, picPerso).
    const QImage& barPicture() const { return bar_; }
    const QImage& backgroundPicture() const { return background_; }
    const QImage& persoPicture() const { return perso_; }
    // True while the frame timer runs at the display's rate.
    bool animating() const;
    int frameInterval() const { return frameMs_; }
    // The pixels repainted since the last call, and the frames computed so
    // far (for measuring what the meter costs).
    int takeRepaintedPixels();
    quint64 framesComputed() const { return frames_; }

    SoundTools& tools() { return tools_; }

signals:
    // A right click: the setup window on its VU tab.
    void setupRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawBarGradient(int colour);
    void frame();
    void refreshTimer();
    void takeSettings(const VuSettings& settings);
    const QImage& barSource() const;
    void prepareHalves();
    QRect bandRect(int band) const;
    void leftClick();

    SoundTools& tools_;
    QImage bar_;
    QImage background_;
    QImage perso_;                 // the user's picture as loaded
    QImage persoScaled_;           // the same at the meter's size
    QImage upperHalf_, lowerHalf_; // the bar picture for the two channels of the Stereo kind
    QTimer timer_;
    int frameMs_ = 16;
    // What is on screen now: Mono and Image use shownLeft_ alone.
    std::vector<int> shownLeft_, shownRight_;
    VuSettings shownSettings_; // the record the bars on screen were drawn by
    bool pausedByMinimise_ = false;
    QWidget* watchedWindow_ = nullptr;
    QPoint dragOffset_;
    QPoint pressAt_;
    bool dragging_ = false;
    qint64 repaintedPixels_ = 0;
    quint64 frames_ = 0;
};

} // namespace sonolux
