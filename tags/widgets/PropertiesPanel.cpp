/*
 * Builds the properties tab: nine word-wrapped labels and an advanced-properties button, all
 * reaching the engine through the TrackInfoPort. setProperties fills the captions and keeps the
 * hints. Hovering a label sends its hint, minus the first character, to the status bar. A click
 * goes to clickLabel, which chooses its action by the port's device kind: a CD label prompts,
 * writes the answer to the CD database, updates the caption and emits cdEntryWritten, while other
 * kinds open a setup tab, ask for the tag editor, show a caption in a message box or send a new
 * MIDI tempo.
 */
#include "tags/widgets/PropertiesPanel.h"

#include "core/TextTable.h"
#include "tags/widgets/ClickableLabel.h"

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace sonolux {
namespace {

// Compared with port_.deviceKind(). Any other non-empty kind, such as "video" or "audio", falls to
// the generic MCI branch of clickLabel.
const QString kMp3 = QStringLiteral("mp3dll");
const QString kMod = QStringLiteral("modplugin");
const QString kCd = QStringLiteral("cdaudio");

} // namespace

// prompt_ starts as the program's input dialog and setPrompt can replace it, so askCd and the
// tempo prompt both check it before calling.
PropertiesPanel::PropertiesPanel(TrackInfoPort& port, CdDatabaseFile database, QWidget* parent)
    : QWidget(parent), port_(port), database_(std::move(database)), prompt_(DefaultTextPrompt())
{
    setObjectName(QStringLiteral("PicProp"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Light));
    setPalette(p);
    // The box is parented to the panel. clickLabel calls message_ only when it is set, so
    // setMessage may also clear it.
    message_ = [this](const QString& text) {
        QMessageBox::information(this, QStringLiteral("Orvane Sonolux"), text);
    };
    auto* layout = new QVBoxLayout(this);
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    // The count of nine matches labels_ and hints_. Each lambda captures i by value, so every
    // label reports its own index.
    for (int i = 0; i < 9; ++i) {
        auto* label = new ClickableLabel(this);
        label->setObjectName(QStringLiteral("MciInfo(%1)").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(font);
        label->setMouseTracking(true);
        labels_[i] = label;
        layout->addWidget(label);
        connect(label, &ClickableLabel::clicked, this, [this, i] { clickLabel(i); });
        connect(label, &ClickableLabel::entered, this, [this, i] { hoverLabel(i); });
    }
    cmdProp_ = new QPushButton(this);
    cmdProp_->setObjectName(QStringLiteral("CmdProp"));
    // With the filter installed, the mouse entering the button reaches eventFilter, which shows
    // the button's hint in the status bar.
    cmdProp_->installEventFilter(this);
    layout->addWidget(cmdProp_, 0, Qt::AlignHCenter);
    layout->addStretch();
    // With no track open the path is empty and no signal is emitted.
    connect(cmdProp_, &QPushButton::clicked, this, [this] {
        const QString path = port_.currentPath();
        if (!path.isEmpty())
            emit propertiesRequested(path);
    });
    // relabel sets cmdProp_'s text, so it must come after the button is made.
    relabel();
}

void PropertiesPanel::relabel()
{
    cmdProp_->setText(QStringLiteral("Propriétés avancées"));
    cmdProp_->setToolTip(LoadText(Text::HintSystemProperties));
}

bool PropertiesPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmdProp_ && event->type() == QEvent::Enter)
        port_.showHint(LoadText(Text::HintSystemProperties));
    return QWidget::eventFilter(watched, event);
}

QString PropertiesPanel::deviceKind() const
{
    return port_.deviceKind();
}

void PropertiesPanel::setProperties(const std::array<QString, 9>& captions,
                                    const std::array<QString, 9>& hints)
{
    // Kept for hoverLabel. The first character of each hint is the click flag, so it is stripped
    // for display: "1Edit" gives "Edit", while a one-character hint is used unchanged.
    hints_ = hints;
    for (int i = 0; i < 9; ++i) {
        labels_[i]->setText(captions[i]);
        const QString text = hints[i].size() >= 2 ? hints[i].mid(1) : hints[i];
        // A label with an empty caption still gets a readable name from its hint text.
        labels_[i]->setAccessibleName(captions[i].isEmpty() ? text : captions[i]);
        labels_[i]->setAccessibleDescription(text);
        // Labels 4 to 7 keep the normal pointer whatever their hint.
        const bool clickable = hints[i].startsWith(QLatin1Char('1')) && (i <= 3 || i == 8);
        labels_[i]->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

QString PropertiesPanel::caption(int index) const
{
    // std::array::at throws std::out_of_range for an index outside 0 to 8.
    return labels_.at(index)->text();
}

void PropertiesPanel::setCaption(int index, const QString& caption)
{
    labels_.at(index)->setText(caption);
}

void PropertiesPanel::hoverLabel(int index)
{
    // An empty caption clears the status bar instead of describing a label that shows nothing.
    if (caption(index).isEmpty()) {
        port_.showHint(QString());
        return;
    }
    const QString& hint = hints_.at(index);
    port_.showHint(hint.size() < 2 ? hint : hint.mid(1));
}

void PropertiesPanel::askCd(int index, int promptText, const QString& key)
{
    if (!prompt_)
        return;
    const std::optional<QString> answer =
        prompt_(this, LoadText(promptText), LoadText(Text::CdAudioInformation), caption(index));
    // Cancel or an empty answer leaves the database, the caption and the listeners untouched.
    if (!answer || answer->isEmpty())
        return;
    const QString section = port_.cdSection();
    // The caption is updated and cdEntryWritten is emitted only after the write.
    database_.WriteCdEntry(section, key, *answer, port_.cdTrackCount());
    setCaption(index, *answer);
    emit cdEntryWritten(key, *answer);
}

void PropertiesPanel::clickLabel(int index)
{
    const QString kind = deviceKind();
    // For a module only label 3 acts: it opens the player setup on tab 1. Every other label is
    // ignored.
    if (kind == kMod) {
        if (index == 3)
            port_.openPlayerSetup(1);
        return;
    }
    if (kind == kMp3) {
        if (index == 3)
            port_.openPlayerSetup(0);
        else if (index == 8 && !caption(8).isEmpty()) // empty: no MPEG audio to tag
            emit tagEditorRequested();
        return;
    }
    if (kind == kCd) {
        switch (index) {
        case 0:
            askCd(0, Text::EnterArtistName, QStringLiteral("artist"));
            break;
        case 1:
            askCd(1, Text::EnterAlbumTitle, QStringLiteral("title"));
            break;
        case 2:
            // The track-title key comes from the current track number, so the answer is stored
            // under that track alone.
            askCd(2, Text::EnterTrackTitle, CdDatabaseFile::TrackKey(port_.cdTrack()));
            break;
        case 3:
            emit cdInformationRequested();
            break;
        default:
            break;
        }
        return;
    }
    // This is the generic MCI branch: with no device kind, or on an empty label, nothing happens.
    if (kind.isEmpty() || caption(index).isEmpty())
        return;
    // Any MCI device.
    if (index <= 2) {
        // Labels 0 to 2 show their whole caption in a box, which is useful when the wrapped label
        // cuts it short.
        if (message_)
            message_(caption(index));
    } else if (index == 8) {
        // Only this exact caption turns label 8 into the tag-editor button. Any other text there
        // is a MIDI tempo.
        if (caption(8) == QLatin1String("<< ID3 TAG Edit >>")) {
            emit tagEditorRequested();
            return;
        }
        if (!prompt_)
            return;
        const std::optional<QString> answer = prompt_(this, LoadText(Text::EnterNewTempo),
                                                      LoadText(Text::ChangeMidiTempo), caption(8));
        if (!answer || answer->trimmed().isEmpty())
            return;
        bool ok = false;
        const double tempo = answer->trimmed().toDouble(&ok);
        // A tempo that is not a positive number is not sent.
        if (!ok || !(tempo > 0) || tempo > 1e6)
            return;
        // llround rounds halves away from zero: "120.5" sends "tempo 121" and the label then shows
        // 121.
        const QString value = QString::number(std::llround(tempo));
        port_.send(QStringLiteral("set"), QStringLiteral("tempo ") + value);
        setCaption(8, value);
    }
}

} // namespace sonolux
