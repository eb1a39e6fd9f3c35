#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace sonolux {

class LcdDigits;
class TitleBox;
class TrackDisplay;
class Transport;
class TransportButton;

// The display strip of the main window: elapsed and total time digits, the
// title, the position slider, the volume slider with its two pictures, the
// transport pictures and the loop and shuffle switches. It shows what the
// TrackDisplay holds and turns the user's gestures into transport calls.
// Pressing on the digits or the title and dragging moves the main window.
class DisplayPanel : public QWidget
{
    Q_OBJECT
public:
    DisplayPanel(Transport& transport, QWidget* parent = nullptr);

    QSlider* positionSlider() const { return position_; }
    QSlider* volumeSlider() const { return volume_; }
    LcdDigits* elapsedDigits() const { return elapsed_; }
    LcdDigits* totalDigits() const { return total_; }
    TitleBox* titleBox() const { return title_; }
    // Image1(0..3), Image2, Image3, Image4(0), Image4(1) by control name.
    TransportButton* button(const QString& name) const;

    // Volume slider from the master volume (the main window's loading).
    void readMasterVolume();
    void relabel();

signals:
    void hintWanted(const QString& text);
    // Image1(3): the wave recorder.
    void recorderWanted();
    void showEntryPressed();
    void showEntryReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void refreshPosition();
    void refreshState();
    void setLoopLabel(bool on);
    void setShuffleLabel(bool on);
    TransportButton* addButton(const QString& name, int glyph, bool actOnPress);

    Transport& transport_;
    TrackDisplay& display_;
    LcdDigits* elapsed_;
    LcdDigits* total_;
    TitleBox* title_;
    QSlider* position_;
    QSlider* volume_;
    QLabel* loop_;
    QLabel* shuffle_;
    QWidget* digitBox_;
    QLabel* totalCaption_;
    QLabel* state_;
    QPoint dragOffset_;
};

} // namespace sonolux
