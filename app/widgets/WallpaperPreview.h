#pragma once

#include <QFrame>
#include <QPixmap>

namespace sonolux {

// A sunken box that tiles a picture from its upper left corner, row by row,
// at the picture's own size, as the main window will; empty without one.
class WallpaperPreview : public QFrame
{
    Q_OBJECT
public:
    explicit WallpaperPreview(QWidget* parent = nullptr);

    // Loads the file; false (and the box empty) when it does not load.
    bool showPicture(const QString& path);
    void clear();
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace sonolux
