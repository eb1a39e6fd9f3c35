#pragma once

#include <QByteArray>
#include <QIconEngine>

namespace sonolux {

// The program's icon: a simple drawing for 24 device pixels and less (menus,
// the tray), the full one above, each rendered at the size asked for.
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
};

} // namespace sonolux
