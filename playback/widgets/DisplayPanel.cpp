/*
 * Builds the fixed-size display panel over the skin's display picture and keeps it in step with
 * playback. The constructor places the digit box, title box, switches, sliders and keys at fixed
 * points on the picture. It then wires key presses to Transport commands, and engine, transport
 * and TrackDisplay signals to the refresh methods. refresh, refreshState and refreshPosition read
 * current values from the TrackDisplay and the engine. One event filter serves the switches, the
 * position slider and the digits, turning presses into toggles, moves into hints and drags into
 * window moves; paintEvent draws the picture and, unless the screen has few colours, glass LCD
 * windows behind the boxes.
 */
#include "playback/widgets/DisplayPanel.h"

#include "core/AppState.h"
#include "core/TextTable.h"
#include "playback/PlaybackEngine.h"
#include "playback/SliderRules.h"
#include "playback/Transport.h"
#include "playback/widgets/DisplayAccessibility.h"
#include "playback/widgets/LcdDigits.h"
#include "playback/widgets/TitleBox.h"
#include "playback/widgets/TransportButton.h"
#include "resources/SkinArt.h"
#include "ui/Decoration.h"
#include "ui/widgets/MainToolBars.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSlider>

namespace sonolux {
namespace {

const QColor kLcdInk(0x70, 0xf0, 0xff);
// The total digits use the same ink dimmed by darker(125), which divides the brightness by 1.25:
// the brightest component drops from 0xff to about 0xcc.
const QColor kTotalInk = kLcdInk.darker(125);
// Total digits on a screen of few colours, as the switches off.
const QColor kGreyInk(0xc0, 0xc0, 0xc0);

// Where the controls sit on the picture. The top strip (35 pixels high)
// holds the boxes, the switches and the position slider; the keys take the
// places the picture's groove and legs are drawn around.
const QRect kDigitBox(4, 3, 98, 29);
const QPoint kElapsedAt(2, 3);     // in the digit box
const QRect kState(64, 2, 30, 12); // in the digit box
const QPoint kTotalAt(62, 14);     // in the digit box
const QRect kTitleBox(106, 3, 182, 15);
const QRect kLoop(106, 20, 30, 12);
const QRect kShuffle(138, 20, 46, 12);
const QRect kPositionSlider(186, 20, 102, 12);
const QRect kVolumeSlider(210, 40, 63, 16);

// A click on the groove puts the thumb there (and starts a drag), as the
// display's sliders always did, instead of paging.
//
// Built on a base style of its own: a proxy owns its base, and handed the
// application's style it would take that style with it when it goes. It
// lives as long as the slider it serves.
class JumpStyle : public QProxyStyle
{
public:
    explicit JumpStyle(QWidget* owner) { setParent(owner); }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

const char* kSliderStyle = R"(
QSlider::groove:horizontal { height: 4px; border-radius: 2px;
    background: #0b1218; border: 1px solid #2d3b48; }
QSlider::sub-page:horizontal { border-radius: 2px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f7f99, stop:1 #70f0ff); }
QSlider::handle:horizontal { width: 10px; margin: -4px 0; border-radius: 5px;
    background: qradialgradient(cx:0.4, cy:0.35, radius:0.7, stop:0 #ffffff, stop:1 #8fa3b5);
    border: 1px solid #0b1218; }
)";

QFont pixelFont(const QFont& base, int pixels, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Builds rich text for a switch label: a round sign in the accent colour when on or a dark one
// when off, then the word in white or grey. The label detects the markup and renders it.
QString switchText(bool on, const char* word)
{
    return QStringLiteral("<span style='color:%1'>&#9679;</span>&nbsp;"
                          "<span style='color:%2'>%3</span>")
        .arg(on ? QStringLiteral("#70f0ff") : QStringLiteral("#34414d"),
             on ? QStringLiteral("#ffffff") : QStringLiteral("#c0c0c0"), QLatin1String(word));
}

// Each slider gets its own JumpStyle, parented to the slider so it goes with it, and the shared
// style sheet that draws the groove, the filled part and the round handle.
QSlider* makeSlider(QWidget* parent, const char* name, const QRect& place)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setStyle(new JumpStyle(slider));
    slider->setStyleSheet(QLatin1String(kSliderStyle));
    slider->setGeometry(place);
    return slider;
}

} // namespace

DisplayPanel::DisplayPanel(Transport& transport, QWidget* parent)
    : QWidget(parent), transport_(transport), display_(transport.engine().display())
{
    setObjectName(QStringLiteral("picLCD"));
    InstallDisplayAccessibility();
    // Around the picture's outline the band behind the panel shows through.
    setAutoFillBackground(false);
    setFixedSize(kSize);

    // The digit box: elapsed time large, the play state and the total time
    // in a column beside it.
    digitBox_ = new QWidget(this);
    digitBox_->setObjectName(QStringLiteral("Picture1"));
    // Mouse tracking lets move events reach the event filter with no button held, so hints follow
    // the pointer over the digits.
    digitBox_->setMouseTracking(true);
    digitBox_->setGeometry(kDigitBox);
    elapsed_ = new LcdDigits(18, kLcdInk, digitBox_);
    elapsed_->setObjectName(QStringLiteral("MciLen"));
    elapsed_->setMouseTracking(true);
    elapsed_->setGeometry(QRect(kElapsedAt, elapsed_->sizeHint()));
    state_ = new QLabel(digitBox_);
    state_->setObjectName(QStringLiteral("lblState"));
    state_->setFont(pixelFont(font(), 9, false));
    state_->setStyleSheet(QStringLiteral("color: #70f0ff;"));
    state_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    state_->setGeometry(kState);
    total_ = new LcdDigits(10, kTotalInk, digitBox_);
    total_->setObjectName(QStringLiteral("MciTotal"));
    total_->setMouseTracking(true);
    total_->setGeometry(QRect(kTotalAt, total_->sizeHint()));

    title_ = new TitleBox(this);
    title_->setFont(pixelFont(font(), 11, true));
    title_->setGeometry(kTitleBox);

    loop_ = new QLabel(this);
    loop_->setObjectName(QStringLiteral("lblLoop"));
    loop_->setGeometry(kLoop);
    shuffle_ = new QLabel(this);
    shuffle_->setObjectName(QStringLiteral("LblShuffle"));
    shuffle_->setGeometry(kShuffle);
    // Both switches share font and cursor. The panel filters their events, so a press toggles the
    // mode and entering shows a hint.
    for (QLabel* label : {loop_, shuffle_}) {
        label->setFont(pixelFont(font(), 9, false));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }

    position_ = makeSlider(this, "Slider1", kPositionSlider);
    // The position slider never takes keyboard focus and is left out of the tab chain below; the
    // mouse and refreshPosition drive it.
    position_->setFocusPolicy(Qt::NoFocus);
    position_->setMouseTracking(true);
    position_->installEventFilter(this);

    // The keys, in the order the tab key goes through them.
    TransportButton* fileKey = addButton(QStringLiteral("picMENU(0)"), SkinArt::FileMenu, true);
    TransportButton* optionsKey =
        addButton(QStringLiteral("picMENU(1)"), SkinArt::OptionsMenu, true);
    TransportButton* previous = addButton(QStringLiteral("Image2"), SkinArt::Previous, true);
    TransportButton* stop = addButton(QStringLiteral("Image1(0)"), SkinArt::Stop, false);
    TransportButton* pause = addButton(QStringLiteral("Image1(1)"), SkinArt::Pause, false);
    TransportButton* play = addButton(QStringLiteral("Image1(2)"), SkinArt::Play, false);
    TransportButton* next = addButton(QStringLiteral("Image3"), SkinArt::Next, true);
    TransportButton* record = addButton(QStringLiteral("Image1(3)"), SkinArt::Record, false);
    TransportButton* down = addButton(QStringLiteral("Image4(0)"), SkinArt::VolumeDown, true);
    volume_ = makeSlider(this, "Slider2", kVolumeSlider);
    volume_->setFocusPolicy(Qt::TabFocus);
    volume_->setRange(kVolumeMinimum, kVolumeMaximum);
    volume_->setPageStep(kVolumeLargeChange);
    volume_->setSingleStep(kVolumeSmallChange);
    // This starting value is set before valueChanged is connected below, so it is not sent to the
    // master volume; readMasterVolume can later set the slider from the real level.
    volume_->setValue(kVolumeMaximum);
    TransportButton* up = addButton(QStringLiteral("Image4(1)"), SkinArt::VolumeUp, true);
    // Eleven widgets in tab order, with the volume slider between the two volume keys; the loop
    // links each one to the one before it, which makes ten setTabOrder calls.
    QWidget* order[] = {fileKey, optionsKey, previous, stop,    pause, play,
                        next,    record,     down,     volume_, up};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    PlaybackEngine& engine = transport_.engine();
    connect(fileKey, &TransportButton::activated, this,
            [this, fileKey] { popUp(fileKey, fileMenu_); });
    connect(optionsKey, &TransportButton::activated, this,
            [this, optionsKey] { popUp(optionsKey, optionsMenu_); });
    connect(stop, &TransportButton::activated, this,
            [this] { transport_.command(Transport::Stop); });
    connect(pause, &TransportButton::activated, this,
            [this] { transport_.command(Transport::PauseResume); });
    connect(play, &TransportButton::activated, this,
            [this] { transport_.command(Transport::PlayCommand); });
    connect(previous, &TransportButton::activated, this,
            [this] { transport_.command(Transport::Previous); });
    connect(next, &TransportButton::activated, this,
            [this] { transport_.command(Transport::Next); });
    connect(record, &TransportButton::activated, this, &DisplayPanel::recorderWanted);
    // The volume keys only move the slider by the step VolumeDown or VolumeUp works out. The
    // slider's valueChanged then sets the master volume, so the keys and dragging share one path.
    connect(down, &TransportButton::activated, this,
            [this] { volume_->setValue(VolumeDown(volume_->value())); });
    connect(up, &TransportButton::activated, this,
            [this] { volume_->setValue(VolumeUp(volume_->value())); });
    connect(volume_, &QSlider::valueChanged, this,
            [&engine](int value) { engine.soundTools().ChangeMasterVolume(value * 2, value * 2); });

    connect(position_, &QSlider::sliderPressed, this, [this] { transport_.sliderPressed(); });
    connect(position_, &QSlider::sliderMoved, this, [this](int value) {
        // The transport is told whether the left button is still held, read from the application's
        // current mouse state rather than from the slider.
        transport_.sliderMoved(value, QGuiApplication::mouseButtons() & Qt::LeftButton);
    });
    connect(position_, &QSlider::sliderReleased, this,
            [this] { transport_.sliderReleased(position_->value()); });

    connect(title_, &TitleBox::hintWanted, this, &DisplayPanel::hintWanted);
    connect(title_, &TitleBox::showEntryPressed, this, &DisplayPanel::showEntryPressed);
    connect(title_, &TitleBox::showEntryReleased, this, &DisplayPanel::showEntryReleased);
    connect(&transport_, &Transport::loopChanged, this, &DisplayPanel::setLoopLabel);
    connect(&transport_, &Transport::shuffleChanged, this, &DisplayPanel::setShuffleLabel);
    // refresh reads the times and title anew from display_ on each change.
    connect(&display_, &TrackDisplay::changed, this, &DisplayPanel::refresh);
    // Any of these four events can change whether a track is open or playing, so each one
    // recomputes the sign.
    connect(&transport_, &Transport::commandDone, this, &DisplayPanel::refreshState);
    connect(&engine, &PlaybackEngine::opened, this, &DisplayPanel::refreshState);
    connect(&engine, &PlaybackEngine::closed, this, &DisplayPanel::refreshState);
    connect(&engine, &PlaybackEngine::playingChanged, this, &DisplayPanel::refreshState);
    connect(&display_, &TrackDisplay::positionChanged, this, &DisplayPanel::refreshPosition);

    // The digit box and its three children all go through the filter's last branch: hints and
    // dragging the window.
    for (QWidget* w : {static_cast<QWidget*>(digitBox_), static_cast<QWidget*>(elapsed_),
                       static_cast<QWidget*>(total_), static_cast<QWidget*>(state_)})
        w->installEventFilter(this);

    // The constructor ends by filling every control once from the current state, since the
    // connected signals only report later changes.
    applyScreenColours(ScreenColours());
    setLoopLabel(appState().Loop);
    setShuffleLabel(transport_.shuffle());
    relabel();
    refresh();
    refreshPosition();
    refreshState();
}

TransportButton* DisplayPanel::addButton(const QString& name, int picture, bool actOnPress)
{
    auto* b = new TransportButton(picture, actOnPress, this);
    b->setObjectName(name);
    // Keys have no layout; each one is moved to where the skin's art places its picture.
    b->move(SkinArt::designedPosition(picture));
    return b;
}

TransportButton* DisplayPanel::button(const QString& name) const
{
    // Searches all descendants by object name and returns null when none matches.
    return findChild<TransportButton*>(name);
}

void DisplayPanel::setMenus(QMenu* file, QMenu* options)
{
    fileMenu_ = file;
    optionsMenu_ = options;
}

void DisplayPanel::popUp(TransportButton* key, QMenu* menu)
{
    // With no menu set, or with the menu since deleted (a QPointer then reads null), the key is
    // released at once so it does not stay drawn pressed.
    if (!menu) {
        key->release();
        return;
    }
    // The key stays pressed while its menu is open; the menu takes the
    // mouse's release, so its closing gives the key back its picture.
    connect(menu, &QMenu::aboutToHide, key, &TransportButton::release, Qt::SingleShotConnection);
    PopupAtPointer(menu);
    // If the menu is not showing when PopupAtPointer returns, the key is released here instead of
    // waiting for a hide.
    if (!menu->isVisible())
        key->release();
}

void DisplayPanel::relabel()
{
    // The text table has no words for these few; they follow the language.
    const bool english = LanguageOffset() / 1000 == 1;
    const auto words = [english](const char* french, const char* englishWords) {
        return QString::fromUtf8(english ? englishWords : french);
    };
    // Shortcut ampersands are dropped, so "&Fichier" becomes "Fichier" in both the tip and the
    // spoken name.
    const QString fileMenu = LoadText(Text::FileMenu).remove(QLatin1Char('&'));
    // Each picture's tip is also the name a screen reader says.
    const QString names[][2] = {
        {QStringLiteral("picMENU(0)"), fileMenu},
        {QStringLiteral("picMENU(1)"), QStringLiteral("Options")},
        {QStringLiteral("Image1(0)"), LoadText(Text::Stop)},
        {QStringLiteral("Image1(1)"), LoadText(Text::PauseOnOff)},
        {QStringLiteral("Image1(2)"), LoadText(Text::Play)},
        {QStringLiteral("Image2"), LoadText(Text::Previous)},
        {QStringLiteral("Image3"), LoadText(Text::Next)},
        {QStringLiteral("Image1(3)"), LoadText(Text::WaveRecorder)},
        {QStringLiteral("Image4(0)"), words("Baisser le volume", "Volume down")},
        {QStringLiteral("Image4(1)"), words("Monter le volume", "Volume up")},
    };
    for (const auto& name : names) {
        // Keys are found by object name; a name that matches no key is skipped.
        if (TransportButton* b = button(name[0])) {
            b->setToolTip(name[1]);
            b->setAccessibleName(name[1]);
        }
    }
    const auto name = [](QWidget* widget, const QString& words) {
        widget->setToolTip(words);
        widget->setAccessibleName(words);
    };
    name(elapsed_, LoadText(Text::ElapsedTime));
    name(total_, LoadText(Text::TotalTime));
    // The title box gets only a spoken name, with no tooltip.
    title_->setAccessibleName(LoadText(Text::Title));
    name(position_, LoadText(Text::SeekInFile));
    name(volume_, QStringLiteral("Volume"));
    name(loop_, LoadText(Text::LoopMode));
    name(shuffle_, LoadText(Text::ShuffleMode));
    // What the sign says is read through its text; its name says what it is.
    name(state_, words("État", "State"));
    digitBox_->setAccessibleName(LoadText(Text::ElapsedTime));
}

void DisplayPanel::applyScreenColours(int colours)
{
    // Up to 256 colours counts as few: 256 gives plain boxes and 65536 gives glass. The total
    // digits turn grey along with it, and update() repaints the boxes.
    plainBoxes_ = colours <= 256;
    total_->setLit(plainBoxes_ ? kGreyInk : kTotalInk);
    update();
}

void DisplayPanel::setLoopLabel(bool on)
{
    loop_->setText(switchText(on, "loop"));
}

void DisplayPanel::setShuffleLabel(bool on)
{
    shuffle_->setText(switchText(on, "Shuffle"));
}

void DisplayPanel::readMasterVolume()
{
    QString text;
    // Any result other than 1 leaves the slider as it is.
    if (transport_.engine().soundTools().RecupMasterVolume(text) != 1)
        return;
    // Text the conversion can't read gives no value and changes nothing. The blocker keeps
    // valueChanged quiet, so the level just read is not written back through ChangeMasterVolume.
    if (const auto value = SliderValueFromMasterVolume(text)) {
        const QSignalBlocker quiet(volume_);
        volume_->setValue(*value);
    }
}

void DisplayPanel::refresh()
{
    elapsed_->setTime(display_.elapsedMs());
    total_->setTime(display_.totalMs());
    // The title is set only when it differs, so a change in the times alone does not set the same
    // title again.
    if (title_->title() != display_.title())
        title_->setTitle(display_.title());
}

void DisplayPanel::refreshState()
{
    // A small sign in the digit box: playing, paused or stopped.
    const PlaybackEngine& engine = transport_.engine();
    // A track that is not open shows the stop sign whatever isPlaying says. Open and playing shows
    // play, and open but not playing shows pause. These three signs are the ones stateInWords
    // turns into words.
    const QString sign = !engine.isOpen()     ? QStringLiteral("\u25A0")
                         : engine.isPlaying() ? QStringLiteral("\u25B6")
                                              : QStringLiteral("\u275A\u275A");
    state_->setText(sign);
}

void DisplayPanel::refreshPosition()
{
    // While the user holds the thumb the display leaves it alone, so position updates don't pull a
    // drag back.
    if (position_->isSliderDown())
        return;
    const PositionRange& p = display_.position();
    // Blocking the slider's signals while its range, steps and value are written keeps these
    // updates from being reported as slider changes. The range goes first, so the value is clamped
    // to the new range rather than the old one.
    const QSignalBlocker quiet(position_);
    position_->setRange(static_cast<int>(p.minimum), static_cast<int>(p.maximum));
    position_->setPageStep(static_cast<int>(p.largeChange));
    position_->setSingleStep(static_cast<int>(p.smallChange));
    position_->setValue(static_cast<int>(p.value));
}

bool DisplayPanel::eventFilter(QObject* watched, QEvent* event)
{
    // On a switch label a press toggles the mode and is consumed, so the label gets nothing more
    // from it; entering the label shows the mode's hint.
    if (watched == loop_ || watched == shuffle_) {
        if (event->type() == QEvent::MouseButtonPress) {
            if (watched == loop_)
                transport_.toggleLoop();
            else
                transport_.toggleShuffle();
            return true;
        }
        if (event->type() == QEvent::Enter)
            emit hintWanted(LoadText(watched == loop_ ? Text::HintLoop : Text::HintShuffle));
        return false;
    }
    if (watched == position_) {
        // The position slider only gets hints here. Returning false leaves its clicks and drags to
        // the slider itself.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            emit hintWanted(LoadText(Text::SeekInFile));
        return false;
    }
    // The digits and their box move the main window.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            dragOffset_ = e->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    } else if (event->type() == QEvent::MouseMove) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (watched == elapsed_)
            emit hintWanted(LoadText(Text::ElapsedTime));
        else if (watched == total_)
            emit hintWanted(LoadText(Text::TotalTime));
        else
            emit hintWanted(QString());
        // While the left button is held the window follows and keeps that offset: a pointer at
        // (510, 320) moves the frame to (430, 270).
        if (e->buttons() & Qt::LeftButton)
            window()->move(e->globalPosition().toPoint() - dragOffset_);
    }
    // Returning false lets the watched widgets handle presses and moves as well.
    return false;
}

void DisplayPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, SkinArt::picture(SkinArt::Display, devicePixelRatioF()));

    // The digit rectangle is pulled in by half a pixel so its 1-pixel outline falls on whole
    // pixels. The title rectangle is widened by 1.5 pixels on each side and by half a pixel above
    // and below.
    const QRectF digits = QRectF(kDigitBox).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF title = QRectF(kTitleBox).adjusted(-1.5, -0.5, 1.5, 0.5);
    if (plainBoxes_) {
        // Few colours: plain black boxes, nothing that would dither.
        painter.fillRect(kDigitBox, Qt::black);
        // toAlignedRect rounds the widened title rectangle out to whole pixels for the fill, and
        // the return skips the glass.
        painter.fillRect(title.toAlignedRect(), Qt::black);
        return;
    }
    // The LCD windows: the digit box and the title box, sunk into the panel.
    painter.setRenderHint(QPainter::Antialiasing);
    // Each window is a vertical gradient fill with a dark outline, then a faint ring one pixel
    // inside in the LCD ink at alpha 40 of 255.
    const auto lcd = [&painter](const QRectF& r) {
        QLinearGradient glass(r.topLeft(), r.bottomLeft());
        glass.setColorAt(0, QColor(0x06, 0x1a, 0x22));
        glass.setColorAt(1, QColor(0x0a, 0x28, 0x32));
        painter.setPen(QPen(QColor(0x05, 0x09, 0x0d), 1));
        painter.setBrush(glass);
        painter.drawRoundedRect(r, 3, 3);
        painter.setPen(QPen(QColor(0x70, 0xf0, 0xff, 40), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 2, 2);
    };
    lcd(digits);
    lcd(title);
}

} // namespace sonolux
