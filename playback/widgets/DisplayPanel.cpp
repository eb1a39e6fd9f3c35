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

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSlider>

namespace sonolux {
namespace {

const QColor kLcdInk(0x70, 0xf0, 0xff);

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
QSlider::groove:horizontal { height: 6px; border-radius: 3px;
    background: #0b1218; border: 1px solid #2d3b48; }
QSlider::sub-page:horizontal { border-radius: 3px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f7f99, stop:1 #70f0ff); }
QSlider::handle:horizontal { width: 12px; margin: -5px 0; border-radius: 6px;
    background: qradialgradient(cx:0.4, cy:0.35, radius:0.7, stop:0 #ffffff, stop:1 #8fa3b5);
    border: 1px solid #0b1218; }
)";

} // namespace

DisplayPanel::DisplayPanel(Transport& transport, QWidget* parent)
    : QWidget(parent), transport_(transport), display_(transport.engine().display())
{
    setObjectName(QStringLiteral("picLCD"));
    InstallDisplayAccessibility();
    setAutoFillBackground(false);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 8);
    outer->setSpacing(12);

    // The digit box: elapsed time large, total time below it.
    digitBox_ = new QWidget(this);
    digitBox_->setObjectName(QStringLiteral("Picture1"));
    digitBox_->setMouseTracking(true);
    auto* digits = new QVBoxLayout(digitBox_);
    digits->setContentsMargins(10, 6, 10, 6);
    digits->setSpacing(2);
    elapsed_ = new LcdDigits(34, kLcdInk, digitBox_);
    elapsed_->setObjectName(QStringLiteral("MciLen"));
    elapsed_->setMouseTracking(true);
    digits->addWidget(elapsed_, 0, Qt::AlignHCenter);
    auto* totalRow = new QHBoxLayout;
    totalRow->setSpacing(6);
    totalCaption_ = new QLabel(digitBox_);
    totalCaption_->setStyleSheet(QStringLiteral("color: #4aa9bb; font-size: 8pt;"));
    state_ = new QLabel(digitBox_);
    state_->setObjectName(QStringLiteral("lblState"));
    state_->setStyleSheet(QStringLiteral("color: #70f0ff; font-size: 8pt;"));
    totalRow->addWidget(state_);
    totalRow->addStretch(1);
    totalRow->addWidget(totalCaption_);
    total_ = new LcdDigits(13, kLcdInk.darker(125), digitBox_);
    total_->setObjectName(QStringLiteral("MciTotal"));
    total_->setMouseTracking(true);
    totalRow->addWidget(total_);
    digits->addLayout(totalRow);
    outer->addWidget(digitBox_);

    // Title, position slider, transport and volume.
    auto* right = new QVBoxLayout;
    right->setSpacing(5);
    title_ = new TitleBox(this);
    right->addWidget(title_);

    position_ = new QSlider(Qt::Horizontal, this);
    position_->setObjectName(QStringLiteral("Slider1"));
    position_->setStyle(new JumpStyle(position_));
    position_->setStyleSheet(QLatin1String(kSliderStyle));
    position_->setFocusPolicy(Qt::NoFocus);
    position_->setMouseTracking(true);
    position_->installEventFilter(this);
    right->addWidget(position_);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    TransportButton* previous =
        addButton(QStringLiteral("Image2"), TransportButton::PreviousGlyph, true);
    TransportButton* stop =
        addButton(QStringLiteral("Image1(0)"), TransportButton::StopGlyph, false);
    TransportButton* pause =
        addButton(QStringLiteral("Image1(1)"), TransportButton::PauseGlyph, false);
    TransportButton* play =
        addButton(QStringLiteral("Image1(2)"), TransportButton::PlayGlyph, false);
    TransportButton* next = addButton(QStringLiteral("Image3"), TransportButton::NextGlyph, true);
    TransportButton* record =
        addButton(QStringLiteral("Image1(3)"), TransportButton::RecordGlyph, false);
    for (TransportButton* b : {previous, stop, pause, play, next})
        row->addWidget(b);
    row->addSpacing(6);
    row->addWidget(record);
    row->addSpacing(10);

    loop_ = new QLabel(this);
    loop_->setObjectName(QStringLiteral("lblLoop"));
    shuffle_ = new QLabel(this);
    shuffle_->setObjectName(QStringLiteral("LblShuffle"));
    for (QLabel* label : {loop_, shuffle_}) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        row->addWidget(label);
    }
    row->addStretch(1);

    TransportButton* down =
        addButton(QStringLiteral("Image4(0)"), TransportButton::VolumeDownGlyph, true);
    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setObjectName(QStringLiteral("Slider2"));
    volume_->setStyle(new JumpStyle(volume_));
    volume_->setStyleSheet(QLatin1String(kSliderStyle));
    volume_->setFocusPolicy(Qt::TabFocus);
    volume_->setRange(kVolumeMinimum, kVolumeMaximum);
    volume_->setPageStep(kVolumeLargeChange);
    volume_->setSingleStep(kVolumeSmallChange);
    volume_->setValue(kVolumeMaximum);
    volume_->setFixedWidth(110);
    TransportButton* up =
        addButton(QStringLiteral("Image4(1)"), TransportButton::VolumeUpGlyph, true);
    row->addWidget(down);
    row->addWidget(volume_);
    row->addWidget(up);
    right->addLayout(row);
    outer->addLayout(right, 1);

    PlaybackEngine& engine = transport_.engine();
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
    connect(down, &TransportButton::activated, this,
            [this] { volume_->setValue(VolumeDown(volume_->value())); });
    connect(up, &TransportButton::activated, this,
            [this] { volume_->setValue(VolumeUp(volume_->value())); });
    connect(volume_, &QSlider::valueChanged, this,
            [&engine](int value) { engine.soundTools().ChangeMasterVolume(value * 2, value * 2); });

    connect(position_, &QSlider::sliderPressed, this, [this] { transport_.sliderPressed(); });
    connect(position_, &QSlider::sliderMoved, this, [this](int value) {
        transport_.sliderMoved(value, QGuiApplication::mouseButtons() & Qt::LeftButton);
    });
    connect(position_, &QSlider::sliderReleased, this,
            [this] { transport_.sliderReleased(position_->value()); });

    connect(title_, &TitleBox::hintWanted, this, &DisplayPanel::hintWanted);
    connect(title_, &TitleBox::showEntryPressed, this, &DisplayPanel::showEntryPressed);
    connect(title_, &TitleBox::showEntryReleased, this, &DisplayPanel::showEntryReleased);
    connect(&transport_, &Transport::loopChanged, this, &DisplayPanel::setLoopLabel);
    connect(&transport_, &Transport::shuffleChanged, this, &DisplayPanel::setShuffleLabel);
    connect(&display_, &TrackDisplay::changed, this, &DisplayPanel::refresh);
    connect(&transport_, &Transport::commandDone, this, &DisplayPanel::refreshState);
    connect(&engine, &PlaybackEngine::opened, this, &DisplayPanel::refreshState);
    connect(&engine, &PlaybackEngine::closed, this, &DisplayPanel::refreshState);
    connect(&engine, &PlaybackEngine::playingChanged, this, &DisplayPanel::refreshState);
    connect(&display_, &TrackDisplay::positionChanged, this, &DisplayPanel::refreshPosition);

    for (QWidget* w : {static_cast<QWidget*>(digitBox_), static_cast<QWidget*>(elapsed_),
                       static_cast<QWidget*>(total_)})
        w->installEventFilter(this);

    setLoopLabel(appState().Loop);
    setShuffleLabel(transport_.shuffle());
    relabel();
    refresh();
    refreshPosition();
    refreshState();
    setMinimumHeight(sizeHint().height());
}

TransportButton* DisplayPanel::addButton(const QString& name, int glyph, bool actOnPress)
{
    auto* b = new TransportButton(static_cast<TransportButton::Glyph>(glyph), actOnPress, this);
    b->setObjectName(name);
    b->setFixedSize(b->sizeHint());
    return b;
}

TransportButton* DisplayPanel::button(const QString& name) const
{
    return findChild<TransportButton*>(name);
}

void DisplayPanel::relabel()
{
    // The same word in both languages; the full text is the digits' hint.
    totalCaption_->setText(QStringLiteral("TOTAL"));
    const bool english = LanguageOffset() / 1000 == 1;
    const auto words = [english](const char* french, const char* englishWords) {
        return QString::fromUtf8(english ? englishWords : french);
    };
    // Each picture's tip is also the name a screen reader says.
    const QString names[][2] = {
        {QStringLiteral("Image1(0)"), LoadText(Text::Stop)},
        {QStringLiteral("Image1(1)"), LoadText(Text::PauseOnOff)},
        {QStringLiteral("Image1(2)"), LoadText(Text::Play)},
        {QStringLiteral("Image2"), LoadText(Text::Previous)},
        {QStringLiteral("Image3"), LoadText(Text::Next)},
        {QStringLiteral("Image1(3)"), words("Enregistreur", "Recorder")},
        {QStringLiteral("Image4(0)"), words("Baisser le volume", "Volume down")},
        {QStringLiteral("Image4(1)"), words("Monter le volume", "Volume up")},
    };
    for (const auto& name : names) {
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
    title_->setAccessibleName(words("Titre", "Title"));
    name(position_, LoadText(Text::SeekInFile));
    name(volume_, words("Volume", "Volume"));
    name(loop_, LoadText(Text::LoopMode));
    name(shuffle_, LoadText(Text::ShuffleMode));
    name(state_, words("État", "State"));
    totalCaption_->setAccessibleName(LoadText(Text::TotalTime));
    digitBox_->setAccessibleName(LoadText(Text::ElapsedTime));
}

void DisplayPanel::setLoopLabel(bool on)
{
    loop_->setText(QStringLiteral("<span style='color:%1'>&#9679;</span> "
                                  "<span style='color:%2'>loop</span>")
                       .arg(on ? QStringLiteral("#70f0ff") : QStringLiteral("#34414d"),
                            on ? QStringLiteral("#ffffff") : QStringLiteral("#c0c0c0")));
}

void DisplayPanel::setShuffleLabel(bool on)
{
    shuffle_->setText(QStringLiteral("<span style='color:%1'>&#9679;</span> "
                                     "<span style='color:%2'>Shuffle</span>")
                          .arg(on ? QStringLiteral("#70f0ff") : QStringLiteral("#34414d"),
                               on ? QStringLiteral("#ffffff") : QStringLiteral("#c0c0c0")));
}

void DisplayPanel::readMasterVolume()
{
    QString text;
    if (transport_.engine().soundTools().RecupMasterVolume(text) != 1)
        return;
    if (const auto value = SliderValueFromMasterVolume(text)) {
        const QSignalBlocker quiet(volume_);
        volume_->setValue(*value);
    }
}

void DisplayPanel::refresh()
{
    elapsed_->setTime(display_.elapsedMs());
    total_->setTime(display_.totalMs());
    if (title_->title() != display_.title())
        title_->setTitle(display_.title());
}

void DisplayPanel::refreshState()
{
    // A small sign in the digit box: playing, paused or stopped.
    const PlaybackEngine& engine = transport_.engine();
    const QString sign = !engine.isOpen() ? QStringLiteral("\u25A0")
                         : engine.isPlaying() ? QStringLiteral("\u25B6")
                                          : QStringLiteral("\u275A\u275A");
    state_->setText(sign);
}

void DisplayPanel::refreshPosition()
{
    if (position_->isSliderDown())
        return;
    const PositionRange& p = display_.position();
    const QSignalBlocker quiet(position_);
    position_->setRange(static_cast<int>(p.minimum), static_cast<int>(p.maximum));
    position_->setPageStep(static_cast<int>(p.largeChange));
    position_->setSingleStep(static_cast<int>(p.smallChange));
    position_->setValue(static_cast<int>(p.value));
}

bool DisplayPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == loop_ || watched == shuffle_) {
        if (event->type() == QEvent::MouseButtonPress) {
            if (watched == loop_)
                transport_.toggleLoop();
            else
                transport_.toggleShuffle();
            return true;
        }
        return false;
    }
    if (watched == position_) {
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
        if (e->buttons() & Qt::LeftButton)
            window()->move(e->globalPosition().toPoint() - dragOffset_);
    }
    return false;
}

void DisplayPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The strip: dark brushed panel with a thin highlight along its top.
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0x2b, 0x33, 0x3f));
    back.setColorAt(1, QColor(0x12, 0x17, 0x1e));
    painter.fillRect(rect(), back);
    painter.setPen(QColor(0x4a, 0x56, 0x66));
    painter.drawLine(0, 0, width(), 0);

    // The LCD windows: the digit box and the title box, sunk into the panel.
    const auto lcd = [&painter](QRectF r) {
        QLinearGradient glass(r.topLeft(), r.bottomLeft());
        glass.setColorAt(0, QColor(0x06, 0x1a, 0x22));
        glass.setColorAt(1, QColor(0x0a, 0x28, 0x32));
        painter.setPen(QPen(QColor(0x05, 0x09, 0x0d), 1.5));
        painter.setBrush(glass);
        painter.drawRoundedRect(r, 6, 6);
        painter.setPen(QPen(QColor(0x70, 0xf0, 0xff, 40), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(r.adjusted(2, 2, -2, -2), 4, 4);
    };
    lcd(QRectF(digitBox_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5));
    lcd(QRectF(title_->geometry()).adjusted(-4, -2, 4, 2));
}

} // namespace sonolux
