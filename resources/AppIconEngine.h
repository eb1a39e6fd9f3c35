#pragma once

#include <QByteArray>
#include <QHash>
#include <QIconEngine>
#include <QPixmap>

namespace sonolux {

// The program's icon: a simple drawing for 24 device pixels and less (menus,
// the tray), the full one above, each rendered at the size asked for.
// Renderings are kept: every window created asks for the same four sizes
// for the window manager, and drawing the full picture at 128 pixels took
// longer than creating the window.
class AppIconEngine : public QIconEngine
{
public:
    AppIconEngine(QByteArray smallSvg, QByteArray largeSvg);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override;

private:
    QByteArray small_;
    QByteArray large_;
    QHash<QPair<QSize, qreal>, QPixmap> rendered_;
};

} // namespace sonolux
