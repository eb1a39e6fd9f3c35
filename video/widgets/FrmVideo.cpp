/*
 * Builds and runs the video window: a native surface that the MCI device draws into, a command bar
 * with a position slider, and a "mnuVideo" menu whose key-bearing items are also window actions.
 * All device talk goes through `host_` (queries, commands, speed, slider moves). PlaceVideo must
 * run after a device is open: it reads the picture size, hands over the surface id and sizes the
 * window through SizeVideo, which keeps the chosen size in sizeIndex_ and the full screen state in
 * fullScreen_ and sizeBeforeFullScreen_. Still pictures advance through slideTimer_, driven by
 * slideshowOn_ and slideDelayMs_ in applySlideshow.
 */
#include "video/widgets/FrmVideo.h"

#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "media/mci/MciCommand.h"
#include "platform/Folders.h"
#include "playback/DeviceNumber.h"
#include "resources/SkinArt.h"
#include "video/ScreenshotName.h"
#include "video/SlideshowDelay.h"
#include "video/VideoSpeed.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace sonolux {

namespace {

// A text of the table, or the design caption when the table has none.
QString textOr(int number, const char* fallback)
{
    // An empty table entry means the built-in caption is used.
    const QString t = LoadText(number);
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

} // namespace

// buildMenu must run before buildToolBar, which finds the menu's actions by name, and both before
// the preference reads below, which use mnuCenter_, mnuOnTop_, mnuShowBar_ and tbrVideo_.
FrmVideo::FrmVideo(VideoHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), slideDelayMs_(kSlideshowDefaultMs)
{
    setObjectName(QStringLiteral("FrmVideo"));
    setWindowTitle(QStringLiteral("Video"));
    setWindowIcon(parent ? parent->windowIcon() : QApplication::windowIcon());

    ecran_ = new QWidget(this);
    ecran_->setObjectName(QStringLiteral("Ecran"));
    ecran_->setAccessibleName(QStringLiteral("Ecran"));
    // A native window of its own is what gives the surface a winId to hand to the device; the
    // black fill shows wherever the player draws nothing.
    ecran_->setAttribute(Qt::WA_NativeWindow);
    ecran_->setAttribute(Qt::WA_OpaquePaintEvent);
    ecran_->setAutoFillBackground(true);
    ecran_->setFocusPolicy(Qt::StrongFocus);
    QPalette black = ecran_->palette();
    black.setColor(QPalette::Window, Qt::black);
    ecran_->setPalette(black);
    // Lets a right-click or a double-click on the surface open the menu or go to the next item,
    // see eventFilter.
    ecran_->installEventFilter(this);

    // Created without a parent; buildToolBar puts it into the bar with addWidget.
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("Slider1"));
    slider_->setAccessibleName(QStringLiteral("Position"));
    // The slider never takes keyboard focus, so keys stay with the window and its shortcuts.
    slider_->setFocusPolicy(Qt::NoFocus);
    slider_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    buildMenu();
    buildToolBar();

    slideTimer_.setObjectName(QStringLiteral("SlideTimer"));
    slideTimer_.setInterval(slideDelayMs_);
    connect(&slideTimer_, &QTimer::timeout, this,
            [this] { previousOrNext(TransportCommand::Next); });
    connect(slider_, &QSlider::sliderPressed, this, [this] { host_.sliderPressed(); });
    // The second argument is whether the left mouse button is held at that moment.
    connect(slider_, &QSlider::sliderMoved, this, [this](int value) {
        host_.sliderMoved(value, QGuiApplication::mouseButtons() & Qt::LeftButton);
    });
    connect(slider_, &QSlider::sliderReleased, this,
            [this] { host_.sliderReleased(slider_->value()); });

    // What the window starts with each time it is built.
    mnuCenter_->setChecked(ReadPrefBool(QStringLiteral("VideoCenter"), true));
    // The stored preference wins; the shared state's current value is only the default.
    appState().VidOnTop = ReadPrefBool(QStringLiteral("VidOnTop"), appState().VidOnTop);
    mnuOnTop_->setChecked(appState().VidOnTop);
    setOnTop(appState().VidOnTop);
    appState().VideoShowBar = ReadPrefBool(QStringLiteral("VideoShowBar"), appState().VideoShowBar);
    mnuShowBar_->setChecked(appState().VideoShowBar);
    tbrVideo_->setVisible(appState().VideoShowBar);
    // 320x240 for the picture plus the bar's height when shown; layoutScreen places the children
    // by hand, as no layout manager is set.
    resize(320, 240 + (appState().VideoShowBar ? tbrVideo_->sizeHint().height() : 0));
    layoutScreen();
}

QAction* FrmVideo::addItem(QMenu* menu, const QString& name, const QString& caption,
                           const QKeySequence& key)
{
    auto* a = menu->addAction(caption);
    a->setObjectName(name);
    // Only items with a key become window actions, and those are the ones keyPressEvent scans.
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        // The keys work while the menu is closed.
        addAction(a);
    }
    return a;
}

QAction* FrmVideo::item(const QString& name) const
{
    // Searches recursively, so the items of every submenu are found; null when no object carries
    // the name.
    return mnuVideo_->findChild<QAction*>(name);
}

void FrmVideo::buildMenu()
{
    mnuVideo_ = new QMenu(this);
    mnuVideo_->setObjectName(QStringLiteral("mnuVideo"));

    mnuPic_ = addItem(mnuVideo_, QStringLiteral("mnuPic"), QStringLiteral("Temps d'affichage"),
                      QKeySequence(Qt::CTRL | Qt::Key_F1));
    // Hidden until PlaceVideo meets a device with no length (a still picture).
    mnuPic_->setVisible(false);
    connect(mnuPic_, &QAction::triggered, this, [this] {
        // The handler checks visibility itself, so Ctrl+F1 does nothing while the item is hidden.
        if (mnuPic_->isVisible())
            askSlideDelay();
    });

    QMenu* cmd = mnuVideo_->addMenu(textOr(Text::Commands, "Commandes"));
    cmd->setObjectName(QStringLiteral("mnuCommands"));
    // The toolbar reaches these four items by the names mnuCmd_0 to mnuCmd_3, so their order
    // matters.
    const struct
    {
        const char* caption;
        Qt::Key key;
        TransportCommand command;
    } commands[] = {{"Pause On/Off", Qt::Key_F1, TransportCommand::PauseResume},
                    {"Lecture", Qt::Key_F2, TransportCommand::Play},
                    {"Précédent", Qt::Key_F3, TransportCommand::Previous},
                    {"Suivant", Qt::Key_F4, TransportCommand::Next}};
    for (int i = 0; i < 4; ++i) {
        auto* a = addItem(cmd, QStringLiteral("mnuCmd_%1").arg(i),
                          QString::fromUtf8(commands[i].caption), QKeySequence(commands[i].key));
        const TransportCommand c = commands[i].command;
        // Every command goes through previousOrNext, which ends the slideshow for Previous and
        // Next.
        connect(a, &QAction::triggered, this, [this, c] { previousOrNext(c); });
    }
    cmd->addSeparator();
    auto* shot =
        addItem(cmd, QStringLiteral("mnuCapture"), textOr(Text::Screenshot, "Photo d'écran"),
                QKeySequence(Qt::CTRL | Qt::Key_X));
    // The path capture returns is not used here.
    connect(shot, &QAction::triggered, this, [this] { capture(); });

    QMenu* size = mnuVideo_->addMenu(textOr(Text::VideoSize, "Taille"));
    size->setObjectName(QStringLiteral("mnuSize"));
    // Row i is VideoSize i; a text number of 0 means the caption is used as written.
    const struct
    {
        int text;
        const char* caption;
        QKeySequence key;
    } sizes[] = {{Text::SizeHalf, "Moitié", QKeySequence(Qt::Key_F5)},
                 {0, "Normal", QKeySequence(Qt::Key_F6)},
                 {0, "Double", QKeySequence(Qt::Key_F7)},
                 {Text::SizeQuarterScreen, "1/4 écran", QKeySequence(Qt::Key_F8)},
                 {Text::SizeHalfScreen, "1/2 écran", QKeySequence(Qt::Key_F9)},
                 {Text::SizeMaximised, "Agrandi", QKeySequence(Qt::Key_F11)},
                 {Text::SizeFullScreen, "Plein écran", QKeySequence(Qt::Key_F12)},
                 {Text::SizeCustom, "Personnalisé", QKeySequence()}};
    for (int i = 0; i < kVideoSizeCount; ++i) {
        const QString caption = sizes[i].text ? textOr(sizes[i].text, sizes[i].caption)
                                              : QString::fromUtf8(sizes[i].caption);
        auto* a = addItem(size, QStringLiteral("mnuSize2_%1").arg(i), caption, sizes[i].key);
        // `i` is passed on as the VideoSize value.
        connect(a, &QAction::triggered, this, [this, i] { chooseSize(i); });
    }

    QMenu* speed = mnuVideo_->addMenu(textOr(Text::VideoSpeed, "Vitesse"));
    speed->setObjectName(QStringLiteral("mnuSpeed"));
    const struct
    {
        int text;
        const char* caption;
        Qt::Key key;
    } speeds[] = {{Text::SpeedSlowest, "Image par image", Qt::Key_F8},
                  {0, "Ralentie", Qt::Key_F5},
                  {0, "Normal", Qt::Key_F6},
                  {0, "Accélérée", Qt::Key_F7},
                  {Text::SpeedFastest, "A fond", Qt::Key_F9}};
    // The speed keys all carry Ctrl, so they do not collide with the bare F5 to F9 of "Taille".
    for (int i = 0; i < kVideoSpeedItems; ++i) {
        const QString caption = speeds[i].text ? textOr(speeds[i].text, speeds[i].caption)
                                               : QString::fromUtf8(speeds[i].caption);
        auto* a = addItem(speed, QStringLiteral("mnuSpeed2_%1").arg(i), caption,
                          QKeySequence(Qt::CTRL | speeds[i].key));
        a->setCheckable(true);
        // Item 2 ("Normal", 1000) starts checked; without an action group, chooseSpeed,
        // followMainSpeedItem and stepSpeed keep at most one item checked.
        a->setChecked(i == 2);
        connect(a, &QAction::triggered, this, [this, i] { chooseSpeed(i); });
        // speedItems_ holds the items in menu order, so an index there is the speed item number.
        speedItems_.append(a);
    }
    speed->addSeparator();
    // Only the numeric pad's minus and plus step the speed.
    auto* slower =
        addItem(speed, QStringLiteral("mnuSpeed3_0"), QStringLiteral("Moins vite (Ctrl + MOINS)"),
                QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus));
    connect(slower, &QAction::triggered, this, [this] { stepSpeed(-1); });
    auto* faster =
        addItem(speed, QStringLiteral("mnuSpeed3_1"), QStringLiteral("Plus vite (Ctrl + PLUS)"),
                QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus));
    connect(faster, &QAction::triggered, this, [this] { stepSpeed(+1); });

    QMenu* options = mnuVideo_->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    // These three items are checkable, and triggered hands their new state to the handlers below.
    mnuShowBar_ =
        addItem(options, QStringLiteral("mnuShowBar"),
                textOr(Text::ControlBar, "Barre de contrôle"), QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuCenter_ = addItem(options, QStringLiteral("mnuCenter"),
                         textOr(Text::CenterWindow, "Centrer"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuOnTop_ = addItem(options, QStringLiteral("mnuOnTop"), textOr(Text::OnTop, "Premier plan"),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    for (QAction* a : {mnuShowBar_, mnuCenter_, mnuOnTop_})
        a->setCheckable(true);
    connect(mnuShowBar_, &QAction::triggered, this, [this] { toggleBar(); });
    // The choice is stored at once; turning it on recentres immediately, turning it off leaves the
    // window where it is.
    connect(mnuCenter_, &QAction::triggered, this, [this](bool on) {
        WritePrefBool(QStringLiteral("VideoCenter"), on);
        if (on)
            centre();
    });
    // The shared VidOnTop is what PlaceVideo, SizeVideo, fullScreenLeft and the constructor read
    // back.
    connect(mnuOnTop_, &QAction::triggered, this, [this](bool on) {
        appState().VidOnTop = on;
        WritePrefBool(QStringLiteral("VidOnTop"), on);
        setOnTop(on);
    });
}

void FrmVideo::buildToolBar()
{
    tbrVideo_ = new QToolBar(this);
    tbrVideo_->setObjectName(QStringLiteral("tbrVideo"));
    tbrVideo_->setAccessibleName(QStringLiteral("tbrVideo"));
    tbrVideo_->setMovable(false);
    tbrVideo_->setIconSize(QSize(16, 16));
    // The capture button shows the save picture: it saves the frame shown.
    const struct
    {
        const char* picture;
        QString tip;
        const char* name;
    } buttons[] = {
        {"options", QStringLiteral("Options"), "options"},
        {"pause", QStringLiteral("Pause (F1)"), "pause"},
        {"play", textOr(Text::PlayF2, "Lecture (F2)"), "play"},
        {"previous", textOr(Text::PreviousF3, "Précédent (F3)"), "previous"},
        {"next", textOr(Text::NextF4, "Suivant (F4)"), "next"},
        {"save", textOr(Text::CaptureFrame, "Capturer au format BMP (Ctrl + X)"), "capture"},
    };
    // Entry i serves button i; entry 0 is null because the options button opens the menu instead
    // of triggering an item.
    QAction* targets[] = {nullptr,
                          item(QStringLiteral("mnuCmd_0")),
                          item(QStringLiteral("mnuCmd_1")),
                          item(QStringLiteral("mnuCmd_2")),
                          item(QStringLiteral("mnuCmd_3")),
                          item(QStringLiteral("mnuCapture"))};
    for (int i = 0; i < 6; ++i) {
        QAction* b = tbrVideo_->addAction(SkinArt::toolbarIcon(QLatin1String(buttons[i].picture)),
                                          buttons[i].tip);
        b->setObjectName(QString::fromLatin1(buttons[i].name));
        b->setToolTip(buttons[i].tip);
        if (auto* w = tbrVideo_->widgetForAction(b))
            w->setAccessibleName(buttons[i].tip);
        if (i == 0) {
            connect(b, &QAction::triggered, this, [this] {
                // The menu drops down below the options button, or at the pointer when the button
                // has no widget.
                QWidget* button = tbrVideo_->widgetForAction(tbrVideo_->actions().first());
                mnuVideo_->popup(button ? button->mapToGlobal(QPoint(0, button->height()))
                                        : QCursor::pos());
            });
        } else {
            // A button fires its menu item, so each command has a single handler.
            connect(b, &QAction::triggered, targets[i], &QAction::trigger);
        }
    }
    // The slider sits at the place of the last button and takes the rest of
    // the bar.
    tbrVideo_->addWidget(slider_);
}

VideoWindowMetrics FrmVideo::metrics() const
{
    // Gathers the live window state that the sizing functions in VideoSizing work from.
    VideoWindowMetrics m;
    m.source = source_;
    const QScreen* s = QWidget::screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    // 1024x768 stands in only when no screen at all is reported.
    m.screen = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // While the window is hidden the frame counts as 0, so a size computed before the first show
    // treats the outer size as the inner one.
    m.frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    // isVisibleTo(this) follows the bar's own setting even while the window itself is hidden.
    m.bar = tbrVideo_->isVisibleTo(this) ? tbrVideo_->sizeHint().height() : 0;
    m.current = isVisible() ? frameGeometry() : QRect(geometry().topLeft(), size());
    m.centre = mnuCenter_->isChecked();
    return m;
}

bool FrmVideo::PlaceVideo()
{
    // An empty answer (no picture) returns false before anything changes.
    const QString answer = host_.queryDevice(QStringLiteral("where"), QStringLiteral("source"));
    const std::optional<QSize> size = SourceSizeFromWhere(answer);
    if (!size)
        return false;
    source_ = *size;
    // The surface must exist as a window before its id is handed out.
    const auto id = static_cast<quint64>(ecran_->winId());
    // winId() creates the native window if needed; its id goes to the device in decimal.
    host_.sendDevice(QStringLiteral("window"), QStringLiteral("handle %1").arg(id));
    // resizeEvent sends this again after each resize while the window is shown.
    host_.sendDevice(QStringLiteral("put"), QStringLiteral("destination"));

    // A length of 0 marks a still picture: the slider is left alone and the slideshow delay item
    // appears.
    if (DeviceNumber(host_.queryDevice(QStringLiteral("status"), QStringLiteral("length"))) != 0) {
        const PositionRange p = host_.position();
        // The blocker keeps these programmatic range and value changes from emitting signals.
        const QSignalBlocker quiet(slider_);
        slider_->setRange(static_cast<int>(p.minimum), static_cast<int>(p.maximum));
        slider_->setPageStep(static_cast<int>(p.largeChange));
        slider_->setValue(static_cast<int>(p.value));
        mnuPic_->setVisible(false);
    } else {
        mnuPic_->setVisible(true);
    }

    const bool appearing = !isVisible();
    if (appearing) {
        // A window that appears never opens at "Moitié": index 0 becomes Normal.
        if (sizeIndex_ == 0)
            sizeIndex_ = 1;
        SizeVideo(sizeIndex_);
        // A window that appears is centred whatever "Centrer" says.
        centre();
        show();
    } else {
        // An already shown window is sized again to the current choice and centred only when
        // "Centrer" is on.
        SizeVideo(sizeIndex_);
        if (mnuCenter_->isChecked())
            centre();
    }
    // Full screen clears on-top; every other size takes the stored VidOnTop, but only when it is
    // set.
    if (sizeIndex_ == int(VideoSize::FullScreen))
        setOnTop(false);
    else if (appState().VidOnTop)
        setOnTop(true);
    layoutScreen();
    // The play was started from another window (the playlist, the welcome
    // window, the command line): the picture comes in front of it, or the
    // user would see nothing happen. Focus moves only with a window that
    // appears, not with each track of a list that plays on.
    raise();
    // raise() runs for every placed picture, activation only for a window that appears.
    if (appearing)
        activateWindow();
    return true;
}

bool FrmVideo::SizeVideo(int index)
{
    // The index is clamped: 9 becomes Custom.
    const auto size = static_cast<VideoSize>(std::clamp(index, 0, kVideoSizeCount - 1));
    if (size == VideoSize::FullScreen) {
        // The question is asked once; a yes is stored in the shared state and the preferences, so
        // it is never asked again.
        if (!appState().FullOK) {
            const auto reply = QMessageBox::question(
                this, textOr(Text::AllowFullScreen, "Autoriser la fonction Plein Ecran"),
                LoadText(Text::FullScreenWarning), QMessageBox::Yes | QMessageBox::No);
            // A no returns false with nothing changed; chooseSize then restores the previous
            // index.
            if (reply != QMessageBox::Yes)
                return false;
            appState().FullOK = true;
            WritePrefBool(QStringLiteral("FullOK"), true);
        }
        const QString file = host_.queryDevice(QStringLiteral("info"), QStringLiteral("file"));
        const QString product =
            host_.queryDevice(QStringLiteral("info"), QStringLiteral("product"));
        // The suffix is compared without case, so "film.AVI" qualifies.
        if (FullScreenPossible(QFileInfo(file).suffix(), product)) {
            setOnTop(false);
            fullScreen_ = true;
        } else {
            setOnTop(appState().VidOnTop);
            fullScreen_ = false;
            // The index drops to Normal, but the window is not resized in this call.
            sizeIndex_ = int(VideoSize::Normal);
        }
        return true;
    }
    // Custom keeps whatever full screen state there was; every other size clears it.
    if (size != VideoSize::Custom)
        fullScreen_ = false;
    // Here only Custom gives nothing, since full screen returned above, and the window stays as it
    // is.
    const std::optional<QRect> outer = OuterRectForSize(size, metrics());
    if (!outer)
        return true;
    const QSize frame = metrics().frame;
    // resize() takes the inner size and move() the frame's corner, so an outer 336x303 with frame
    // 16x39 gives an inner 320x264, which layoutScreen splits into a 24-pixel bar and a 320x240
    // surface.
    resize(outer->size() - frame);
    move(outer->topLeft());
    layoutScreen();
    return true;
}

void FrmVideo::chooseSize(int index)
{
    // Refusing full screen keeps the size in use, so the question does not
    // come back with every following file.
    const int before = sizeIndex_;
    // sizeIndex_ is set before SizeVideo, which reads and may change it.
    sizeIndex_ = index;
    if (!SizeVideo(index)) {
        sizeIndex_ = before;
        return;
    }
    if (index == int(VideoSize::FullScreen) && appState().FullOK && fullScreen_) {
        // Choosing full screen again while in it keeps the size remembered the first time.
        if (before != int(VideoSize::FullScreen))
            sizeBeforeFullScreen_ = before;
        // Returns without centring or focusing the surface.
        host_.command(TransportCommand::Play);
        return;
    }
    // Other sizes recentre when "Centrer" is on, then give the surface the focus so keys reach the
    // window.
    if (mnuCenter_->isChecked())
        centre();
    ecran_->setFocus();
}

void FrmVideo::fullScreenLeft()
{
    // Does nothing unless SizeVideo has turned full screen on.
    if (!fullScreen_)
        return;
    // Back to the size the user had before full screen, so the next file
    // does not go full screen again either.
    fullScreen_ = false;
    // sizeBeforeFullScreen_ is the index chooseSize saved on entering full screen.
    sizeIndex_ = sizeBeforeFullScreen_;
    SizeVideo(sizeIndex_);
    if (mnuCenter_->isChecked())
        centre();
    setOnTop(appState().VidOnTop);
    show();
    raise();
    activateWindow();
    ecran_->setFocus();
}

void FrmVideo::chooseSpeed(int item)
{
    // Checks the chosen item and clears the others by hand.
    for (int i = 0; i < speedItems_.size(); ++i)
        speedItems_[i]->setChecked(i == item);
    // The two extreme items give the main window -1, its "no item" value.
    host_.setVideoSpeed(VideoSpeedOfItem(item), MainSpeedItemOf(item).value_or(-1));
}

void FrmVideo::followMainSpeedItem(int mainItem)
{
    // The main menu's three items are this menu's middle three.
    const int mine = mainItem >= 0 && mainItem <= 2 ? mainItem + 1 : -1;
    // Main item 0 ("Ralentie") checks item 1; any value outside 0 to 2 clears all five.
    for (int i = 0; i < speedItems_.size(); ++i)
        speedItems_[i]->setChecked(i == mine);
}

void FrmVideo::stepSpeed(int direction)
{
    // A stepped speed generally matches no fixed item, so all are cleared and the main window gets
    // -1.
    for (QAction* a : speedItems_)
        a->setChecked(false);
    // The step starts from the host's current speed: 1000 becomes 1020, or 980 going down.
    host_.setVideoSpeed(SteppedVideoSpeed(host_.videoSpeed(), direction), -1);
}

QString FrmVideo::capture()
{
    // The folder "Images" under the program folder; mkpath also succeeds when it already exists.
    const QString folder = QDir(ProgramFolder()).filePath(QStringLiteral("Images"));
    QDir().mkpath(folder);
    const QString media = host_.queryDevice(QStringLiteral("info"), QStringLiteral("file"));
    const QString path = NextScreenshotPath(folder, media, [](const QString& p) {
        // Each probe first handles pending events other than user input.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return QFileInfo::exists(p);
    });
    // An empty result means nothing was saved: the name grew too long.
    if (path.isEmpty())
        return {};
    // The device gives the decoded frame at its own size. Failing that, the
    // screen's pixels of the surface: a grab of the widget would not hold
    // the picture, which is drawn by the player, not by Qt.
    if (host_.sendDevice(QStringLiteral("capture"), QStringLiteral("as ") + MciQuoted(path)) == 0)
        return path;
    QScreen* s = ecran_->screen();
    if (!s)
        return {};
    // grabWindow reads the screen's pixels of the surface, so anything covering it is in the
    // picture.
    const QPixmap shot = s->grabWindow(ecran_->winId());
    // Any failure returns an empty path, which callers can test for.
    if (shot.isNull() || !shot.save(path, "BMP"))
        return {};
    return path;
}

void FrmVideo::askSlideDelay()
{
    bool ok = false;
    // The box offers "5"; cancelling, or an answer that is not a number of seconds, leaves the
    // delay unchanged.
    const QString answer = QInputDialog::getText(
        this, textOr(Text::SlideshowDelay, "Délai d'affichage des images"),
        LoadText(Text::SlideshowSecondsPrompt), QLineEdit::Normal, QStringLiteral("5"), &ok);
    if (!ok)
        return;
    if (const std::optional<int> ms = SlideshowIntervalFromAnswer(answer))
        setSlideDelay(*ms);
}

void FrmVideo::setSlideDelay(int ms)
{
    // A negative delay is taken as 0.
    slideDelayMs_ = std::max(0, ms);
    applySlideshow();
}

// start() restarts the countdown, so a new delay takes effect from the moment it is set.
void FrmVideo::applySlideshow()
{
    // A delay of 0 holds the show without ending it: pictures then change
    // only on Suivant, until a delay is given again.
    if (slideshowOn_ && slideDelayMs_ > 0)
        slideTimer_.start(slideDelayMs_);
    else
        slideTimer_.stop();
}

// Stops the slideshow and hides the window without closing any device, unlike closeEvent.
void FrmVideo::unloadVideo()
{
    slideshowOn_ = false;
    slideTimer_.stop();
    setOnTop(false);
    hide();
}

void FrmVideo::setSlideshow(bool on)
{
    // slideshowOn_ is also cleared by previousOrNext, unloadVideo and closeEvent.
    slideshowOn_ = on;
    applySlideshow();
}

void FrmVideo::setVideoSliderValue(qint64 value)
{
    // Blocked so the update does not emit valueChanged or rangeChanged.
    const QSignalBlocker quiet(slider_);
    // The main slider's range widens when a stream's length is learned
    // while it plays: this one follows.
    const PositionRange p = host_.position();
    // An empty range is never applied, and the range is set only when it differs.
    if (p.maximum > p.minimum &&
        (slider_->minimum() != int(p.minimum) || slider_->maximum() != int(p.maximum))) {
        slider_->setRange(static_cast<int>(p.minimum), static_cast<int>(p.maximum));
        slider_->setPageStep(static_cast<int>(p.largeChange));
    }
    // QSlider clamps a value outside its range.
    slider_->setValue(static_cast<int>(value));
}

void FrmVideo::previousOrNext(TransportCommand command)
{
    // Previous and Next end the slideshow; Pause and Play leave it as it is.
    if (command == TransportCommand::Previous || command == TransportCommand::Next) {
        slideshowOn_ = false;
        slideTimer_.stop();
    }
    host_.command(command);
}

void FrmVideo::centre()
{
    // m.current is the outer rectangle, so the frame is centred, not only the surface.
    const VideoWindowMetrics m = metrics();
    move(CentredIn(m.current, m.screen).topLeft());
}

// Before the native window exists the flag is set on the widget itself.
void FrmVideo::setOnTop(bool onTop)
{
    // Changing the widget's flags would make a new native window and cut
    // the player off its surface: the hint goes to the existing window.
    if (QWindow* w = windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, onTop);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void FrmVideo::toggleBar()
{
    // Flips the shared setting, stores it, and updates the menu check and the bar.
    const bool show = !appState().VideoShowBar;
    appState().VideoShowBar = show;
    WritePrefBool(QStringLiteral("VideoShowBar"), show);
    mnuShowBar_->setChecked(show);
    tbrVideo_->setVisible(show);
    // Resizing keeps the picture's size as the bar comes or goes; with Custom the window keeps its
    // outer size and the surface grows or shrinks instead.
    if (sizeIndex_ != int(VideoSize::Custom)) {
        SizeVideo(sizeIndex_);
        if (mnuCenter_->isChecked())
            centre();
    }
    layoutScreen();
}

void FrmVideo::layoutScreen()
{
    // The bar spans the top and the surface fills the rest, never less than 1 pixel tall: 320x264
    // with a 24-pixel bar gives a 320x240 surface.
    const int bar = tbrVideo_->isVisibleTo(this) ? tbrVideo_->sizeHint().height() : 0;
    tbrVideo_->setGeometry(0, 0, width(), bar);
    ecran_->setGeometry(0, bar, width(), std::max(1, height() - bar));
}

void FrmVideo::resizeEvent(QResizeEvent*)
{
    layoutScreen();
    // The device is told only while the window is shown.
    if (isVisible())
        host_.sendDevice(QStringLiteral("put"), QStringLiteral("destination"));
}

void FrmVideo::keyPressEvent(QKeyEvent* event)
{
    // Closing goes through closeEvent, which closes every device.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Keys typed on the full screen picture arrive here without passing the
    // window's shortcuts (the player's window was the active one): the item
    // the key belongs to runs all the same.
    const QKeySequence typed(event->keyCombination());
    // These are the items addItem added to the window; disabled ones are skipped and the first
    // match wins.
    for (QAction* a : actions()) {
        if (a->isEnabled() && a->shortcut() == typed) {
            a->trigger();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool FrmVideo::eventFilter(QObject* watched, QEvent* event)
{
    // Only the surface is filtered; everything else goes the usual way.
    if (watched == ecran_) {
        if (event->type() == QEvent::ContextMenu) {
            // Right-click opens the menu at the pointer and the event goes no further.
            mnuVideo_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        // A double-click acts as "Suivant" and ends the slideshow.
        if (event->type() == QEvent::MouseButtonDblClick) {
            previousOrNext(TransportCommand::Next);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmVideo::closeEvent(QCloseEvent* event)
{
    // The slideshow stops first so no timer tick reaches a closed device.
    slideshowOn_ = false;
    slideTimer_.stop();
    host_.closeAll();
    setOnTop(false);
    // Accepted, so the window closes; the devices are already closed by then.
    event->accept();
}

} // namespace sonolux
