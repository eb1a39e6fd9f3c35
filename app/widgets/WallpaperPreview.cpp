/*
 * Keeps one pixmap and tiles it over the frame's contents on each paint; showPicture replaces it
 * (emptied when the file fails to load) and clear drops it, both asking for a repaint.
 */
#include "app/widgets/WallpaperPreview.h"

#include <QPainter>

namespace sonolux {

WallpaperPreview::WallpaperPreview(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

bool WallpaperPreview::showPicture(const QString& path)
{
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path))
        picture = QPixmap();
    picture_ = picture;
    update();
    return !picture_.isNull();
}

void WallpaperPreview::clear()
{
    picture_ = QPixmap();
    update();
}

void WallpaperPreview::paintEvent(QPaintEvent* event)
{
    if (!picture_.isNull()) {
        QPainter painter(this);
        const QRect inside = contentsRect();
        painter.setClipRect(inside);
        painter.drawTiledPixmap(inside, picture_);
    }
    // The frame is drawn after the tiles so its sunken border stays on top of the picture.
    QFrame::paintEvent(event);
}

} // namespace sonolux
