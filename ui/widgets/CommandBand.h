#pragma once

#include <QPointer>
#include <QWidget>

namespace sonolux {

// The bottom band behind the control panel, FCommand: the wallpaper tiled
// over it and the panel FCommand1 centred in it. The panel holds the
// display picLCD at its top-left corner and the VU meter box picVuMetre
// 5 pixels to its right. A double click on the band folds the window.
class CommandBand : public QWidget
{
    Q_OBJECT
public:
    // The VU box's width and least height.
    static constexpr int kVuWidth = 74;
    static constexpr int kVuHeight = 60;
    static constexpr int kVuGap = 5;

    explicit CommandBand(QWidget* parent = nullptr);

    QWidget* panel() const { return panel_; }
    QWidget* display() const { return display_; }
    QWidget* vuMeterBox() const { return vuBox_; }

    void setDisplay(QWidget* display);
    // Puts a widget into the VU box, above its row of small pictures.
    void setVuMeterPane(QWidget* pane);
    // Puts a small picture on the VU box at `at`, in the box's pixels.
    void addVuBoxPicture(QWidget* picture, const QPoint& at);

    // FCommand1's size: the display and the VU box side by side.
    QSize panelSize() const;
    // Places FCommand1 in the band and its two children in it.
    void placePanel(const QRect& panel);

signals:
    void doubleClicked();
    void hovered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panel_;
    QPointer<QWidget> display_;
    QWidget* vuBox_;
    QPointer<QWidget> vuPane_;
};

} // namespace sonolux
