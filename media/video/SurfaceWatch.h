#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWindow;

namespace sonolux {

// Tells once that a window is about to lose its native window (the window,
// or the widget it belongs to, is going away), while that native window
// still exists: what draws into it can let go in time.
class SurfaceWatch : public QObject
{
public:
    SurfaceWatch(QWindow* window, std::function<void()> going);
    ~SurfaceWatch() override;
    // No more telling; safe from inside the call it makes.
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> window_;
    std::function<void()> going_;
};

} // namespace sonolux
