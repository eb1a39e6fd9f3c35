#pragma once

#include <QTimer>
#include <QWidget>

namespace sonolux {

// The title of the open track: a white front label over a black shadow one
// unit to its left, centred in its box. A right press on a title wider than
// the box scrolls it to its end in 5-pixel steps every 0.1 s; the right
// release scrolls it again from 30. A left press asks to show the entry
// (showEntryPressed/Released); dragging moves the main window.
class TitleBox : public QWidget
{
    Q_OBJECT
public:
    explicit TitleBox(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    // Left edge of the front label in the box (the shadow is one unit left).
    int frontLeft() const { return left_; }
    int titleWidth() const;
    bool scrolling() const { return scroll_.isActive(); }

signals:
    void showEntryPressed();
    void showEntryReleased();
    void hintWanted(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void centre();
    void startScroll(int from);
    void step();

    QString title_;
    int left_ = 0;
    QTimer scroll_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace sonolux
