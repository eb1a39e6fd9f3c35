/*
 * Wraps a QSystemTrayIcon that exists only between add and remove; a null icon_ marks the absent
 * state, and each method checks it. Activations from the system become TrayGestures and go through
 * ResponseToTrayGesture with the main window's availability. The response pops up the menu or
 * emits nextRequested. The tip lives in a TrayTip, and refresh copies its current text to the icon
 * only when the text differs.
 */
#include "ui/widgets/TrayIcon.h"

#include "resources/SkinArt.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

namespace sonolux {
namespace {

// Trigger and Unknown fall through to LeftUp, so an unlisted activation counts as a plain left
// click.
TrayGesture gestureOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        return TrayGesture::RightDown;
    case QSystemTrayIcon::DoubleClick:
        return TrayGesture::LeftDoubleClick;
    case QSystemTrayIcon::MiddleClick:
        return TrayGesture::MiddleClick;
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::Unknown:
        break;
    }
    return TrayGesture::LeftUp;
}

} // namespace

TrayIcon::TrayIcon(QWidget* mainWindow, QMenu* menu, QObject* parent)
    : QObject(parent), mainWindow_(mainWindow), menu_(menu)
{}

TrayIcon::~TrayIcon()
{
    remove();
}

void TrayIcon::add()
{
    // A second add while an icon exists does nothing. So does add on a desktop without a tray,
    // which leaves isShown false.
    if (icon_ || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    icon_ = new QSystemTrayIcon(SkinArt::appIcon(), this);
    icon_->setObjectName(QStringLiteral("PictIcon"));
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) { activate(gestureOf(r)); });
    refresh();
    icon_->show();
}

void TrayIcon::remove()
{
    if (!icon_)
        return;
    icon_->hide();
    delete icon_;
    icon_ = nullptr;
}

bool TrayIcon::isShown() const
{
    return icon_ && icon_->isVisible();
}

std::optional<QRect> TrayIcon::area() const
{
    if (!isShown())
        return std::nullopt;
    const QRect geometry = icon_->geometry();
    if (geometry.isEmpty())
        return std::nullopt;
    return geometry;
}

void TrayIcon::setTip(const QString& text)
{
    tip_.set(text);
    refresh();
}

TrayResponse TrayIcon::handle(TrayGesture gesture, bool receiverEnabled)
{
    const TrayResponse response = ResponseToTrayGesture(gesture, receiverEnabled);
    switch (response) {
    case TrayResponse::PopUpFileMenu:
        popUpMenu();
        break;
    case TrayResponse::NextTrack:
        emit nextRequested();
        break;
    case TrayResponse::None:
        break;
    }
    refresh();
    return response;
}

TrayResponse TrayIcon::activate(TrayGesture gesture)
{
    // With no main window given, the icon counts as enabled; a modal widget anywhere in the
    // application makes it busy.
    const bool enabled = !mainWindow_ || mainWindow_->isEnabled();
    return handle(gesture, enabled && !QApplication::activeModalWidget());
}

void TrayIcon::refresh()
{
    const QString& shown = tip_.refresh();
    if (icon_ && icon_->toolTip() != shown)
        icon_->setToolTip(shown);
}

void TrayIcon::popUpMenu()
{
    if (!menu_)
        return;
    emit menuAboutToPopUp();
    // Centred on the pointer, kept on its screen.
    const QPoint pointer = QCursor::pos();
    const QSize size = menu_->sizeHint();
    // Example: a pointer at x 500 and a menu 200 wide give x 400. If the screen's available area
    // ends at right 1919, x is clamped to at most 1719, and the max keeps the range valid for a
    // menu wider than the screen. A menu that would run below the bottom opens above the pointer
    // instead.
    QPoint at(pointer.x() - size.width() / 2, pointer.y());
    if (QScreen* screen = QGuiApplication::screenAt(pointer)) {
        const QRect area = screen->availableGeometry();
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        if (at.y() + size.height() > area.bottom())
            at.setY(std::max(area.top(), pointer.y() - size.height()));
    }
    menu_->popup(at);
}

} // namespace sonolux
