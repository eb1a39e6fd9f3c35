#pragma once

#include "karaoke/widgets/KaraokePlayerPort.h"
#include "karaoke/widgets/KaraokeView.h"

#include <QImage>
#include <QWidget>

class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace sonolux::karaoke {

// The karaoke player: a large drawing area where the display component shows
// the lyrics in time, a control bar (transport, position, colours,
// background, display type), the song's information and the track's picture.
// F11 or a double click on the lyrics switches to full screen for parties.
class FrmKaraoke : public QWidget
{
    Q_OBJECT

public:
    explicit FrmKaraoke(KaraokePlayerPort& port, QWidget* parent = nullptr);
    ~FrmKaraoke() override;

    KaraokeView& view() { return view_; }
    QWidget* drawingArea() const { return karDest_; }

    // Starts the component on the engine's karaoke path; false when it refused it.
    bool StartKaraokeDisplay();
    void ApplyKaraokeSettings();
    void LoadTrackPicture();
    // The playing position being heard (the playback timer's tick).
    void SendPos(qint64 ms);
    void setSliderValue(qint64 ms);
    void copySliderRange();

    bool picturePartShown() const { return picturePartShown_; }
    bool infoPartShown() const { return infoPartShown_; }
    void setPicturePartShown(bool shown);
    void setInfoPartShown(bool shown);
    void setFullScreen(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KarSettings settings() const;
    void paintBackground();
    void chooseColour(bool on);
    void backgroundChanged(int mode);
    void associatePicture();
    void fillInformation(bool accepted);
    // The track's name and "unknown format" over the drawing area, or nothing.
    void showRefusal(bool refused);
    void layoutPanel();

    KaraokePlayerPort& port_;
    KaraokeView view_;
    QWidget* karDest_ = nullptr;
    QImage karFond_;
    QImage picture2_; // the chosen background picture
    QImage trackPicture_;
    QWidget* picMAIN_ = nullptr;
    QWidget* picKarBar2_ = nullptr;
    QWidget* picPIC_ = nullptr;
    QSlider* slider1_ = nullptr;
    QPushButton* picColorOFF_ = nullptr;
    QPushButton* picColorON_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo4_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QFontComboBox* cboFonts_ = nullptr;
    QLineEdit* txtTitle_ = nullptr;
    QLineEdit* txtArtist_ = nullptr;
    QLineEdit* txtAlbum_ = nullptr;
    QLineEdit* txtYear_ = nullptr;
    QLineEdit* txtComment_ = nullptr;
    QLabel* image1_ = nullptr;
    QLabel* refused_ = nullptr;
    QToolButton* foldPicture_ = nullptr;
    QToolButton* foldInfo_ = nullptr;
    bool picturePartShown_ = false;
    bool infoPartShown_ = false;
    bool loading_ = true;
    bool sliderHeld_ = false;
};

// The path of a track's picture for the player: the program's Images folder,
// then the track's folder, each with the track's base name and "gif", "jpg",
// "bmp"; empty when there is none.
QString TrackPicturePath(const QString& trackPath, const QString& imagesFolder);

} // namespace sonolux::karaoke
