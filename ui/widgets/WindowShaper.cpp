#include "ui/widgets/WindowShaper.h"

#include "core/AppState.h"
#include "core/Preferences.h"
#include "ui/Decoration.h"
#include "ui/Sono.h"
#include "ui/WindowShapes.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QStatusBar>

namespace sonolux {

WindowShaper::WindowShaper(Sono& sono, QObject* parent) : QObject(parent), sono_(sono)
{
    // Shapes follow the layout, which settles after the resize that asked
    // for it: one pass once the events of the moment are done.
    relayout_.setSingleShot(true);
    relayout_.setInterval(0);
    connect(&relayout_, &QTimer::timeout, this, [this] {
        shapePanel();
        applyShape();
    });
    sono_.installEventFilter(this);

    QAction* onTop = sono_.action(MainAction::OnTop);
    onTop->setChecked(false);
    onTop->setEnabled(false);
    connect(onTop, &QAction::triggered, this, [this](bool on) {
        if (inMiniView())
            SetTopmost(&sono_, on);
    });
}

void WindowShaper::setParts(QWidget* display, QWidget* vuBox, QWidget* playlist, QWidget* toolBand)
{
    for (QWidget* old : {display_.data(), vuBox_.data(), playlist_.data(), toolBand_.data()}) {
        if (old)
            old->removeEventFilter(this);
    }
    display_ = display;
    vuBox_ = vuBox;
    playlist_ = playlist;
    toolBand_ = toolBand;
    for (QWidget* part : {display, vuBox, playlist, toolBand}) {
        if (part)
            part->installEventFilter(this);
    }
    relayout_.start();
}

void WindowShaper::reshapeSoon()
{
    if (!shaping_)
        relayout_.start();
}

bool WindowShaper::inMiniView() const
{
    return runState().MiniView;
}

QRect WindowShaper::inWindow(const QWidget* part) const
{
    if (!part || !part->isVisibleTo(&sono_))
        return QRect();
    return QRect(part->mapTo(&sono_, QPoint(0, 0)), part->size());
}

void WindowShaper::shapePanel()
{
    if (!display_)
        return;
    QWidget* panel = display_->parentWidget();
    // Only a panel made of the display and the VU box takes the outline; a
    // display that shares its parent with the rest of the window does not.
    if (!panel || panel == &sono_ || panel == sono_.centralWidget())
        return;
    const QRect display(display_->pos(), display_->size());
    const QRect vuBox =
        vuBox_ && vuBox_->parentWidget() == panel ? QRect(vuBox_->pos(), vuBox_->size()) : QRect();
    panel->setMask(PanelOutline(display, vuBox));
}

void WindowShaper::setFramed(bool framed)
{
    const bool frameless = sono_.windowFlags().testFlag(Qt::FramelessWindowHint);
    if (frameless == !framed)
        return;
    // The panel stays where it is on the screen: the inner area keeps its
    // place and size while the frame comes or goes around it.
    const QRect inner = sono_.geometry();
    const bool visible = sono_.isVisible();
    sono_.setWindowFlag(Qt::FramelessWindowHint, !framed);
    if (visible) {
        sono_.setGeometry(inner);
        sono_.show();
    }
}

void WindowShaper::recordMiniView(bool on)
{
    runState().MiniView = on;
    // Every layout applies a shape again; the store is written on a change.
    if (recorded_ && *recorded_ == on)
        return;
    WritePref(QStringLiteral("MiniView"), on ? QStringLiteral("True") : QStringLiteral("False"));
    recorded_ = on;
}

void WindowShaper::shapeMiniView()
{
    shaping_ = true;
    setFramed(false);
    const QRect display = inWindow(display_);
    const QRect vuBox = inWindow(vuBox_);
    QRegion shape = PanelOutline(display, vuBox);
    if (shape.isEmpty()) // nothing to show would leave an unreachable window
        shape = QRegion(sono_.rect());
    sono_.setMask(shape);
    recordMiniView(true);
    QAction* onTop = sono_.action(MainAction::OnTop);
    onTop->setEnabled(true);
    SetTopmost(&sono_, onTop->isChecked());
    shaping_ = false;
}

void WindowShaper::shapeFull()
{
    shaping_ = true;
    setFramed(true);
    sono_.clearMask();
    recordMiniView(false);
    shaping_ = false;
}

void WindowShaper::shapeTransparent()
{
    shaping_ = true;
    setFramed(true);
    TransparentLayout layout;
    layout.window = sono_.size();
    const QMenuBar* bar = sono_.menuBar();
    if (bar && bar->isVisible() && !bar->isNativeMenuBar())
        layout.innerTop = bar->geometry().bottom() + 1;
    layout.playlist = inWindow(playlist_);
    layout.folded =
        !playlist_ || !playlist_->isVisibleTo(&sono_) || playlist_->visibleRegion().isEmpty();
    layout.display = inWindow(display_);
    layout.vuBox = inWindow(vuBox_);
    layout.toolBand = inWindow(toolBand_);
    if (appState().ShowStatus && sono_.statusBar()->isVisible())
        layout.statusBar = inWindow(sono_.statusBar());
    sono_.setMask(TransparentRegion(layout));
    recordMiniView(false);
    shaping_ = false;
}

void WindowShaper::applyShape()
{
    if (inMiniView()) {
        shapeMiniView();
        return;
    }
    if (sono_.windowState() == Qt::WindowNoState && sono_.isVisible()) {
        const QRect frame = sono_.frameGeometry();
        if (frame.left() < 0 || frame.top() < 0)
            sono_.move(std::max(frame.left(), 0), std::max(frame.top(), 0));
    }
    if (appState().ShowTrans)
        shapeTransparent();
    else
        shapeFull();
}

void WindowShaper::toggleMiniView()
{
    if (inMiniView()) {
        sono_.action(MainAction::OnTop)->setEnabled(false);
        SetTopmost(&sono_, false);
        recordMiniView(false);
        applyShape();
    } else {
        shapeMiniView();
    }
}

bool WindowShaper::eventFilter(QObject* watched, QEvent* event)
{
    // The main window's own layouts announce themselves (laidOut); its parts
    // may also move or come and go on their own.
    switch (event->type()) {
    case QEvent::Show:
        reshapeSoon();
        break;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Hide:
        if (watched != &sono_)
            reshapeSoon();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sonolux
