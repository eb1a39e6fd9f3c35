#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QSlider;

namespace sonolux {

class LcdDigits;
class TitleBox;
class TrackDisplay;
class Transport;
class TransportButton;

// The display picture picLCD of the main window, 293 x 60 pixels: the skin's
// display picture with, in its top strip, the digit box (elapsed and total
// time, the play state), the title box, the loop and shuffle switches and
// the position slider; in its left leg the File and Options menu keys; in
// the groove between the legs the transport keys; in its right leg the
// volume slider between its two keys. It shows what the TrackDisplay holds
// and turns the user's gestures into transport calls. Pressing on the
// digits or the title and dragging moves the main window.
class DisplayPanel : public QWidget
{
    Q_OBJECT
public:
    // The picture's size; the panel never takes another.
    static constexpr QSize kSize{293, 60};

    DisplayPanel(Transport& transport, QWidget* parent = nullptr);

    QSlider* positionSlider() const { return position_; }
    QSlider* volumeSlider() const { return volume_; }
    LcdDigits* elapsedDigits() const { return elapsed_; }
    LcdDigits* totalDigits() const { return total_; }
    TitleBox* titleBox() const { return title_; }
    // By control name: Image1(0..3), Image2, Image3, Image4(0), Image4(1),
    // picMENU(0), picMENU(1).
    TransportButton* button(const QString& name) const;

    // The menus the two menu keys pop up: "&Fichier" and "&Options".
    void setMenus(QMenu* file, QMenu* options);
    // Volume slider from the master volume (the main window's loading).
    void readMasterVolume();
    void relabel();
    // The boxes' backgrounds for a screen of that many colours: glass above
    // 256, plain black with grey total digits otherwise.
    void applyScreenColours(int colours);
    bool plainBoxes() const { return plainBoxes_; }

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
    void popUp(TransportButton* key, QMenu* menu);
    TransportButton* addButton(const QString& name, int picture, bool actOnPress);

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
    QLabel* state_;
    QPointer<QMenu> fileMenu_;
    QPointer<QMenu> optionsMenu_;
    QPoint dragOffset_;
    bool plainBoxes_ = false;
};

} // namespace sonolux
