/*
 * The lyrics tab shows the current track's lyrics in an editable rich text box, with an
 * eight-button tool bar and a font list below it. RefreshLyrics builds a LyricsLookupContext from
 * the port, looks the lyrics up, passes them through the work RTF file and shows them with
 * showLyrics. When a lyrics file is large, the lookup runs on the thread pool, and a generation
 * counter discards results that a newer refresh has made stale. The alignment and style menus, the
 * font list and the size buttons edit the box's current selection. saveLyrics writes the box as
 * RTF into the lyrics folder; for CD tracks, nameCdTrack first asks for any missing artist or
 * title. Every message box, prompt and file dialog goes through the LyricsDialogs callbacks, which
 * standard() fills with real dialogs and which can be replaced.
 */
#include "tags/widgets/LyricsTab.h"

#include "core/CdTrackDisplayName.h"
#include "core/KaraokeLyricsSource.h"
#include "core/Seam.h"
#include "core/TextTable.h"
#include "platform/Folders.h"
#include "platform/PathHelpers.h"
#include "platform/SafeSaveFile.h"
#include "resources/SkinArt.h"
#include "tags/LyricsFormatting.h"
#include "tags/LyricsLookup.h"
#include "tags/rtf/RtfReader.h"
#include "tags/rtf/RtfWriter.h"
#include "tags/rtf/TextDocumentConversion.h"
#include "tags/widgets/LyricsFileDialog.h"
#include "tags/widgets/PropertiesPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPromise>
#include <QTextCursor>
#include <QTextEdit>
#include <QThreadPool>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace sonolux {
namespace {

QString lyricsFolder()
{
    return ProgramFolder() + QStringLiteral("lyrics/");
}

// The table has no texts for these.
QString say(const char* french, const char* english)
{
    return QString::fromUtf8(LanguageOffset() == 1000 ? english : french);
}

// Collapsing whitespace lets the placeholder texts match even after the box has rewrapped them or
// changed their spacing.
QString comparable(const QString& text)
{
    return text.simplified();
}

// Above this, lyrics files are read away from the window.
constexpr qint64 kLyricsReadInBackground = 256 * 1024;

// The lyrics pass through the work file, as other programs may expect it.
RichTextDocument throughWorkFile(const RichTextDocument& lyrics, const QString& work)
{
    // The document returned is parsed from the same RTF bytes in memory, not read back from the
    // file. What is shown is therefore what survives an RTF round trip, whether or not the write
    // succeeded.
    const QByteArray rtf = WriteRtf(lyrics);
    WriteFileAtomically(work, rtf);
    return ReadRtf(rtf);
}

} // namespace

LyricsDialogs LyricsDialogs::standard()
{
    LyricsDialogs d;
    // Each callback parents its dialog on the currently active window. askYesNo is true only when
    // Yes is chosen.
    d.askYesNo = [](const QString& question, const QString& title) {
        return QMessageBox::question(QApplication::activeWindow(), title, question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    d.notify = [](const QString& text) {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Orvane Sonolux"),
                                 text);
    };
    d.warn = [](const QString& text) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Orvane Sonolux"), text);
    };
    d.prompt = DefaultTextPrompt();
    d.chooseImport = [](QWidget* parent) { return ChooseLyricsFile(parent); };
    d.openDocument = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return d;
}

LyricsTab::LyricsTab(TrackInfoPort& port, CdDatabaseFile database, PropertiesPanel* properties,
                     QWidget* parent)
    : QWidget(parent), port_(port), database_(std::move(database)), properties_(properties),
      dialogs_(LyricsDialogs::standard())
{
    setObjectName(QStringLiteral("Paroles"));
    frameKar_ = new QFrame(this);
    frameKar_->setObjectName(QStringLiteral("FrameKar"));
    rtfKarak_ = new QTextEdit(frameKar_);
    rtfKarak_->setObjectName(QStringLiteral("rtfKarak"));
    rtfKarak_->setAccessibleName(LoadText(Text::DisplayLyrics));
    rtfKarak_->setLineWrapMode(QTextEdit::WidgetWidth);
    // Focus events arrive at the text edit itself, but mouse enter events arrive at its viewport,
    // so both are filtered.
    rtfKarak_->installEventFilter(this);
    rtfKarak_->viewport()->installEventFilter(this);
    rtfKarak_->setAlignment(Qt::AlignHCenter);
    auto* frameLayout = new QVBoxLayout(frameKar_);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(rtfKarak_);

    barParent2_ = new QWidget(this);
    barParent2_->setObjectName(QStringLiteral("BarParent2"));
    tbrLyrics_ = new QToolBar(barParent2_);
    tbrLyrics_->setObjectName(QStringLiteral("tbrLyrics"));
    tbrLyrics_->setIconSize(QSize(16, 16));
    tbrLyrics_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    cboFonts_ = new QComboBox(barParent2_);
    cboFonts_->setObjectName(QStringLiteral("CboFonts"));
    cboFonts_->setAccessibleName(QStringLiteral("Police"));
    cboFonts_->setToolTip(QStringLiteral("Police"));
    cboFonts_->setMinimumContentsLength(6);
    cboFonts_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* barLayout = new QHBoxLayout(barParent2_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(2);
    // The buttons come first: the font list takes what room is left.
    barLayout->addWidget(tbrLyrics_, 0);
    barLayout->addWidget(cboFonts_, 1);

    // The pictures of the main tool bars' set; tips in the current language.
    const char* const keys[] = {"new",    "open", "save", "center",
                                "italic", "less", "more", "karaoke"};
    // Buttons are numbered from 1 in the order of keys, and runButton's cases use these numbers,
    // so reordering keys changes what each button does.
    int number = 1;
    for (const char* key : keys) {
        QAction* action =
            tbrLyrics_->addAction(SkinArt::toolbarIcon(QString::fromLatin1(key)), QString());
        action->setObjectName(QStringLiteral("tbrLyrics(%1)").arg(number));
        connect(action, &QAction::triggered, this, [this, number] { runButton(number); });
        buttons_.append(action);
        ++number;
    }
    relabel();

    mnuKarCenter_ = new QMenu(this);
    mnuKarCenter_->setObjectName(QStringLiteral("mnuKarCenter"));
    int entry = 0;
    for (const char* text : {"&Gauche", "&Centre", "&Droit"}) {
        QAction* a = mnuKarCenter_->addAction(QString::fromUtf8(text));
        a->setObjectName(QStringLiteral("mnuKarCenterItem(%1)").arg(entry));
        // Menu entries pass 0, 1 and 2, which alignLyrics and styleLyrics map to left, centre,
        // right and to bold, italic, underline.
        connect(a, &QAction::triggered, this, [this, entry] { alignLyrics(entry); });
        ++entry;
    }
    mnuKarStyle_ = new QMenu(this);
    mnuKarStyle_->setObjectName(QStringLiteral("mnuKarStyle"));
    entry = 0;
    for (const char* text : {"&Gras", "&Italique", "&Soulign\xc3\xa9"}) {
        QAction* a = mnuKarStyle_->addAction(QString::fromUtf8(text));
        a->setObjectName(QStringLiteral("mnuKarStyleItem(%1)").arg(entry));
        connect(a, &QAction::triggered, this, [this, entry] { styleLyrics(entry); });
        ++entry;
    }
    connect(cboFonts_, &QComboBox::textActivated, this, &LyricsTab::setLyricsFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(frameKar_, 1);
    layout->addWidget(barParent2_);
    // The box starts in its unfocused colour until it first gets focus.
    updateBoxColour(false);
}

void LyricsTab::relabel()
{
    // The fifth button shows the font style menu; 432 is not a button's tip.
    const int tips[] = {427, 428, 429, 430, 431, 433, 434};
    // Only the first seven buttons take table texts; the i < 7 test keeps the eighth, and any
    // further one, from reading past tips.
    for (int i = 0; i < buttons_.size(); ++i) {
        const QString tip = i < 7 ? LoadText(tips[i]) : QStringLiteral("Karaoke Maker");
        buttons_[i]->setText(tip);
        buttons_[i]->setToolTip(tip);
    }
}

void LyricsTab::setMenus(QMenu* alignment, QMenu* style)
{
    // A null menu keeps the current one. Buttons 4 and 5 pop up whichever menus are set here.
    if (alignment)
        mnuKarCenter_ = alignment;
    if (style)
        mnuKarStyle_ = style;
}

void LyricsTab::updateBoxColour(bool focused)
{
    QPalette p = rtfKarak_->palette();
    // Focused, the box uses the normal text-field background; unfocused, it uses the button
    // colour, so it looks inactive until clicked.
    p.setColor(QPalette::Base, focused ? QApplication::palette().color(QPalette::Base)
                                       : QApplication::palette().color(QPalette::Button));
    rtfKarak_->setPalette(p);
}

bool LyricsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rtfKarak_) {
        if (event->type() == QEvent::FocusIn)
            updateBoxColour(true);
        else if (event->type() == QEvent::FocusOut)
            updateBoxColour(false);
    }
    if ((watched == rtfKarak_ || watched == rtfKarak_->viewport()) &&
        event->type() == QEvent::Enter)
        port_.showHint(LoadText(Text::DisplayLyrics));
    // Events are only watched, never consumed, so the text edit still handles every one of them.
    return QWidget::eventFilter(watched, event);
}

void LyricsTab::fillFonts()
{
    // The family list is filled only once, on the first lyrics shown. If the box's font family is
    // not listed, findText returns -1 and no entry is selected.
    if (cboFonts_->count() > 0)
        return;
    cboFonts_->addItems(QFontDatabase::families());
    const int index = cboFonts_->findText(rtfKarak_->currentFont().family());
    cboFonts_->setCurrentIndex(index);
}

void LyricsTab::showWaiting()
{
    rtfKarak_->setPlainText(LoadText(Text::LyricsPleaseWait));
}

void LyricsTab::RefreshLyrics()
{
    // A minimized window or an empty playlist skips the lookup and leaves the box and the
    // generation unchanged.
    if (window()->isMinimized())
        return;
    if (port_.playlistEmpty())
        return;
    // The counter is raised even for an in-thread lookup, so any background lookup still running
    // is outdated from now on. For example, a background refresh at generation 5 finishing after a
    // new refresh at 6 is dropped.
    const int generation = ++lookupGeneration_;

    const QString path = port_.currentPath();
    LyricsLookupContext context;
    context.mediaPath = path;
    context.deviceKind = port_.deviceKind();
    context.baseName = LyricsBaseName(path, port_.displayName());
    context.lyricsFolder = lyricsFolder();
    const QTextCharFormat box = rtfKarak_->textCursor().charFormat();
    context.boxFormat.font = rtfKarak_->currentFont().family();
    // Prefers the point size at the cursor, and falls back to the font's own size when the format
    // has none set (zero or less).
    context.boxFormat.points =
        box.fontPointSize() > 0 ? box.fontPointSize() : rtfKarak_->currentFont().pointSizeF();
    context.notFoundText = LoadText(Text::LyricsNotFound);
    const QString work = TempFolder() + QStringLiteral("temp.rtf");

    // Module texts and karaoke lyrics come from the engine, on this thread;
    // anything else is files only, and a large file is read on a worker.
    const QString ext = ExtensionOf(path).toLower();
    const bool fromEngine = ext == QLatin1String("mid") || ext == QLatin1String("kar") ||
                            context.deviceKind == QLatin1String("modplugin");
    // Engine sources never take this path: their callbacks, set below, use the port and the box,
    // which belong to this thread. The context copied into the worker has neither callback.
    if (!fromEngine && LargestLyricsFile(context) > kLyricsReadInBackground) {
        showWaiting();
        auto promise = std::make_shared<QPromise<RichTextDocument>>();
        auto* watcher = new QFutureWatcher<RichTextDocument>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
            watcher->deleteLater();
            // resultCount guards against a future that finished without a result, and the
            // generation check keeps stale lyrics from replacing newer ones.
            if (generation == lookupGeneration_ && watcher->future().resultCount() > 0)
                showLyrics(watcher->future().result());
        });
        watcher->setFuture(promise->future());
        QThreadPool::globalInstance()->start([promise, context, work] {
            promise->start();
            promise->addResult(throughWorkFile(LookupLyrics(context), work));
            promise->finish();
        });
        return;
    }

    // The wait cursor covers the whole in-thread lookup and is restored only after the lyrics are
    // shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    context.moduleInfo = [this] { return port_.moduleInfo(); };
    // The karaoke extraction is offered only when a provider is registered, and its notices are
    // written straight into the box while it runs.
    if (KaraokeLyricsSource* source = Seam<KaraokeLyricsSource>::provider()) {
        context.karaokeLyrics = [this, source, path] {
            return source->extractKaraokeLyrics(
                path, [this](const QString& notice) { rtfKarak_->setPlainText(notice); });
        };
    }
    showLyrics(throughWorkFile(LookupLyrics(context), work));
    QApplication::restoreOverrideCursor();
}

void LyricsTab::showLyrics(const RichTextDocument& lyrics)
{
    FillTextDocument(*rtfKarak_->document(), lyrics);
    // Filled after the document so that, on the first call, the font list selects the lyrics' own
    // font.
    fillFonts();

    // DOS accents written by old tools, corrected in place so formatting stays.
    QTextCursor cursor(rtfKarak_->document());
    const QString text = rtfKarak_->document()->toPlainText();
    const QString fixed = OemAccentsToAnsi(text);
    if (fixed != text) {
        // Only positions whose character changed are replaced, each through a one-character
        // selection, so the rest of the formatting stays. The loop stops at the shorter of the two
        // texts.
        for (qsizetype i = 0; i < text.size() && i < fixed.size(); ++i) {
            if (text[i] == fixed[i])
                continue;
            cursor.setPosition(static_cast<int>(i));
            cursor.setPosition(static_cast<int>(i) + 1, QTextCursor::KeepAnchor);
            cursor.insertText(QString(fixed[i]));
        }
    }
    // Leaves the cursor at the top, so the view opens at the start of the lyrics.
    rtfKarak_->moveCursor(QTextCursor::Start);
}

void LyricsTab::alignLyrics(int entry)
{
    QTextCursor cursor = rtfKarak_->textCursor();
    const ParagraphAlignment a[] = {ParagraphAlignment::Left, ParagraphAlignment::Centre,
                                    ParagraphAlignment::Right};
    // Out-of-range entries clamp to the nearest alignment: 5 gives right and -1 gives left.
    // Setting the cursor back makes the box show the changed selection.
    ApplyAlignment(cursor, a[std::clamp(entry, 0, 2)]);
    rtfKarak_->setTextCursor(cursor);
}

void LyricsTab::styleLyrics(int entry)
{
    QTextCursor cursor = rtfKarak_->textCursor();
    const CharacterStyle s[] = {CharacterStyle::Bold, CharacterStyle::Italic,
                                CharacterStyle::Underline};
    ToggleStyle(cursor, s[std::clamp(entry, 0, 2)]);
    rtfKarak_->setTextCursor(cursor);
}

void LyricsTab::setLyricsFont(const QString& family)
{
    QTextCursor cursor = rtfKarak_->textCursor();
    SetFontFamily(cursor, family);
    rtfKarak_->setTextCursor(cursor);
}

bool LyricsTab::importLyrics(const QString& path)
{
    bool ok = false;
    // When loading fails the box keeps its lyrics unchanged and false is returned.
    const RichTextDocument doc = LoadLyricsFile(path, &ok);
    if (ok)
        FillTextDocument(*rtfKarak_->document(), doc);
    return ok;
}

QString LyricsTab::nameCdTrack(QWidget* dialogParent)
{
    const QString section = port_.cdSection();
    const int count = port_.cdTrackCount();
    auto ask = [&](int label, int promptText, const QString& key) {
        // Asks only for a caption that is still empty. Without a properties panel or a prompt
        // nothing is asked, and cancel or an empty answer leaves the caption empty.
        if (!properties_ || !properties_->caption(label).isEmpty() || !dialogs_.prompt)
            return;
        const std::optional<QString> answer =
            dialogs_.prompt(dialogParent, LoadText(promptText), LoadText(Text::SaveCdLyrics),
                            properties_->caption(label));
        if (!answer || answer->isEmpty())
            return;
        database_.WriteCdEntry(section, key, *answer, count);
        properties_->setCaption(label, *answer);
    };
    ask(0, Text::EnterArtistBeforeSavingLyrics, QStringLiteral("artist"));
    // The artist is stored under the "artist" key and the track title under the key of the current
    // track, in the port's current CD section.
    ask(2, Text::EnterTitleBeforeSavingLyrics, CdDatabaseFile::TrackKey(port_.cdTrack()));
    const QString artist = properties_ ? properties_->caption(0) : QString();
    const QString album = properties_ ? properties_->caption(1) : QString();
    const QString title = properties_ ? properties_->caption(2) : QString();
    // The display name comes from captions 0, 1 and 2 and the port's entry text, and is also set
    // on the port. With no properties panel all three captions are empty.
    const QString name = CdTrackDisplayName(artist, album, title, port_.entryText());
    port_.setDisplayName(name);
    return name;
}

bool LyricsTab::showsPlaceholder() const
{
    const QString shown = comparable(rtfKarak_->toPlainText());
    // An empty box is not a placeholder; only the not-found and please-wait texts count.
    if (shown.isEmpty())
        return false;
    for (const int text : {Text::LyricsNotFound, Text::LyricsPleaseWait}) {
        if (shown == comparable(LoadText(text)))
            return true;
    }
    return false;
}

// Returns the saved file's path, or an empty string after a warning when nothing was written.
QString LyricsTab::saveLyrics()
{
    auto warn = [this](const QString& text) {
        if (dialogs_.warn)
            dialogs_.warn(text);
    };
    if (showsPlaceholder()) {
        warn(say("Il n'y a pas encore de paroles à enregistrer : tapez-les dans l'onglet "
                 "Paroles, puis enregistrez-les.",
                 "There are no lyrics to save yet: type them in the Lyrics tab, then save them."));
        return {};
    }
    const QString path = port_.currentPath();
    // Only a case-insensitive "cda" extension counts as a CD track, which is named through
    // nameCdTrack.
    const bool cd = ExtensionOf(path).compare(QLatin1String("cda"), Qt::CaseInsensitive) == 0;
    const QString name = cd ? nameCdTrack(this) : port_.displayName();
    if (name.isEmpty()) {
        warn(say("Ce morceau n'a pas de nom : ses paroles n'ont pas été enregistrées.",
                 "This track has no name: its lyrics were not saved."));
        return {};
    }
    // The folder is created first so the atomic write has a place to land.
    QDir().mkpath(lyricsFolder());
    const QString target = LyricsSavePath(lyricsFolder(), name, cd);
    if (!WriteFileAtomically(target, WriteRtf(ToRichText(*rtfKarak_->document())))) {
        warn(say("Les paroles n'ont pas pu être enregistrées dans %1. Elles restent affichées ; "
                 "vérifiez le dossier et l'espace libre, puis réessayez.",
                 "The lyrics could not be saved to %1. They are still shown; check the folder "
                 "and the free space, then try again.")
                 .arg(QDir::toNativeSeparators(target)));
        return {};
    }
    return target;
}

void LyricsTab::runButton(int button)
{
    switch (button) {
    case 1: {
        // New lyrics: the box itself is the editor, emptied for them; the
        // not-found text is not the track's lyrics and is never saved.
        if (showsPlaceholder() || rtfKarak_->toPlainText().trimmed().isEmpty()) {
            rtfKarak_->clear();
            rtfKarak_->setAlignment(Qt::AlignHCenter);
            rtfKarak_->setFocus();
            port_.showHint(say("Tapez les nouvelles paroles ici, puis enregistrez-les.",
                               "Type the new lyrics here, then save them."));
            break;
        }
        port_.closeMedia();
        const QString saved = saveLyrics();
        if (saved.isEmpty())
            break;
        // A missing opener and a failed open both lead to the same warning, which names the saved
        // path.
        if (!dialogs_.openDocument || !dialogs_.openDocument(saved)) {
            if (dialogs_.warn)
                dialogs_.warn(say("Aucun programme n'ouvre les fichiers RTF sur ce bureau. Les "
                                  "paroles ont été enregistrées dans %1 ; vous pouvez les "
                                  "modifier ici, dans l'onglet Paroles, puis les enregistrer.",
                                  "No program on this desktop opens RTF files. The lyrics were "
                                  "saved to %1; you can edit them here, in the Lyrics tab, then "
                                  "save them.")
                                  .arg(QDir::toNativeSeparators(saved)));
        }
        break;
    }
    case 2: {
        const QString chosen = dialogs_.chooseImport ? dialogs_.chooseImport(this) : QString();
        if (!chosen.isEmpty())
            importLyrics(chosen);
        break;
    }
    case 3: {
        const QString name = port_.displayName();
        // Saves only after a Yes. A failed save has already warned, so the returned path is not
        // needed here.
        if (dialogs_.askYesNo &&
            dialogs_.askYesNo(LoadText(Text::SaveLyricsFor) + name + QStringLiteral(" ?"),
                              LoadText(Text::SaveLyrics)))
            saveLyrics();
        break;
    }
    case 4:
        mnuKarCenter_->popup(QCursor::pos());
        break;
    case 5:
        mnuKarStyle_->popup(QCursor::pos());
        break;
    case 6:
    case 7: {
        QTextCursor cursor = rtfKarak_->textCursor();
        // Button 6 makes the selected text 2 points smaller and button 7 makes it 2 points larger.
        ChangeFontSize(cursor, button == 6 ? -2 : 2);
        rtfKarak_->setTextCursor(cursor);
        break;
    }
    case 8: {
        const QString path = port_.currentPath();
        // With no current file the maker is not started. Otherwise the media is closed first, then
        // the maker opens.
        if (path.isEmpty()) {
            if (dialogs_.notify)
                dialogs_.notify(LoadText(Text::NoCurrentFile));
            break;
        }
        port_.closeMedia();
        port_.openKaraokeMaker();
        break;
    }
    default:
        break;
    }
}

} // namespace sonolux
