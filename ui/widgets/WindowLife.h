#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace sonolux {

class Sono;
class TrayIcon;
class VuBoxButton;
class WindowDrag;
class WindowShaper;

// The main window's life outside its ordinary frame: the tray icon and its
// menu, minimising to the tray, the shapes (mini view, transparent view),
// the VU box's small pictures, moving the window by its display, the
// animated opening and closing, and the About window.
class WindowLife : public QObject
{
    Q_OBJECT
public:
    explicit WindowLife(Sono& sono);
    ~WindowLife() override;

    // The parts of the window the shapes and the dragging are made of: the
    // display, the VU box, the playlist and the top tool-bar band (the last
    // two may be null).
    void setParts(QWidget* display, QWidget* vuBox, QWidget* playlist, QWidget* toolBand);

    TrayIcon& tray() const { return *tray_; }
    WindowShaper& shaper() const { return *shaper_; }
    // Image4(2), Image4(3), Image4(4).
    VuBoxButton* smallPicture(int index) const;

public slots:
    // SetTrayTip with an immediate refresh.
    void setTrayTip(const QString& text);
    // "Restaurer": the normal state, visible, and the item hides again.
    void restore();
    // The About window, unless it is visible.
    void showAbout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relabel();
    void minimised();
    void prepareMenu();

    Sono& sono_;
    TrayIcon* tray_;
    WindowShaper* shaper_;
    WindowDrag* drag_;
    QPointer<VuBoxButton> pictures_[3];
    bool firstShowDone_ = false;
};

// Installs the window's life into the main window: the tray icon is added at
// once, the menus it serves enabled and connected.
WindowLife& InstallWindowLife(Sono& sono);

} // namespace sonolux
