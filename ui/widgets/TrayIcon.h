#pragma once

#include "ui/TrayGesture.h"
#include "ui/TrayTip.h"

#include <QObject>
#include <QRect>

#include <optional>

class QMenu;
class QWidget;
class QSystemTrayIcon;

namespace sonolux {

// The program's icon in the desktop's notification area, from the main
// window's load to its closing. A desktop without a notification area gets
// no icon, and the program says nothing about it.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    // menu: the "&Fichier" menu, popped up by a right press on the icon. The
    // icon answers only while the main window is enabled and no modal window
    // keeps it busy (a folder scan).
    TrayIcon(QWidget* mainWindow, QMenu* menu, QObject* parent = nullptr);
    ~TrayIcon() override;

    // AddTrayIcon / RemoveTrayIcon.
    void add();
    void remove();
    // True while the icon is in a notification area.
    bool isShown() const;
    // Where the icon is on the screen, when it is shown and the area says.
    std::optional<QRect> area() const;

    // SetTrayTip then RefreshTrayIcon: the tip follows the track at once.
    void setTip(const QString& text);
    const TrayTip& tip() const { return tip_; }

    // A gesture over the icon: the response it gets, then a refresh.
    // receiverEnabled is false while a window keeps the main window busy.
    TrayResponse handle(TrayGesture gesture, bool receiverEnabled);
    // A gesture from the notification area: the main window is busy while
    // it is disabled or a modal window (the scan window among them) is open.
    TrayResponse activate(TrayGesture gesture);

signals:
    // The transport's "next".
    void nextRequested();
    // Asks whoever owns the menu to make it ready (the default item) before
    // it pops up.
    void menuAboutToPopUp();

private:
    void refresh();
    void popUpMenu();

    QWidget* mainWindow_;
    QMenu* menu_;
    QSystemTrayIcon* icon_ = nullptr;
    TrayTip tip_;
};

} // namespace sonolux
