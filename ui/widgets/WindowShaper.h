#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class QAction;
class QWidget;

namespace sonolux {

class Sono;

// The main window's shapes: the whole window, the mini view that shows
// nothing but the control panel, and the transparent view that lets the
// desktop show around the playlist, the panel and the bars. Each shape is
// applied again after every layout while it holds, and each records in the
// "MiniView" preference whether the next start opens in the mini view.
class WindowShaper : public QObject
{
    Q_OBJECT
public:
    explicit WindowShaper(Sono& sono, QObject* parent = nullptr);

    // The parts the shapes are made of. display is the skin's display
    // picture; the control panel is the widget that holds it. vuBox and
    // toolBand may be null.
    void setParts(QWidget* display, QWidget* vuBox, QWidget* playlist, QWidget* toolBand);

    // ShapePanel: the control panel itself takes the panel outline, so the
    // band behind it shows around it.
    void shapePanel();
    // ShapeMiniView, ShapeFull, ShapeTransparent.
    void shapeMiniView();
    void shapeFull();
    void shapeTransparent();
    // The end of every layout: the mini view's shape while it holds; else,
    // in the normal state, a window off the screen's top or left edge comes
    // back to it, then the transparent or the full shape.
    void applyShape();
    // The mini-view picture: leaves the mini view (out of the topmost layer,
    // back on the screen, the normal shape) or enters it.
    void toggleMiniView();

    bool inMiniView() const;

public slots:
    // Applies the shapes once the events of the moment are handled (the
    // layout that asked for it has settled by then); many asks, one pass.
    void reshapeSoon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFramed(bool framed);
    void recordMiniView(bool on);
    QRect inWindow(const QWidget* part) const;

    Sono& sono_;
    QPointer<QWidget> display_;
    QPointer<QWidget> vuBox_;
    QPointer<QWidget> playlist_;
    QPointer<QWidget> toolBand_;
    QTimer relayout_;
    bool shaping_ = false;
    std::optional<bool> recorded_;
};

} // namespace sonolux
