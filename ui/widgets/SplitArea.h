#pragma once

#include <QWidget>

namespace sonolux {

// The split area: the left pane, a 5-pixel gap that is the handle, and the
// playlist. Dragging the gap sets the pane's width within the area's
// bounds; a narrower area takes from the list first and from the pane only
// once the list is at its minimum.
class SplitArea : public QWidget
{
    Q_OBJECT
public:
    SplitArea(QWidget* pane, QWidget* list, QWidget* parent = nullptr);

    int paneWidth() const { return paneWidth_; }
    // Sets the pane's width and lays both sides out again.
    void setPaneWidth(int pixels);
    QWidget* pane() const { return pane_; }
    QWidget* list() const { return list_; }

signals:
    // The left pane changed size: its contents follow.
    void paneResized();
    void hovered();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutPanes();

    QWidget* pane_;
    QWidget* list_;
    int paneWidth_ = 316;
    bool dragging_ = false;
};

} // namespace sonolux
