/*
 * Dialog for editing one file's tag fields and lyrics. OpenTagEditor fills the fields from
 * CurrentTag() and the lyrics from the file's lyrics block, then shows or raises the window. apply
 * builds a tag block from the fields, writes it with the lyrics text through ApplyTagEdit, and
 * emits applied on success. The lyrics editor's context menu imports a lyrics file or clears the
 * text. relabel must run after every widget exists, since it sets texts and copies label texts
 * into accessible names.
 */
#include "tags/widgets/FrmIDTag.h"

#include "core/TextTable.h"
#include "platform/widgets/WorkArea.h"
#include "tags/CurrentTag.h"
#include "tags/GenreTable.h"
#include "tags/Lyrics3Block.h"
#include "tags/LyricsLookup.h"
#include "tags/TagApply.h"
#include "tags/TagBlock.h"
#include "tags/rtf/TextDocumentConversion.h"
#include "tags/widgets/LyricsFileDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace sonolux {
namespace {

// Creates an input limited to width characters, named for lookup and parented to the panel it is
// laid out in.
QLineEdit* field(const char* name, int width, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(width);
    return edit;
}

} // namespace

FrmIDTag::FrmIDTag(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIDTag"));
    setWindowTitle(QStringLiteral("ID3 TAG Edit"));
    // Closing only hides the dialog, so its widgets stay alive for the next OpenTagEditor call.
    setAttribute(Qt::WA_DeleteOnClose, false);

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFrame(false);
    text1_->setReadOnly(true);
    text1_->setAccessibleName(QStringLiteral("File"));

    auto* picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFrameShape(QFrame::Panel);
    picture1->setFrameShadow(QFrame::Raised);

    txtTitle_ = field("txtTitle", 30, picture1);
    txtArtist_ = field("txtArtist", 30, picture1);
    txtAlbum_ = field("txtAlbum", 30, picture1);
    txtYear_ = field("txtYear", 4, picture1);
    txtComment_ = field("txtComment", 30, picture1);
    combo1_ = new QComboBox(picture1);
    combo1_->setObjectName(QStringLiteral("combo1"));
    // Shown in alphabetical order; the number always comes from the name.
    QStringList genres;
    FillGenreList(genres);
    std::sort(genres.begin(), genres.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    combo1_->addItems(genres);
    // No genre is selected until OpenTagEditor finds the tag's genre name; apply sends an empty
    // genre while the index is -1.
    combo1_->setCurrentIndex(-1);

    for (int i = 0; i < 6; ++i) {
        label2_[i] = new QLabel(picture1);
        label2_[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
    }
    auto* grid = new QGridLayout(picture1);
    // Pairs each label2_ slot with its input in display order; slot numbers differ from rows (slot
    // 2 heads row 0, the title), and relabel uses the same slots.
    const std::array<std::pair<int, QWidget*>, 6> rows = {{{2, txtTitle_},
                                                           {3, txtArtist_},
                                                           {4, txtAlbum_},
                                                           {1, txtYear_},
                                                           {0, combo1_},
                                                           {5, txtComment_}}};
    int row = 0;
    for (const auto& [label, edit] : rows) {
        label2_[label]->setBuddy(edit);
        grid->addWidget(label2_[label], row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    // Width of five zeros plus 16 px, enough for the four characters the field accepts.
    txtYear_->setMaximumWidth(txtYear_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                              16);

    rtbLyrics_ = new QTextEdit(this);
    rtbLyrics_->setObjectName(QStringLiteral("rtbLyrics"));
    rtbLyrics_->setAcceptRichText(true);
    rtbLyrics_->setContextMenuPolicy(Qt::CustomContextMenu);
    mnuIDTag_ = new QMenu(this);
    mnuIDTag_->setObjectName(QStringLiteral("mnuIDTag"));
    mnuImport_ = mnuIDTag_->addAction(QString());
    mnuImport_->setObjectName(QStringLiteral("mnuImport"));
    mnuIDTag_->addSeparator();
    mnuDelete_ = mnuIDTag_->addAction(QString());
    mnuDelete_->setObjectName(QStringLiteral("mnuDelete"));
    // The menu opens at the click point, mapped from editor to screen coordinates.
    connect(rtbLyrics_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuIDTag_->popup(rtbLyrics_->mapToGlobal(at)); });
    connect(mnuImport_, &QAction::triggered, this, &FrmIDTag::chooseImport);
    connect(mnuDelete_, &QAction::triggered, this, &FrmIDTag::deleteLyrics);

    apply_ = new QPushButton(this);
    apply_->setObjectName(QStringLiteral("Command1(0)"));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("Command1(1)"));
    connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text1_);
    layout->addWidget(picture1);
    layout->addWidget(rtbLyrics_, 1);
    layout->addLayout(buttons);
    resize(420, 460);
    relabel();
    // Failures go through this replaceable callback; apply checks that it is set before calling
    // it.
    reportFailure_ = [this](const QString& message) {
        QMessageBox::warning(this, windowTitle(), message);
    };
}

void FrmIDTag::relabel()
{
    const std::array<std::pair<int, int>, 5> texts = {{{2, Text::Title},
                                                       {3, Text::Artist},
                                                       {1, Text::Year},
                                                       {0, Text::Genre},
                                                       {5, Text::Comment}}};
    for (const auto& [label, text] : texts)
        label2_[label]->setText(LoadText(text));
    // The album label's text is fixed rather than loaded.
    label2_[4]->setText(QStringLiteral("Album"));
    apply_->setText(LoadText(Text::Apply));
    close_->setText(LoadText(Text::Close));
    mnuImport_->setText(LoadText(Text::ImportLyrics));
    mnuDelete_->setText(LoadText(Text::DeleteLyrics));
    // Accessible names copy the label texts, so these lines must follow the setText calls above.
    txtTitle_->setAccessibleName(label2_[2]->text());
    txtArtist_->setAccessibleName(label2_[3]->text());
    txtAlbum_->setAccessibleName(label2_[4]->text());
    txtYear_->setAccessibleName(label2_[1]->text());
    combo1_->setAccessibleName(label2_[0]->text());
    txtComment_->setAccessibleName(label2_[5]->text());
    rtbLyrics_->setAccessibleName(QStringLiteral("Lyrics"));
}

void FrmIDTag::OpenTagEditor(const QString& path)
{
    const TagRecord& tag = CurrentTag();
    txtTitle_->setText(tag.Title);
    txtArtist_->setText(tag.Artist);
    txtAlbum_->setText(tag.Album);
    // A year of 0 is shown as "0".
    txtYear_->setText(QString::number(tag.Year));
    txtComment_->setText(tag.Comment);
    for (int i = 0; i < combo1_->count(); ++i) {
        // Case-insensitive match; the first hit wins.
        if (combo1_->itemText(i).compare(tag.GenreName, Qt::CaseInsensitive) == 0) {
            combo1_->setCurrentIndex(i);
            break;
        }
    }
    QString lyrics = ReadLyricsBlock(path);
    // The lyrics are loaded as plain text after CRLF pairs are turned into single newlines.
    lyrics.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    rtbLyrics_->setPlainText(lyrics);
    text1_->setText(path);
    // An open dialog is brought to the front where it is; only a hidden one is centred first.
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        CentreOnWorkArea(this);
        show();
    }
}

bool FrmIDTag::apply()
{
    const QString genre = combo1_->currentIndex() < 0 ? QString() : combo1_->currentText();
    const QByteArray block = BuildTagBlock(txtTitle_->text(), txtArtist_->text(), txtAlbum_->text(),
                                           txtYear_->text(), txtComment_->text(), genre);
    const QString path = text1_->text();
    // Only the editor's plain text is written, so formatting from an imported file is shown but
    // not saved.
    const TagWriteResult written = ApplyTagEdit(path, block, rtbLyrics_->toPlainText());
    if (!written.ok()) {
        if (reportFailure_)
            reportFailure_(DescribeTagWriteFailure(written, path, LanguageOffset() == 1000));
        return false;
    }
    // Sends trimmed values, joining album with year and genre with comment by " - "; with genre
    // "Rock" and comment "live" the last is "Rock - live", and with no genre it starts with " - ".
    emit applied(txtTitle_->text().trimmed(), txtArtist_->text().trimmed(),
                 txtAlbum_->text().trimmed() + QStringLiteral(" - ") + txtYear_->text().trimmed(),
                 genre + QStringLiteral(" - ") + txtComment_->text().trimmed());
    return true;
}

bool FrmIDTag::importLyrics(const QString& path)
{
    bool ok = false;
    const RichTextDocument doc = LoadLyricsFile(path, &ok);
    // On a failed load the editor keeps its current text.
    if (ok)
        FillTextDocument(*rtbLyrics_->document(), doc);
    return ok;
}

void FrmIDTag::deleteLyrics()
{
    // Only the editor is cleared; the file changes when apply writes it.
    rtbLyrics_->clear();
}

void FrmIDTag::chooseImport()
{
    const QString path = ChooseLyricsFile(this);
    // An empty path imports nothing.
    if (!path.isEmpty())
        importLyrics(path);
}

} // namespace sonolux
