#pragma once

#include <QByteArray>
#include <QIconEngine>

namespace sonolux {

// An icon drawn from one SVG document whose colours come from the
// application's palette at the moment it is drawn: "currentColor" becomes
// the ink of the icon's mode, the accent and warning colours a light or a
// dark variant. Each size is rendered for its device pixels, never scaled
// from another size.
class TintedSvgIconEngine : public QIconEngine
{
public:
    // Colours of the drawings that the palette replaces.
    static constexpr const char* kInk = "currentColor";
    static constexpr const char* kAccent = "#2a7fd4";
    static constexpr const char* kWarning = "#d93a3a";

    explicit TintedSvgIconEngine(QByteArray svg);

    // The document with the colours of the palette for the mode.
    static QByteArray tinted(const QByteArray& svg, QIcon::Mode mode);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override;

private:
    QByteArray svg_;
};

} // namespace sonolux
