#pragma once

#include <QWidget>

#include <array>

namespace sonolux {

// Four seven-segment digits and the ":" between minutes and seconds, drawn
// like a back-lit LCD (unlit segments faintly visible).
class LcdDigits : public QWidget
{
    Q_OBJECT
public:
    explicit LcdDigits(int digitHeight, const QColor& lit, QWidget* parent = nullptr);

    // Shows the time's digits (TimeDigits).
    void setTime(qint64 ms);
    // The colour of the lit segments and of the ":".
    void setLit(const QColor& lit);
    const QColor& lit() const { return lit_; }
    const std::array<int, 4>& digits() const { return digits_; }
    // The time shown, as "mm:ss" (for screen readers).
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintDigit(class QPainter& painter, const QRectF& box, int digit);

    std::array<int, 4> digits_{};
    int height_;
    QColor lit_;
};

} // namespace sonolux
