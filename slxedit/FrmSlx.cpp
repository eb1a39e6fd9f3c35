/*
 * Builds the main window and moves text between its controls and an SlxEditSession, which holds
 * the playlist, the search text, the language and the encoding. Each command first copies the
 * editor and the search field into the session (takeEditorText), lets the session rebuild the
 * text, then puts it back with showPlaylistText; opening goes the other way. applyTexts sets every
 * caption from the session's language, so it can only run once buildMenus and buildControls have
 * made the widgets. dialogFolder_ starts at the working directory and then follows the last file
 * opened or saved.
 */
#include "slxedit/FrmSlx.h"

#include "slxedit/CommandLinePath.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace sonolux::slxedit {

namespace {

// The description the dialogs show stays "Sonolux (*.SLX)"; both spellings of
// the extension are listed because file names here are case-sensitive.
const QString kDialogFilter = QStringLiteral("Sonolux (*.SLX) (*.slx *.SLX)");

// The information area never grows beyond this; longer text scrolls.
constexpr int kMaxInfoHeight = 240;

// Starts from the system's general font and tries the families in order, with the system family
// last so one of them always applies; a pointSize of 0 or less keeps the system size, as the
// search field does.
QFont sansFont(int pointSize, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans"), font.family()});
    font.setStyleHint(QFont::SansSerif);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// Only Base, the editing background, and Text change; the rest of the widget's palette is kept.
void setColours(QWidget* widget, const QColor& base, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
}

// The editor's view of the playlist text: one paragraph per line. CR is not a
// character the editor shows, so line ends become LF here and CR LF again when
// the text is normalised for saving.
QString editorTextOf(const QString& playlistText)
{
    QString text = playlistText;
    // Pairs must go before lone CRs, because the other order would turn "a\r\nb" into "a\n\nb" and
    // add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The editor's text with LF line ends. The raw text keeps no-break spaces,
// which plain-text export would turn into ordinary spaces and so change file
// names.
QString editorTextIn(const QPlainTextEdit* editor)
{
    QString text = editor->document()->toRawText();
    // Raw text separates blocks with U+2029; mapping it to LF makes the result comparable with
    // editorTextOf's output in showPlaylistText.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

// The session starts in English, so the first captions applyTexts sets are English.
FrmSlx::FrmSlx(QWidget* parent) : QMainWindow(parent), dialogFolder_(QDir::currentPath())
{
    setObjectName(QStringLiteral("frmSLX"));
    setWindowTitle(QStringLiteral("Orvane SonoEdit"));
    buildMenus();
    buildControls();
    applyTexts();
    resize(640, 520);
}

void FrmSlx::buildMenus()
{
    // Menus are made with empty titles; applyTexts fills them in the current language.
    mnuFile_ = menuBar()->addMenu(QString());
    mnuFile_->setObjectName(QStringLiteral("mnuFile"));
    mnuOpen_ = mnuFile_->addAction(QString(), this, &FrmSlx::onOpen);
    mnuOpen_->setObjectName(QStringLiteral("mnuOpen"));
    mnuOpen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSave_ = mnuFile_->addAction(QString(), this, &FrmSlx::onSave);
    mnuSave_->setObjectName(QStringLiteral("mnuSave"));
    mnuSave_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFile_->addSeparator();
    // Quit only closes the window; nothing is saved first.
    mnuQuit_ = mnuFile_->addAction(QString(), this, &QWidget::close);
    mnuQuit_->setObjectName(QStringLiteral("mnuQuit"));

    mnuLang_ = menuBar()->addMenu(QStringLiteral("&Langage"));
    mnuLang_->setObjectName(QStringLiteral("mnuLang"));
    // The group makes the two language actions exclusive, so only one of them shows a check.
    languageGroup_ = new QActionGroup(this);
    mnuFrench_ = mnuLang_->addAction(QStringLiteral("Français"), this,
                                     [this] { setLanguageOffset(kFrenchOffset); });
    mnuFrench_->setObjectName(QStringLiteral("mnuLang2_0"));
    mnuEnglish_ = mnuLang_->addAction(QStringLiteral("English"), this,
                                      [this] { setLanguageOffset(kEnglishOffset); });
    mnuEnglish_->setObjectName(QStringLiteral("mnuLang2_1"));
    for (QAction* action : {mnuFrench_, mnuEnglish_}) {
        action->setCheckable(true);
        languageGroup_->addAction(action);
    }

    // Kept for playlists of the first SLX form; saving already normalises, so
    // the menu stays out of sight.
    mnuConvert_ = menuBar()->addMenu(QString());
    mnuConvert_->setObjectName(QStringLiteral("mnuConvert"));
    mnuConvertSlx_ =
        mnuConvert_->addAction(QStringLiteral("SLX 1.0 vers SLX 1.1"), this, &FrmSlx::onConvert);
    mnuConvertSlx_->setObjectName(QStringLiteral("mnuConvertSLX"));
    mnuConvert_->menuAction()->setVisible(false);
}

void FrmSlx::buildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    text1_ = new QTextEdit(central);
    text1_->setObjectName(QStringLiteral("text1"));
    text1_->setReadOnly(true);
    text1_->setAcceptRichText(true);
    text1_->setFont(sansFont(9, true));
    setColours(text1_, QColor(0xC0, 0xC0, 0xC0), Qt::black);
    // A fixed vertical policy makes the height set by the handler below the one used, while the
    // width follows the window.
    text1_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    text1_->document()->setDocumentMargin(6);
    // The information area is as tall as its text at the current width, so
    // it needs no scroll bar in either language.
    connect(text1_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
            text1_, [this](const QSizeF& size) {
                // Height is the document height rounded up plus the frame at top and bottom: a
                // 180.3 px document in a 1 px frame gives 181 + 2 = 183, and anything above 240 is
                // held at 240. The connection exists before applyTexts sets the first text, so
                // that first layout already sizes the area.
                const int frame = 2 * text1_->frameWidth();
                const int height = static_cast<int>(std::ceil(size.height())) + frame;
                text1_->setFixedHeight(std::min(height, kMaxInfoHeight));
            });
    layout->addWidget(text1_);

    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    command1_ = new QPushButton(central);
    command1_->setObjectName(QStringLiteral("Command1"));
    // The button works with whatever Text2 holds when clicked, not only the text proposed on
    // opening.
    connect(command1_, &QPushButton::clicked, this, &FrmSlx::onDelete);
    text2_ = new QLineEdit(central);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFont(sansFont(0, false));
    row->addWidget(command1_, 1);
    row->addWidget(text2_, 1);
    layout->addLayout(row);

    rtBox1_ = new QPlainTextEdit(central);
    rtBox1_->setObjectName(QStringLiteral("RTBox1"));
    // Without wrapping, each editor paragraph stays one playlist line and long paths scroll
    // sideways.
    rtBox1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    rtBox1_->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setColours(rtBox1_, Qt::white, Qt::black);
    layout->addWidget(rtBox1_, 1);

    setCentralWidget(central);
}

void FrmSlx::applyTexts()
{
    const auto t = [this](int number) { return session_.text(number); };
    // The leading '&' makes each caption's first letter its mnemonic, so "File" opens with Alt+F.
    mnuFile_->setTitle(QLatin1Char('&') + t(TextFileMenu));
    mnuConvert_->setTitle(QLatin1Char('&') + t(TextConvertMenu));
    mnuQuit_->setText(QLatin1Char('&') + t(TextQuit));
    mnuOpen_->setText(QLatin1Char('&') + t(TextOpen));
    mnuSave_->setText(QLatin1Char('&') + t(TextSave));
    command1_->setText(t(TextDeleteButton));
    // The information area is rebuilt in the new language, which also resizes it through the
    // documentSizeChanged handler.
    text1_->setPlainText(slxInformationText(session_.languageOffset()));
    // Checks are set from the session, so the menu also matches a language set from code.
    mnuFrench_->setChecked(session_.languageOffset() == kFrenchOffset);
    mnuEnglish_->setChecked(session_.languageOffset() == kEnglishOffset);
}

void FrmSlx::setLanguageOffset(int offset)
{
    session_.setLanguageOffset(offset);
    applyTexts();
}

void FrmSlx::openFromArgument(const QString& argument)
{
    // An argument that is not an .slx path is dropped with no message.
    const QString path = playlistPathFromArgument(argument);
    if (isSlxPath(path))
        openPlaylist(path);
}

bool FrmSlx::openPlaylist(const QString& path)
{
    // The message puts the caption, the path in native separators and the session's reason on
    // separate lines.
    if (!session_.load(path)) {
        showError(session_.text(TextCannotRead) + QLatin1Char('\n') +
                  QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + session_.errorString());
        return false;
    }
    // The search field gets the folder the session proposes, replacing whatever was typed there.
    text2_->setText(session_.searchText());
    // setPlainText resets the editor's undo history, so Undo cannot go back past an opened file.
    rtBox1_->setPlainText(editorTextOf(session_.playlistText()));
    // The session's path is absolute, so a relative argument still gives a usable folder for the
    // next dialog.
    rememberFolderOf(session_.filePath());
    return true;
}

bool FrmSlx::savePlaylistTo(const QString& path)
{
    // The editor is refreshed before the write, so even a failed save leaves the normalised text
    // on screen.
    takeEditorText();
    session_.normalise();
    showPlaylistText();
    if (!session_.saveTo(path)) {
        showError(session_.text(TextCannotSave) + QLatin1Char('\n') +
                  QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + session_.errorString());
        return false;
    }
    rememberFolderOf(session_.filePath());
    return true;
}

void FrmSlx::takeEditorText()
{
    // Every command calls this first, so edits made since the last command reach the session.
    session_.setPlaylistText(editorTextIn(rtBox1_));
    session_.setSearchText(text2_->text());
}

// Replaces the editor's text as one edit, so that Undo brings back the text
// as it was before a deletion or a conversion.
void FrmSlx::showPlaylistText()
{
    const QString text = editorTextOf(session_.playlistText());
    // Skipping an unchanged text avoids an empty undo step and leaves the cursor where it was.
    if (text == editorTextIn(rtBox1_))
        return;
    // A cursor insertion over the whole document keeps the undo history that setPlainText would
    // clear.
    QTextCursor cursor(rtBox1_->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

void FrmSlx::rememberFolderOf(const QString& path)
{
    // absolutePath of a file is its folder: "/music/list.slx" gives "/music".
    dialogFolder_ = QFileInfo(path).absolutePath();
}

QString FrmSlx::chooseOpenPath()
{
    return QFileDialog::getOpenFileName(this, session_.text(TextOpenDialogTitle), dialogFolder_,
                                        kDialogFilter, nullptr, QFileDialog::HideNameFilterDetails);
}

QString FrmSlx::chooseSavePath()
{
    QFileDialog dialog(this, session_.text(TextSaveDialogTitle), dialogFolder_, kDialogFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without a suffix, such as "list", is saved as "list.slx".
    dialog.setDefaultSuffix(QStringLiteral("slx"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Proposes the current file's name, in dialogFolder_, which is its folder after a load or a
    // save.
    if (!session_.filePath().isEmpty())
        dialog.selectFile(QFileInfo(session_.filePath()).fileName());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing is selected, which onSave reads as cancelled.
    return dialog.selectedFiles().value(0);
}

void FrmSlx::showError(const QString& message)
{
    QMessageBox::warning(this, windowTitle(), message);
}

void FrmSlx::onOpen()
{
    const QString path = chooseOpenPath();
    if (!path.isEmpty())
        openPlaylist(path);
}

void FrmSlx::onSave()
{
    // The normalised text is on screen behind the dialog; savePlaylistTo repeats these steps,
    // which then leave the text as it is.
    takeEditorText();
    session_.normalise();
    showPlaylistText();
    const QString path = chooseSavePath();
    if (!path.isEmpty())
        savePlaylistTo(path);
}

void FrmSlx::onDelete()
{
    // Set and restore stay paired because nothing between them returns early.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    takeEditorText();
    // Only line starts are cut, and lines come back joined by LF without blank ones: with search
    // "D:\Music\" the line "d:\music\a.mp3" becomes "a.mp3".
    session_.deleteSearchText();
    showPlaylistText();
    QGuiApplication::restoreOverrideCursor();
}

void FrmSlx::onConvert()
{
    // Conversion is the normalisation Save applies, without writing a file.
    takeEditorText();
    session_.normalise();
    showPlaylistText();
}

} // namespace sonolux::slxedit
