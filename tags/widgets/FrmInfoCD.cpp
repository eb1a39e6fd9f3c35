/*
 * The CD information dialog shows the disc's artist, album and total length above a list of its
 * tracks with their titles and lengths. load reads the names from the CdDatabaseFile under the
 * port's current CD section and the lengths from the port's status queries. A click on the artist
 * or album label, or a double click on a track row, goes through edit. edit prompts for a new
 * value, writes a non-empty answer to the database and emits entryWritten. The caller then puts
 * the answer into the label or row.
 */
#include "tags/widgets/FrmInfoCD.h"

#include "core/TextTable.h"
#include "platform/widgets/WorkArea.h"
#include "tags/widgets/ClickableLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sonolux {

// Negative lengths count as zero and milliseconds are truncated: 125999 ms gives 125 s, shown as
// "02:05". Minutes are not capped, so 6000000 ms shows as "100:00".
QString CdTimeText(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

namespace {

qint64 number(const QString& text)
{
    bool ok = false;
    // Empty or non-numeric replies give 0, so a failed status query shows as "00:00" rather than
    // failing.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

FrmInfoCD::FrmInfoCD(TrackInfoPort& port, CdDatabaseFile database, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), port_(port),
      database_(std::move(database)), prompt_(DefaultTextPrompt())
{
    setObjectName(QStringLiteral("frmInfoCD"));
    // Gives the artist and album labels the same sunken panel look and a pointing cursor, since
    // clicking them starts an edit.
    auto framed = [this](ClickableLabel* label, const char* name) {
        label->setObjectName(QLatin1String(name));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(160);
        label->setCursor(Qt::PointingHandCursor);
        return label;
    };
    text1_ = framed(new ClickableLabel(this), "Text1");
    text2_ = framed(new ClickableLabel(this), "Text2");
    text3_ = new QLabel(this);
    text3_->setObjectName(QStringLiteral("Text3"));
    text3_->setFrameShape(QFrame::Panel);
    text3_->setFrameShadow(QFrame::Sunken);
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    // The album caption is fixed text; relabel does not change it and only copies it into the
    // album label's accessible name.
    label2_ = new QLabel(QStringLiteral("Album"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label4_ = new QLabel(this);
    label4_->setObjectName(QStringLiteral("Label4"));
    label3_ = new QLabel(this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label1_->setBuddy(text1_);
    label2_->setBuddy(text2_);
    label4_->setBuddy(text3_);

    auto* picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFrameShape(QFrame::Panel);
    picture1->setFrameShadow(QFrame::Raised);
    auto* grid = new QGridLayout(picture1);
    grid->addWidget(label1_, 0, 0);
    grid->addWidget(text1_, 1, 0);
    grid->addWidget(label2_, 0, 1);
    grid->addWidget(text2_, 1, 1);
    grid->addWidget(label4_, 0, 2);
    grid->addWidget(text3_, 1, 2);

    listCD_ = new QTreeWidget(this);
    listCD_->setObjectName(QStringLiteral("ListCD"));
    listCD_->setColumnCount(3);
    listCD_->setRootIsDecorated(false);
    listCD_->setUniformRowHeights(true);
    listCD_->header()->setStretchLastSection(false);
    listCD_->header()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* picture2 = new QFrame(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setFrameShape(QFrame::Panel);
    picture2->setFrameShadow(QFrame::Raised);
    auto* bottom = new QVBoxLayout(picture2);
    bottom->addWidget(listCD_);
    bottom->addWidget(label3_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture1);
    layout->addWidget(picture2, 1);
    resize(480, 400);

    connect(text1_, &ClickableLabel::clicked, this, &FrmInfoCD::editArtist);
    connect(text2_, &ClickableLabel::clicked, this, &FrmInfoCD::editAlbum);
    // The double-clicked item is turned into its row index, which editTrackTitle uses both to find
    // the row and as the track's database key.
    connect(listCD_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { editTrackTitle(listCD_->indexOfTopLevelItem(item)); });
    // relabel runs before load so the list already has its three column headers when the rows are
    // added.
    relabel();
    load();
    // Centred last, after the layout and the 480x400 size are set, so the final size is the one
    // that gets centred.
    CentreOnWorkArea(this);
}

QLabel* FrmInfoCD::artistLabel() const
{
    return text1_;
}

QLabel* FrmInfoCD::albumLabel() const
{
    return text2_;
}

void FrmInfoCD::relabel()
{
    setWindowTitle(LoadText(Text::CdAudioInformation));
    label1_->setText(LoadText(Text::Artist));
    label3_->setText(LoadText(Text::DoubleClickToRenameTrack));
    label4_->setText(LoadText(Text::Duration));
    listCD_->setHeaderLabels(
        {LoadText(Text::TrackName), LoadText(Text::TrackTitle), LoadText(Text::Duration)});
    text1_->setAccessibleName(LoadText(Text::Artist));
    text2_->setAccessibleName(label2_->text());
    text3_->setAccessibleName(LoadText(Text::Duration));
    listCD_->setAccessibleName(LoadText(Text::CdAudioInformation));
}

void FrmInfoCD::load()
{
    // The section is asked for on every load, so a reload follows a change of disc.
    const QString section = port_.cdSection();
    text1_->setText(database_.artist(section));
    text2_->setText(database_.title(section));
    auto length = [this](const QString& item) {
        return number(port_.query(QStringLiteral("status"), item));
    };
    text3_->setText(CdTimeText(length(QStringLiteral("length"))));
    // Clearing first keeps a reload from adding the tracks a second time.
    listCD_->clear();
    const int count = port_.cdTrackCount();
    // Rows are numbered from 1, as in the "length track n" query, but database titles are read
    // with a zero-based index (n - 1). A count of zero or less leaves the list empty.
    for (int n = 1; n <= count; ++n) {
        auto* row = new QTreeWidgetItem(listCD_);
        row->setText(0, QStringLiteral("# %1").arg(n));
        row->setText(1, database_.trackTitle(section, n - 1));
        row->setText(2, CdTimeText(length(QStringLiteral("length track %1").arg(n))));
    }
    listCD_->resizeColumnToContents(0);
    listCD_->resizeColumnToContents(2);
}

bool FrmInfoCD::edit(int promptText, const QString& key, const QString& current, QString* answer)
{
    // Without a prompt nothing can be asked, so no edit happens and nothing is written.
    if (!prompt_)
        return false;
    const std::optional<QString> reply =
        prompt_(this, LoadText(promptText), LoadText(Text::CdAudioInformation), current);
    // Cancel and an empty answer both leave the database and the shown value as they were, so an
    // entry can never be set to empty text.
    if (!reply || reply->isEmpty())
        return false;
    *answer = *reply;
    const QString section = port_.cdSection();
    const int count = port_.cdTrackCount();
    // Uses the section and track count current at the time of the answer, not those from when the
    // dialog was loaded.
    database_.WriteCdEntry(section, key, *reply, count);
    emit entryWritten(key, *reply);
    return true;
}

void FrmInfoCD::editArtist()
{
    const QString section = port_.cdSection();
    QString answer;
    if (edit(Text::EnterArtistName, QStringLiteral("artist"), database_.artist(section), &answer))
        text1_->setText(answer);
}

void FrmInfoCD::editAlbum()
{
    const QString section = port_.cdSection();
    QString answer;
    if (edit(Text::EnterAlbumTitle, QStringLiteral("title"), database_.title(section), &answer))
        text2_->setText(answer);
}

void FrmInfoCD::editTrackTitle(int row)
{
    QTreeWidgetItem* item = listCD_->topLevelItem(row);
    if (!item)
        return;
    QString answer;
    // The key is the zero-based row number, the same index load passes to trackTitle. A row
    // outside the list gives no item and the function returns early.
    if (edit(Text::EnterTrackTitle, QString::number(row), item->text(1), &answer))
        item->setText(1, answer);
}

} // namespace sonolux
