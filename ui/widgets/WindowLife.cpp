/*
 * Builds and wires the main window's extras once, in the constructor. It adds Restore and About to
 * the File menu, creates a TrayIcon on that menu, a WindowShaper and a WindowDrag, and places
 * three VuBoxButtons into the VU box. An event filter on the main window watches minimising, which
 * shows Restore and may hide the window to the tray, and the first Show, which plays the opening
 * animation. closing removes the tray icon, and closed plays the shrink toward the pointer.
 * setParts later hands the shaper and the drag their widgets.
 */
#include "ui/widgets/WindowLife.h"

#include "core/AppState.h"
#include "core/PlaybackControl.h"
#include "core/Seam.h"
#include "core/TextTable.h"
#include "resources/SkinArt.h"
#include "ui/Sono.h"
#include "ui/TransitionOrigin.h"
#include "ui/widgets/AnimatedTransition.h"
#include "ui/widgets/FrmAbout.h"
#include "ui/widgets/TrayIcon.h"
#include "ui/widgets/VuBoxButton.h"
#include "ui/widgets/WindowDrag.h"
#include "ui/widgets/WindowShaper.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace sonolux {
namespace {

QString byLanguage(const char* french, const char* inEnglish)
{
    // A LanguageOffset of 1000 selects the English text; any other offset gives the French one.
    return QString::fromUtf8(LanguageOffset() == 1000 ? inEnglish : french);
}

// Nobody sees an animation on a screen that does not exist.
bool screenIsReal()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

} // namespace

WindowLife::WindowLife(Sono& sono) : QObject(&sono), sono_(sono)
{
    setObjectName(QStringLiteral("WindowLife"));
    QMenu* file = sono_.menu(MainMenu::File);
    QAction* restoreItem = sono_.action(MainAction::Restore);
    QAction* about = sono_.action(MainAction::About);
    QAction* quit = sono_.action(MainAction::Quit);
    // The "&Fichier" menu doubles as the tray's menu; it ends with Restore,
    // About and Quit.
    if (!file->actions().contains(restoreItem)) {
        // The contains check stops a second run from inserting Restore and About twice; both go
        // just before Quit.
        file->insertAction(quit, restoreItem);
        file->insertAction(quit, about);
    }
    restoreItem->setEnabled(true);
    // Restore stays enabled but hidden until the window is minimised; minimised, restore and the
    // event filter switch its visibility.
    restoreItem->setVisible(false);
    connect(restoreItem, &QAction::triggered, this, &WindowLife::restore);
    about->setEnabled(true);
    connect(about, &QAction::triggered, this, &WindowLife::showAbout);

    tray_ = new TrayIcon(&sono_, file, this);
    // Without a PlaybackControl provider, the tray's next request does nothing.
    connect(tray_, &TrayIcon::nextRequested, this, [] {
        if (PlaybackControl* playback = Seam<PlaybackControl>::provider())
            playback->command(TransportCommand::Next);
    });
    connect(tray_, &TrayIcon::menuAboutToPopUp, this, &WindowLife::prepareMenu);
    // The lookup captures the tray pointer, so it is cleared on closed and in the destructor
    // before the tray can go away.
    SetTrayAreaLookup([tray = tray_] { return tray->area(); });
    tray_->add();

    shaper_ = new WindowShaper(sono_, this);
    drag_ = new WindowDrag(this);

    // The VU box's small pictures, where its picture is drawn for them.
    const int pictures[3] = {SkinArt::Minimise, SkinArt::MiniView, SkinArt::Close};
    for (int i = 0; i < 3; ++i) {
        // Created without a parent; addVuBoxPicture places each one at its designed position, and
        // the destructor deletes any that still has no parent.
        pictures_[i] = new VuBoxButton(pictures[i]);
        pictures_[i]->setObjectName(QStringLiteral("Image4(%1)").arg(i + 2));
        sono_.addVuBoxPicture(pictures_[i], SkinArt::designedPosition(pictures[i]));
    }
    connect(pictures_[0], &QAbstractButton::clicked, &sono_, &QWidget::showMinimized);
    connect(pictures_[1], &QAbstractButton::clicked, shaper_, &WindowShaper::toggleMiniView);
    connect(pictures_[2], &QAbstractButton::clicked, &sono_, &QWidget::close);

    sono_.installEventFilter(this);
    // Every layout ends with the window's shape.
    connect(&sono_, &Sono::laidOut, shaper_, &WindowShaper::reshapeSoon);
    connect(&sono_, &Sono::languageChanged, this, &WindowLife::relabel);
    connect(&sono_, &Sono::closing, this, [this] { tray_->remove(); });
    connect(&sono_, &Sono::closed, this, [this] {
        SetTrayAreaLookup({});
        // A hidden or minimised window skips the animation.
        if (!sono_.isVisible() || sono_.isMinimized())
            return;
        // The window shrinks toward the pointer; the program waits for it,
        // briefly, before it ends.
        const QRect frame = sono_.frameGeometry();
        const QRect pointer = TransitionOriginRect(static_cast<int>(TransitionOrigin::MousePointer),
                                                   CurrentTransitionScene(&sono_));
        sono_.hide();
        if (screenIsReal())
            FlyTransition(frame, pointer, true);
    });
    relabel();
}

WindowLife::~WindowLife()
{
    SetTrayAreaLookup({});
    // Pictures never placed are nobody's children.
    for (const QPointer<VuBoxButton>& picture : pictures_) {
        if (picture && !picture->parent())
            delete picture.data();
    }
}

VuBoxButton* WindowLife::smallPicture(int index) const
{
    // Indexes follow the object names: 2 gives pictures_[0] and 4 gives pictures_[2]; any other
    // index gives null.
    return index >= 2 && index <= 4 ? pictures_[index - 2] : nullptr;
}

void WindowLife::setParts(QWidget* display, QWidget* vuBox, QWidget* playlist, QWidget* toolBand)
{
    shaper_->setParts(display, vuBox, playlist, toolBand);
    // Only the display and the VU box drag the window; the playlist and the tool band go to the
    // shaper alone.
    drag_->watch(display);
    drag_->watch(vuBox);
}

void WindowLife::relabel()
{
    pictures_[0]->setTip(byLanguage("Réduire", "Minimize"));
    pictures_[1]->setTip(
        byLanguage("Mini affichage : le panneau seul", "Mini view: the panel alone"));
    pictures_[2]->setTip(LoadText(Text::Close));
}

void WindowLife::setTrayTip(const QString& text)
{
    tray_->setTip(text);
}

void WindowLife::restore()
{
    sono_.showNormal();
    sono_.raise();
    sono_.activateWindow();
    sono_.action(MainAction::Restore)->setVisible(false);
}

void WindowLife::showAbout()
{
    ShowAboutWindow(&sono_);
}

void WindowLife::prepareMenu()
{
    QAction* restoreItem = sono_.action(MainAction::Restore);
    // Restore is the menu's default item only while it is visible, that is, while the window is
    // minimised.
    sono_.menu(MainMenu::File)->setDefaultAction(restoreItem->isVisible() ? restoreItem : nullptr);
}

void WindowLife::minimised()
{
    sono_.action(MainAction::Restore)->setVisible(true);
    // Without a task-bar button the tray icon alone is left; without a tray
    // icon the window keeps its button, or it could not be found again.
    if (!appState().ShowTaskBar && tray_->isShown())
        QTimer::singleShot(0, &sono_, [this] {
            if (sono_.isMinimized())
                sono_.hide();
        });
}

bool WindowLife::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &sono_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::WindowStateChange) {
        // Any other state change on a visible window means it is back from minimised, so Restore
        // hides again.
        if (sono_.isMinimized())
            minimised();
        else if (sono_.isVisible())
            sono_.action(MainAction::Restore)->setVisible(false);
    } else if (event->type() == QEvent::Show && !firstShowDone_) {
        // Only the first Show animates; later shows, such as a restore from the tray, do not.
        firstShowDone_ = true;
        // The main window opens from the lower right corner, unless it
        // starts in the mini view.
        if (!runState().MiniView && !sono_.isMinimized() && screenIsReal()) {
            // The animation is deferred so that it targets the frame geometry the shown window
            // ends up with.
            QTimer::singleShot(0, this, [this] {
                FlyTransition(TransitionOriginRect(static_cast<int>(TransitionOrigin::LowerRight),
                                                   CurrentTransitionScene(&sono_)),
                              sono_.frameGeometry());
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

WindowLife& InstallWindowLife(Sono& sono)
{
    // The constructor parents WindowLife to the main window, which owns it and deletes it.
    return *new WindowLife(sono);
}

} // namespace sonolux
