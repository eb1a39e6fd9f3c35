#pragma once

#include <QAbstractButton>

namespace sonolux {

// One of the VU box's small pictures: its released picture, the pressed one
// while the mouse button (or the space bar) is down; it acts on release over
// it. Named for screen readers by its tip.
class VuBoxButton : public QAbstractButton
{
    Q_OBJECT
public:
    VuBoxButton(int releasedPicture, QWidget* parent = nullptr);

    // Sets the tip and the accessible name together.
    void setTip(const QString& tip);
    int pictureShown() const { return isDown() ? picture_ + 1 : picture_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int picture_;
};

} // namespace sonolux
