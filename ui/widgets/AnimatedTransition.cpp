/*
 * Animates windows growing from, and shrinking to, a transition origin. CurrentTransitionScene
 * collects the screen, the pointer, the active window and the notification area, which comes from
 * an installed lookup. TransitionOriginRect turns that scene into a rectangle, and FlyTransition
 * moves a frame-only outline widget between two rectangles. AnimatedShow shows the window first so
 * its frame is the flight's target. AnimatedHide flies from the frame while the window is still
 * visible and hides it afterwards.
 */
#include "ui/widgets/AnimatedTransition.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace sonolux {
namespace {

std::function<std::optional<QRect>()>& trayAreaLookup()
{
    // Stays empty until SetTrayAreaLookup, so scenes then carry no tray area and the tray origins
    // become an empty rectangle.
    static std::function<std::optional<QRect>()> lookup;
    return lookup;
}

QWidget* messageWindow()
{
    // The first top-level widget named "MsgForm" wins; null when there is none.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == QLatin1String("MsgForm"))
            return window;
    }
    return nullptr;
}

// The flying outline: a window's frame and caption, and nothing inside, so
// the desktop shows through without a compositor.
class TransitionGhost : public QWidget
{
public:
    // The outline never takes input or focus and is deleted when closed, which also deletes the
    // animation parented to it.
    TransitionGhost()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("TransitionGhost"));
        setAccessibleName(QStringLiteral("Transition"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_DeleteOnClose);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QRect all = rect();
        QRegion shape(all);
        const int caption = std::min(captionHeight(), all.height());
        // Example: at 100x60 the cut-out is 96x40 from (2,18), leaving the caption and a 2-pixel
        // frame. If the outline is too small for a valid inside, it stays solid.
        const QRect inside = all.adjusted(2, caption, -2, -2);
        if (inside.isValid())
            shape -= QRegion(inside);
        setMask(shape);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The whole rectangle is filled, but the mask set on resize limits what shows.
        painter.fillRect(rect(), QColor(0x12, 0x17, 0x1e));
        QLinearGradient caption(0, 0, width(), 0);
        caption.setColorAt(0, QColor(0x1f, 0x7f, 0x99));
        caption.setColorAt(1, QColor(0x70, 0xf0, 0xff));
        painter.fillRect(QRect(0, 0, width(), std::min(captionHeight(), height())), caption);
    }

private:
    static int captionHeight() { return 18; }
};

} // namespace

void SetTrayAreaLookup(std::function<std::optional<QRect>()> lookup)
{
    trayAreaLookup() = std::move(lookup);
}

TransitionScene CurrentTransitionScene(const QWidget* window)
{
    TransitionScene scene;
    QScreen* screen =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        scene.desktop = screen->geometry();
    scene.pointer = QCursor::pos();
    if (QWidget* active = QApplication::activeWindow())
        scene.activeWindow = active->frameGeometry();
    if (trayAreaLookup())
        scene.trayArea = trayAreaLookup()();
    return scene;
}

void FlyTransition(const QRect& from, const QRect& to, bool waitForIt)
{
    // Two empty ends leave nothing to fly between.
    if (from.isEmpty() && to.isEmpty())
        return;
    // An empty end is a point: the outline still has a pixel to fly to.
    const auto atLeastAPoint = [](QRect r) {
        r.setWidth(std::max(r.width(), 1));
        r.setHeight(std::max(r.height(), 1));
        return r;
    };
    auto* ghost = new TransitionGhost;
    ghost->setGeometry(atLeastAPoint(from));
    auto* flight = new QPropertyAnimation(ghost, "geometry", ghost);
    flight->setDuration(kTransitionMilliseconds);
    flight->setStartValue(atLeastAPoint(from));
    flight->setEndValue(atLeastAPoint(to));
    flight->setEasingCurve(QEasingCurve::OutCubic);
    // Closing at the end deletes the outline through WA_DeleteOnClose, so the non-waiting path
    // cleans up by itself.
    QObject::connect(flight, &QPropertyAnimation::finished, ghost, &QWidget::close);
    ghost->show();
    if (!waitForIt) {
        flight->start();
        return;
    }
    // The outline may already be deleted when the loop returns, so it is reached only through this
    // guard.
    QPointer<TransitionGhost> guard(ghost);
    QEventLoop loop;
    QObject::connect(flight, &QPropertyAnimation::finished, &loop, &QEventLoop::quit);
    // However busy the machine, the wait ends shortly after the flight should have.
    QTimer::singleShot(kTransitionMilliseconds + 70, &loop, &QEventLoop::quit);
    flight->start();
    // User input is held back during the wait, while timers and painting still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (guard)
        guard->close();
}

void AnimatedShow(QWidget* window, int origin, bool withMessage)
{
    if (!window)
        return;
    const TransitionScene scene = CurrentTransitionScene(window);
    window->show();
    window->raise();
    FlyTransition(TransitionOriginRect(origin, scene), window->frameGeometry());
    if (withMessage) {
        if (QWidget* message = messageWindow()) {
            message->adjustSize();
            const QSize size = message->frameGeometry().size();
            const QRect& desktop = scene.desktop;
            // Centred across the screen, its bottom 4 pixels above the window.
            const int left = desktop.x() + (desktop.width() - size.width()) / 2;
            const int top = window->frameGeometry().top() - 4 - size.height();
            // Kept from going above or left of the screen when the window sits high.
            message->move(std::max(left, desktop.x()), std::max(top, desktop.y()));
            // The window is painted at once, before the message shows over it.
            window->repaint();
            message->show();
        }
    }
    // Focus goes to the window only after the flight and the message.
    window->activateWindow();
}

void AnimatedHide(QWidget* window, int origin, bool alsoMessage)
{
    if (!window || !window->isVisible())
        return;
    // Tray origins keep the message visible even when alsoMessage is set.
    const bool toTray = origin == static_cast<int>(TransitionOrigin::TrayArea) ||
                        origin == static_cast<int>(TransitionOrigin::TrayAreaToo);
    if (!toTray && alsoMessage) {
        if (QWidget* message = messageWindow(); message && message->isVisible())
            message->hide();
    }
    FlyTransition(window->frameGeometry(),
                  TransitionOriginRect(origin, CurrentTransitionScene(window)));
    window->hide();
    window->close();
}

} // namespace sonolux
