/*
 * Runs the window where the user turns lyrics into a synchronisation file for the current track.
 * maker_ cuts the lyrics in text1_ into syllables, port_ plays the track, and each press of the
 * big click button passes port_.position() to maker_.Click. refresh() then enables the buttons
 * from maker_.Controls() and shows the previous syllable and the next four. Saving writes the
 * table, with an ID3v1 tag built from the fields, into the lyrics folder; Test shows the karaoke
 * display in karDest_ through view_; the LRC button exports. Marks not yet saved can be kept in a
 * recovery file, which is offered back when the window opens again for the same song.
 */
#include "karaoke/widgets/FrmKOK.h"

#include "core/AppState.h"
#include "core/TextTable.h"
#include "karaoke/KaraokeFontHeight.h"
#include "karaoke/KaraokeSongLoader.h"
#include "karaoke/LrcFile.h"
#include "karaoke/Syllables.h"
#include "karaoke/SyncFileLookup.h"
#include "karaoke/SyncFileTag.h"
#include "platform/Folders.h"
#include "platform/PathHelpers.h"
#include "platform/TextCodec.h"
#include "resources/SkinArt.h"
#include "tags/GenreTable.h"
#include "tags/LyricsLookup.h"
#include "tags/TagBlock.h"
#include "tags/widgets/LyricsFileDialog.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace sonolux::karaoke {
namespace {

// An empty LoadText result falls back to the given French text, so these captions are never blank
// unless the fallback itself is empty.
QString text(int number, const char* fallback)
{
    const QString t = LoadText(number);
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

// The label becomes the edit's buddy and its caption the edit's accessible name, so the field can
// be reached by mnemonic and read by screen readers.
QLineEdit* field(QWidget* parent, const QString& name, const QString& caption, int maxLength,
                 QGridLayout* grid, int row, int column)
{
    auto* label = new QLabel(caption, parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setAccessibleName(caption);
    label->setBuddy(edit);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

// The tooltip also serves as the accessible name, because most of these buttons show only an icon.
QToolButton* tool(QToolBar* bar, const QString& name, const QString& tip, const char* picture)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setIcon(SkinArt::toolbarIcon(QLatin1String(picture)));
    bar->addWidget(b);
    return b;
}

} // namespace

FrmKOK::FrmKOK(KaraokeMakerPort& port, QWidget* parent) : QWidget(parent, Qt::Window), port_(port)
{
    // The flag is set here and cleared both in closeEvent and in the destructor. WA_DeleteOnClose
    // makes closing the window destroy it.
    runState().KaraokeMakerOpen = true;
    setObjectName(QStringLiteral("frmKOK"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString track = port_.currentPath();
    const QString displayName = port_.displayName();
    // When there is no display name, the track's file name is shown in the title instead.
    const QString display = displayName.isEmpty() ? FileNameOf(track) : displayName;
    setWindowTitle(QStringLiteral("Deravuded Adurave Revur = ") + display);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrKOK"));
    import_ = tool(bar, QStringLiteral("tbrKOK_import"),
                   text(Text::ImportLyricsTitle, "Importer des paroles"), "open");
    bar->addSeparator();
    save_ = tool(bar, QStringLiteral("tbrKOK_save"),
                 text(Text::SaveSyncFile, "Enregistrer le fichier de synchronisation"), "save");
    test_ = tool(bar, QStringLiteral("tbrKOK_test"),
                 text(Text::TestSyncFile, "Tester le fichier de synchronisation"), "karaoke");
    lrc_ = tool(bar, QStringLiteral("tbrKOK_lrc"), QStringLiteral("LRC"), "view");
    lrc_->setText(QStringLiteral("LRC"));
    lrc_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addSeparator();
    auto* close = tool(bar, QStringLiteral("tbrKOK_close"), text(Text::Close, "Fermer"), "quit");
    outer->addWidget(bar);

    auto* body = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setAccessibleName(QStringLiteral("Paroles"));
    left->addWidget(text1_, 1);
    auto* advice = new QLabel(text(Text::SyllableAdvice, ""), this);
    advice->setObjectName(QStringLiteral("Label2"));
    advice->setWordWrap(true);
    left->addWidget(advice);
    body->addLayout(left, 1);

    auto* right = new QVBoxLayout();
    command2_ = new QPushButton(text(Text::PrepareSyllables, "1. Préparer syllabes"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command4_ = new QPushButton(text(Text::StartPlaying, "2. Démarrer lecture"), this);
    command4_->setObjectName(QStringLiteral("Command4"));
    command3_ = new QPushButton(QStringLiteral("3. Click"), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    // This is the button pressed in time with the music, so it is made tall and its font 1.8 times
    // larger.
    command3_->setMinimumHeight(90);
    QFont big = command3_->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    command3_->setFont(big);
    command1_ = new QPushButton(text(Text::StopStep, "4. Arrêter"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    for (QPushButton* b : {command2_, command4_, command3_, command1_})
        right->addWidget(b);

    auto* strip = new QHBoxLayout();
    ancien_ = new QLabel(this);
    ancien_->setObjectName(QStringLiteral("Ancien"));
    ancien_->setAccessibleName(QStringLiteral("Ancien"));
    ancien_->setStyleSheet(QStringLiteral("color: white; background: #303030; padding: 4px;"));
    strip->addWidget(ancien_);
    // label1_[0], boxed and bold, shows the first entry of maker_.Upcoming(); the other three
    // labels show the entries after it.
    for (int k = 0; k < 4; ++k) {
        label1_[size_t(k)] = new QLabel(QStringLiteral("-"), this);
        label1_[size_t(k)]->setObjectName(QStringLiteral("Label1_%1").arg(k));
        label1_[size_t(k)]->setAccessibleName(QStringLiteral("Syllabe %1").arg(k));
        if (k == 0) {
            label1_[0]->setFrameShape(QFrame::Box);
            label1_[0]->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
        }
        strip->addWidget(label1_[size_t(k)]);
    }
    strip->addStretch(1);
    for (QLabel* l : {ancien_, label1_[0], label1_[1], label1_[2], label1_[3]}) {
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 1.5);
        l->setFont(f);
        l->setMinimumWidth(90);
        l->setAlignment(Qt::AlignCenter);
    }
    // Inserting at index 1 puts the strip between the lyrics box and the advice label.
    left->insertLayout(1, strip);

    auto* info = new QGridLayout();
    // The limits of 30 and 4 characters match the ID3v1 title, artist, album, comment and year
    // widths that tagFromFields packs.
    txtTitle_ = field(this, QStringLiteral("txtTitle"), LoadText(Text::Title), 30, info, 0, 0);
    txtArtist_ = field(this, QStringLiteral("txtArtist"), LoadText(Text::Artist), 30, info, 1, 0);
    txtAlbum_ = field(this, QStringLiteral("txtAlbum"), QStringLiteral("Album"), 30, info, 2, 0);
    txtYear_ = field(this, QStringLiteral("txtYear"), LoadText(Text::Year), 4, info, 3, 0);
    txtComment_ =
        field(this, QStringLiteral("txtComment"), LoadText(Text::Comment), 30, info, 4, 0);
    auto* genreLabel = new QLabel(LoadText(Text::Genre), this);
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("combo1"));
    combo1_->setAccessibleName(LoadText(Text::Genre));
    genreLabel->setBuddy(combo1_);
    QStringList genres;
    FillGenreList(genres);
    combo1_->addItems(genres);
    info->addWidget(genreLabel, 5, 0);
    info->addWidget(combo1_, 5, 1);
    auto* update =
        new QPushButton(text(Text::UpdateInformation, "Mettre à jour les informations"), this);
    update->setObjectName(QStringLiteral("Command5"));
    info->addWidget(update, 6, 0, 1, 2);
    right->addLayout(info);
    right->addStretch(1);
    body->addLayout(right);
    outer->addLayout(body, 1);

    // The test's drawing area covers the window's top left while a test runs.
    karDest_ = new QWidget(this);
    karDest_->setObjectName(QStringLiteral("KarDest"));
    karDest_->setAccessibleName(QStringLiteral("Karaoke"));
    karDest_->hide();

    connect(command2_, &QPushButton::clicked, this, [this] {
        const QString lyrics = text1_->toPlainText();
        // A failed Prepare is reported as lyrics that are too long, with TableBytes shown against
        // kMaxArrayBytes. The buttons are refreshed in both cases.
        if (!maker_.Prepare(lyrics))
            QMessageBox::warning(
                this, windowTitle(),
                QStringLiteral("Ces paroles sont trop longues pour un fichier de synchronisation "
                               "(%1 octets, %2 au plus). Raccourcissez-les ou faites des "
                               "syllabes plus longues.")
                    .arg(KaraokeMaker::TableBytes(lyrics))
                    .arg(SyncFile::kMaxArrayBytes));
        refresh();
    });
    connect(command4_, &QPushButton::clicked, this, [this] {
        maker_.StartPlaying();
        port_.play();
        refresh();
        // Focus moves to the click button so that marks can be made from the keyboard.
        command3_->setFocus();
    });
    connect(command3_, &QPushButton::clicked, this, &FrmKOK::mark);
    connect(command1_, &QPushButton::clicked, this, [this] {
        maker_.Stop();
        port_.closeMedia();
        refresh();
    });
    connect(import_, &QToolButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(
            this, text(Text::ImportLyricsTitle, "Importer des paroles"), port_.lyricsFolder(),
            DialogFilterOf(text(Text::LyricsFileFilter,
                                "Paroles (*.rtf;*.doc;*.txt;*.diz;*.nfo;*.txk)|"
                                "*.rtf;*.doc;*.txt;*.diz;*.nfo;*.txk")));
        if (!chosen.isEmpty())
            ImportLyrics(chosen);
    });
    connect(save_, &QToolButton::clicked, this, [this] {
        // A failed save keeps the marks and says why; only a written file
        // counts as saved.
        if (SaveSyncFile())
            maker_.Saved();
        else if (!lastSaveError_.isEmpty())
            QMessageBox::warning(this, windowTitle(), lastSaveError_);
        refresh();
    });
    connect(test_, &QToolButton::clicked, this, &FrmKOK::Test);
    connect(lrc_, &QToolButton::clicked, this, [this] {
        QString suggested = SyncFilePath();
        // Chopping "kok" keeps the dot: "…/song.kok" is offered as "…/song.lrc".
        suggested.chop(3);
        const QString chosen = QFileDialog::getSaveFileName(
            this, QStringLiteral("LRC"), suggested + "lrc", QStringLiteral("LRC (*.lrc)"));
        if (!chosen.isEmpty())
            ExportLrc(chosen);
    });
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    connect(update, &QPushButton::clicked, this, [this] {
        const SyncFileLocation found = findSyncFile();
        // FindSyncFile returns the track itself when there is no ".kok", so the ending tells
        // whether there is a file to tag. A ".kok" of either kind gets tagged.
        if (!found.Path.endsWith(QLatin1String("kok")))
            QMessageBox::information(
                this, windowTitle(),
                text(Text::SyncFileNotFound, "Fichier de synchronisation introuvable"));
        else if (!WriteTagFromFields(found.Path))
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("Les informations n'ont pas pu être écrites "
                                                "dans %1.")
                                     .arg(QDir::toNativeSeparators(found.Path)));
    });

    // What is there already: the track's synchronisation file joined back
    // into text, else the lyrics tab's text.
    const SyncFileLocation found = findSyncFile();
    if (found.Path.endsWith(QLatin1String("kok"))) {
        // Load joins the text with CR LF line ends. The editor gets bare line feeds instead, which
        // SplitSyllables also treats as line ends, so preparing again gives the same syllables.
        text1_->setPlainText(
            maker_.Load(found.Path).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } else {
        text1_->setPlainText(port_.lyricsText());
    }
    // When no ".kok" is found, found.Path is the track, so the track's own tag fills the fields.
    const QByteArray tag = ReadTagBlock(found.Path);
    if (!tag.isEmpty()) {
        const TagRecord r = ParseTagRecord(tag);
        txtTitle_->setText(r.Title.trimmed());
        txtArtist_->setText(r.Artist.trimmed());
        txtAlbum_->setText(r.Album.trimmed());
        // A year of 0 leaves the field empty. The genre is matched without regard to case, and
        // because the loop does not break, the last matching item wins.
        txtYear_->setText(r.Year ? QString::number(r.Year) : QString());
        txtComment_->setText(r.Comment.trimmed());
        for (int i = 0; i < combo1_->count(); ++i)
            if (combo1_->itemText(i).compare(r.GenreName, Qt::CaseInsensitive) == 0)
                combo1_->setCurrentIndex(i);
    }
    // Recovery is offered after the normal load, so accepted marks replace the text, title and
    // artist that were just set.
    offerRecovery();
    port_.setMainWindowAway(true);
    resize(820, 520);
    refresh();
}

FrmKOK::~FrmKOK()
{
    runState().KaraokeMakerOpen = false;
}

void FrmKOK::refresh()
{
    const MakerControls& c = maker_.Controls();
    command2_->setEnabled(c.Prepare);
    command4_->setEnabled(c.Play);
    command3_->setEnabled(c.Click);
    command1_->setEnabled(c.Stop);
    import_->setEnabled(c.Import);
    save_->setEnabled(c.Save);
    test_->setEnabled(c.Test);
    // LRC export only needs at least one syllable, whatever maker_'s controls say.
    lrc_->setEnabled(maker_.Table().Count() > 0);
    ancien_->setText(maker_.Previous());
    const auto upcoming = maker_.Upcoming();
    for (int k = 0; k < 4; ++k)
        label1_[size_t(k)]->setText(upcoming[size_t(k)]);
}

void FrmKOK::mark()
{
    // The mark takes the player's current position. When Click returns true, the media is closed.
    if (maker_.Click(port_.position()))
        port_.closeMedia();
    refresh();
}

bool FrmKOK::isCdTrack() const
{
    return ExtensionOf(port_.currentPath()).compare(QLatin1String("cda"), Qt::CaseInsensitive) == 0;
}

SyncFileLocation FrmKOK::findSyncFile() const
{
    // A CD track's files are named after its display name, not "TrackNN.cda".
    const QString track = port_.currentPath();
    return FindSyncFile(track, port_.lyricsFolder(), LyricsBaseName(track, port_.displayName()));
}

QString FrmKOK::syncFilePathFor(const QString& name) const
{
    QString base;
    if (isCdTrack()) {
        // "[Artist] - Title" is a name, not a file name: its dots stay.
        base = name + QLatin1Char('.');
    } else {
        const QString file = name.isEmpty() ? FileNameOf(port_.currentPath()) : name;
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        // Example: "song.mp3" gives "song.", so the file is "song.kok"; a name without a dot
        // simply gets one added.
        base = dot < 0 ? file + QLatin1Char('.') : file.left(dot + 1);
    }
    // The path is always in the lyrics folder, while findSyncFile also looks beside the track.
    return AddBackslash(port_.lyricsFolder()) + base + QStringLiteral("kok");
}

QString FrmKOK::SyncFilePath() const
{
    return syncFilePathFor(port_.displayName());
}

bool FrmKOK::SaveSyncFile()
{
    // This is cleared first so that a cancelled CD name returns false with no message: the save
    // button warns only when the text is non-empty.
    lastSaveError_.clear();
    QString name = port_.displayName();
    if (isCdTrack()) {
        // A CD track has no file name to lend: it is named after its artist
        // and title, asked for when the CD information lacks them.
        name = port_.nameCdTrack(this);
        if (name.isEmpty())
            return false;
        setWindowTitle(QStringLiteral("Deravuded Adurave Revur = ") + name);
    }
    const QString path = syncFilePathFor(name);
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        lastSaveError_ = QStringLiteral("Le dossier des paroles %1 n'a pas pu être créé : "
                                        "le fichier de synchronisation n'est pas enregistré.")
                             .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // One write, tag included, replaces the old file whole: no old bytes
    // remain, and no crash can leave the syllables without their tag.
    if (!maker_.Table().WriteSyncFile(path, tagFromFields())) {
        lastSaveError_ =
            maker_.Table().LastError() + QStringLiteral(" :\n") + QDir::toNativeSeparators(path);
        // The size is added only when it is the cause, because WriteSyncFile fails whenever
        // Serialize returns an empty array.
        if (maker_.Table().ArrayBytes() > SyncFile::kMaxArrayBytes)
            lastSaveError_ += QStringLiteral("\n%1 octets, %2 au plus.")
                                  .arg(maker_.Table().ArrayBytes())
                                  .arg(SyncFile::kMaxArrayBytes);
        return false;
    }
    // What was kept at an unattended end is saved now.
    QFile::remove(RecoveryFilePath());
    return true;
}

QByteArray FrmKOK::tagFromFields() const
{
    return BuildTagBlock(txtTitle_->text(), txtArtist_->text(), txtAlbum_->text(), txtYear_->text(),
                         txtComment_->text(), combo1_->currentText());
}

bool FrmKOK::WriteTagFromFields(const QString& path)
{
    return WriteSyncFileTag(path, tagFromFields());
}

bool FrmKOK::ExportLrc(const QString& path)
{
    // Title and artist come from the fields as they are now, not from the tag on disk.
    KaraokeSong song = SongFromSyncFile(maker_.Table());
    song.Title = txtTitle_->text().trimmed();
    song.Artist = txtArtist_->text().trimmed();
    return WriteLrcFile(path, song);
}

void FrmKOK::ImportLyrics(const QString& path)
{
    bool ok = false;
    const RichTextDocument document = LoadLyricsFile(path, &ok);
    // A file that cannot be loaded leaves the text and maker_ untouched.
    if (!ok)
        return;
    text1_->setPlainText(document.plainText());
    maker_.Imported();
    refresh();
}

void FrmKOK::Test()
{
    // Pressing the button again while the test is shown stops the test and hides the drawing area.
    if (karDest_->isVisible()) {
        port_.closeMedia();
        view_.stop_kar();
        karDest_->hide();
        return;
    }
    // init_kar receives only the path from port_.reopen() and not the table in memory, so unsaved
    // marks block the test.
    if (maker_.Unsaved()) {
        QMessageBox::information(this, windowTitle(),
                                 text(Text::SaveSyncFileBeforeTest,
                                      "Vous devez enregistrer le fichier de synchronisation "
                                      "avant de pouvoir le tester."));
        return;
    }
    // Example: in an 820 × 520 window, the area is 804 × 260 at (8, 40), and the background image
    // is 1.3 times taller, at 338 rows.
    karDest_->setGeometry(8, 40, std::max(200, width() - 16), std::max(120, height() / 2));
    karDest_->show();
    karDest_->raise();
    // Any display already running is stopped before init_kar sets up the new one.
    view_.stop_kar();
    const QString path = port_.reopen();
    karFond_ = QImage(karDest_->width(), int(karDest_->height() * 1.3), QImage::Format_RGB32);
    karFond_.fill(Qt::black);
    KarSettings s;
    s.KarDest = karDest_;
    s.KarFond = &karFond_;
    s.Width = karDest_->width();
    s.Height = karDest_->height();
    s.FontHeight = KaraokeFontHeight(s.Width, s.Height);
    s.Colors[0] = 0xFFFFFF; // white
    s.Colors[1] = 0x000000; // black
    s.Colors[2] = 0x0000FF; // red
    s.Colors[3] = 0x000000; // black
    s.DisplayType = 0;
    view_.init_kar(s, path, QStringLiteral("arial"));
    // The marking strip is reset to dashes while the test plays.
    for (QLabel* l : label1_)
        l->setText(QStringLiteral("-"));
    ancien_->setText(QStringLiteral("-"));
    port_.play();
}

void FrmKOK::SendPos(qint64 ms)
{
    // The position is clamped into qint32: a negative value becomes 0, and anything past
    // 2147483647 ms is held at that value.
    view_.SendPos(qint32(std::clamp<qint64>(ms, 0, std::numeric_limits<qint32>::max())));
}

QString FrmKOK::RecoveryFilePath() const
{
    // There is one recovery file per song name, in the "recovery" folder of the program folder. A
    // successful save removes it.
    return ProgramFolder() + QStringLiteral("recovery/") + FileNameOf(SyncFilePath());
}

bool FrmKOK::holdsUnsavedMarks() const
{
    // Marking under way counts too: the marks made so far are work.
    return maker_.Unsaved() || (maker_.Controls().Click && maker_.Selected() > 0);
}

QString FrmKOK::keepForRecovery()
{
    // Whatever becomes of the marks, the end that asks has nobody to answer.
    nobodyToAsk_ = true;
    // The file is written only once. Later calls return the path already kept, and when there are
    // no unsaved marks the result is empty.
    if (!recoveryPath_.isEmpty() || !holdsUnsavedMarks())
        return recoveryPath_;
    const QString path = RecoveryFilePath();
    // If the folder cannot be created, this shows up as a failure of the write below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The tag is written along with the table, so offerRecovery can bring back title and artist.
    if (!maker_.Table().WriteSyncFile(path, tagFromFields())) {
        qWarning("Sonolux: the unsaved synchronisation marks could not be kept in %s",
                 qPrintable(path));
        return QString();
    }
    recoveryPath_ = path;
    qWarning("Sonolux: unsaved synchronisation marks kept in %s", qPrintable(path));
    return path;
}

void FrmKOK::offerRecovery()
{
    const QString path = RecoveryFilePath();
    if (!QFileInfo::exists(path))
        return;
    // The English question is chosen when LanguageOffset() is 1000, and the French one otherwise.
    const QString question =
        LanguageOffset() == 1000
            ? QStringLiteral("Synchronisation marks of this song that had not been saved were "
                             "kept when Sonolux last ended:\n%1\n\nResume them?")
            : QStringLiteral("Des repères de synchronisation de ce morceau qui n'avaient pas été "
                             "enregistrés ont été gardés à la dernière fermeture de Sonolux :"
                             "\n%1\n\nLes reprendre ?");
    if (QMessageBox::question(this, windowTitle(), question.arg(path),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Loading into a separate maker leaves maker_ as it was when the kept file is unreadable or
    // has no syllables.
    KaraokeMaker recovered;
    const QString lyrics = recovered.Load(path);
    if (recovered.Table().Count() == 0)
        return;
    // The recovery file stays until a save succeeds, so refusing here offers it again the next
    // time.
    maker_ = std::move(recovered);
    maker_.Recovered();
    text1_->setPlainText(QString(lyrics).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    const QByteArray tag = ReadTagBlock(path);
    // Only title and artist are brought back from the kept tag.
    if (!tag.isEmpty()) {
        const TagRecord r = ParseTagRecord(tag);
        txtTitle_->setText(r.Title.trimmed());
        txtArtist_->setText(r.Artist.trimmed());
    }
}

void FrmKOK::closeEvent(QCloseEvent* event)
{
    // The question is skipped when nothing is unsaved, or after keepForRecovery has set
    // nobodyToAsk_. Answering No keeps the window open.
    if (holdsUnsavedMarks() && !nobodyToAsk_ &&
        QMessageBox::question(
            this, windowTitle(),
            text(Text::SyncFileNotSaved,
                 "Attention ! Le fichier de synchronisation n'a pas été enregistré. "
                 "Souhaitez-vous fermer la fenêtre ?"),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    // Any test display is stopped and the main window is brought back before the close is
    // accepted.
    view_.stop_kar();
    port_.setMainWindowAway(false);
    runState().KaraokeMakerOpen = false;
    event->accept();
}

} // namespace sonolux::karaoke
