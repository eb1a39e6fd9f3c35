#pragma once

#include "playback/VuMeterCanvas.h"
#include "playback/VuMeterSetup.h"
#include "playback/widgets/VuMeterScreenWriter.h"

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
// It animates at the display's refresh rate while the meter runs, the meter
// is visible and its window is not minimised; the refreshes before the next
// block of sound is due are skipped, as they could only find the bars as
// they are (a sound card hands over a block about 43 times a second, the
// display refreshes 60 times). A frame in which no bar moved
// paints nothing; one in which some did repaints the rows of the bars that
// moved, copied from a picture kept up to date bar by bar. On X11 those rows
// go to the server without the window's backing store (VuMeterScreenWriter),
// which catches up by an ordinary repaint once the bars hold still. A running
// meter is paused while its window is minimised and resumed when it comes
// back.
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
    // True when frames go to the X server past the backing store.
    bool writesToScreen() const { return writer_ != nullptr; }
    // The display's refresh interval, in whole milliseconds.
    int frameInterval() const;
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
    // What the frame timer is doing.
    enum class Pace
    {
        Off,    // the meter cannot be seen
        Frames, // a frame at each refresh of the display
        Polling // now and then, to notice the meter resumed elsewhere
    };

    void drawBarGradient(int colour);
    void frame();
    void refreshTimer();
    void scheduleNextFrame();
    void takeSettings(const VuSettings& settings);
    const QImage& barSource() const;
    void rebuildCanvas();
    void showBars(const std::vector<int>& left, const std::vector<int>& right);
    void leftClick();

    SoundTools& tools_;
    QImage bar_;
    QImage background_;
    QImage perso_;       // the user's picture as loaded
    QImage persoScaled_; // the same at the meter's size
    VuMeterCanvas canvas_;
    QTimer timer_;                                // single shot, set again for each frame
    std::unique_ptr<VuMeterScreenWriter> writer_; // null: paint the Qt way
    QTimer settle_;            // brings the backing store up to date after direct writes
    bool storeBehind_ = false; // the backing store shows older bars than the screen
    Pace pace_ = Pace::Off;
    qint64 framePeriodNs_ = 1000000000 / 60;
    qint64 nextFrameNs_ = 0; // when the next frame is due, on the steady clock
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
