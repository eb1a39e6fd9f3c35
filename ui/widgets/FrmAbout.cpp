/*
 * Builds the About dialog: an icon, a gradient box holding the name and description, a cross
 * button, and a column with the version line, a short text, an HTML table of the outside libraries
 * and two link-like lines that hand the read-me file or the licence folder to the desktop's
 * default handler. Every language-dependent text is set in relabel(), which the constructor calls
 * last and which ends with adjustSize because the fixed-size layout follows the texts. Every way
 * the dialog closes goes through done(), which plays the shrink animation first. ShowAboutWindow
 * keeps a single instance and centres and animates it each time it shows it.
 */
#include "ui/widgets/FrmAbout.h"

#include "core/TextTable.h"
#include "media/libraries/OutsideLibraries.h"
#include "platform/Folders.h"
#include "platform/widgets/WorkArea.h"
#include "ui/TransitionOrigin.h"
#include "ui/widgets/AnimatedTransition.h"
#include "ui/widgets/FramedButton.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#ifndef SONOLUX_VERSION_TEXT
#define SONOLUX_VERSION_TEXT "0.0.0"
#endif

namespace sonolux {
namespace {

bool english()
{
    return LanguageOffset() == 1000;
}

QString byLanguage(const char* french, const char* inEnglish)
{
    // Both texts are UTF-8 literals, so the accented French letters come through intact.
    return QString::fromUtf8(english() ? inEnglish : french);
}

// Where Debian keeps the texts of the common licences the libraries name.
const char* kLicenceFolder = "/usr/share/common-licenses";

// The box behind the name: a gradient from the display's deep blue at the
// top to white at the bottom, so the name reads in white and the
// description in dark ink.
class GradientBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A vertical gradient: x stays 0, so the colour changes only with height, and the middle
        // stop at 0.55 sits a little below the centre.
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, QColor(0x12, 0x3a, 0x4a));
        fill.setColorAt(0.55, QColor(0x4a, 0xa9, 0xbb));
        fill.setColorAt(1, QColor(0xff, 0xff, 0xff));
        painter.fillRect(rect(), fill);
        painter.setPen(QColor(0x05, 0x09, 0x0d));
        // Drawn on a rectangle shrunk by one so the outline's right and bottom edges stay inside
        // the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QString librariesHtml()
{
    QString html = QStringLiteral("<table cellspacing='0' cellpadding='1'>");
    // One row per library: the name in bold, then its version and licence. Each field is
    // HTML-escaped because the label shows rich text. With no libraries the result is an empty
    // table.
    for (const OutsideLibrary& library : OutsideLibraries()) {
        html += QStringLiteral("<tr><td><b>%1</b>&nbsp;&nbsp;</td><td>%2&nbsp;&nbsp;</td>"
                               "<td>%3</td></tr>")
                    .arg(library.name.toHtmlEscaped(), library.version.toHtmlEscaped(),
                         library.licence.toHtmlEscaped());
    }
    html += QStringLiteral("</table>");
    return html;
}

} // namespace

FrmAbout::FrmAbout(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmAbout"));
    // Closing destroys the dialog, which sets ShowAboutWindow's QPointer to null, so the next call
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    // Falls back to the bundled SVG when the application has no window icon.
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? QIcon(QStringLiteral(":/sonolux/icons/sonolux.svg"))
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(48, 48));
    icon->setAccessibleName(QStringLiteral("Orvane Sonolux"));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* box = new GradientBox(this);
    box->setObjectName(QStringLiteral("PicBox"));
    name_ = new QLabel(QStringLiteral("Orvane Sonolux"), box);
    name_->setObjectName(QStringLiteral("lblProduct"));
    QFont large = name_->font();
    // The name is shown at 1.8 times the label's default point size, in bold.
    large.setPointSizeF(large.pointSizeF() * 1.8);
    large.setBold(true);
    name_->setFont(large);
    name_->setStyleSheet(QStringLiteral("color: white;"));
    description_ = new QLabel(box);
    description_->setObjectName(QStringLiteral("lblDescription"));
    QFont bold = description_->font();
    bold.setBold(true);
    description_->setFont(bold);
    description_->setStyleSheet(QStringLiteral("color: #0b1218;"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 10, 16, 8);
    boxLayout->setSpacing(2);
    for (QLabel* label : {name_, description_}) {
        label->setAlignment(Qt::AlignCenter);
        boxLayout->addWidget(label);
    }

    close_ = new FramedButton(FramedButton::Cross, this);
    close_->setObjectName(QStringLiteral("Image2"));
    // close() leads to reject() and from there to done(), so the cross also plays the shrink
    // animation.
    connect(close_, &QAbstractButton::clicked, this, &QWidget::close);

    version_ = new QLabel(versionLine(), this);
    version_->setObjectName(QStringLiteral("lblVersion"));
    comments_ = new QLabel(this);
    comments_->setObjectName(QStringLiteral("lblComments"));
    comments_->setWordWrap(true);
    librariesTitle_ = new QLabel(this);
    librariesTitle_->setObjectName(QStringLiteral("lblLibraries"));
    librariesTitle_->setFont(bold);
    // The library table is built once here; relabel() changes only its title and accessible name.
    libraries_ = new QLabel(librariesHtml(), this);
    libraries_->setObjectName(QStringLiteral("lblLibraryList"));
    libraries_->setTextFormat(Qt::RichText);
    // Selectable by mouse so it can be copied; nothing in the table can be activated.
    libraries_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    readMe_ = new FramedButton(FramedButton::Text, this);
    readMe_->setObjectName(QStringLiteral("lblContact(0)"));
    connect(readMe_, &QAbstractButton::clicked, this, [] {
        // The read-me is chosen by language; if FindAsset returns an empty path, the click does
        // nothing.
        const QString path =
            FindAsset(english() ? QStringLiteral("readme.rtf") : QStringLiteral("lisez-moi.rtf"));
        if (!path.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
    licences_ = new FramedButton(FramedButton::Text, this);
    licences_->setObjectName(QStringLiteral("lblContact(1)"));
    // The licences line is shown only if the folder exists, and this is checked once, when the
    // dialog is built.
    licences_->setVisible(QFileInfo(QLatin1String(kLicenceFolder)).isDir());
    connect(licences_, &QAbstractButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(QLatin1String(kLicenceFolder))); });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 8, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // The icon spans both rows of the first column; the box and the cross share row 0, and the
    // text column fills row 1 under both.
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(box, 0, 1);
    grid->addWidget(close_, 0, 2, Qt::AlignTop | Qt::AlignRight);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(version_);
    text->addWidget(comments_);
    text->addSpacing(6);
    text->addWidget(librariesTitle_);
    text->addWidget(libraries_);
    text->addSpacing(6);
    for (FramedButton* line : {readMe_, licences_}) {
        text->addWidget(line, 0, Qt::AlignLeft);
    }
    grid->addLayout(text, 1, 1, 1, 2);
    // SetFixedSize holds the dialog at its layout's size hint: the user cannot resize it, and
    // adjustSize in relabel() fits it to new texts.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    relabel();
}

QString FrmAbout::versionLine()
{
    // Uses the running executable, so the date and size are those of the program file on disk.
    return versionLine(QApplication::applicationFilePath());
}

QString FrmAbout::versionLine(const QString& programFile)
{
    const QFileInfo file(programFile);
    QString version = QString::fromLatin1(SONOLUX_VERSION_TEXT);
    // Pads the version to three parts: "1" becomes "1.0.0" and "1.11" becomes "1.11.0"; a version
    // with two or more dots is left as it is.
    while (version.count(QLatin1Char('.')) < 2)
        version += QStringLiteral(".0");
    const QString date =
        QLocale::system().toString(file.lastModified().date(), QLocale::ShortFormat);
    return QStringLiteral("Version ") + version + QStringLiteral(" (") + date +
           QStringLiteral(" - ") + QString::number(file.size()) + QStringLiteral(" bytes)");
}

void FrmAbout::relabel()
{
    setWindowTitle(LoadText(Text::AboutProgram));
    description_->setText(byLanguage("Lecteur multimédia et karaoké", "Media player and karaoke"));
    comments_->setText(
        byLanguage("Des listes de lecture, leurs morceaux, leurs paroles et leurs vidéos, dans un "
                   "seul lecteur.",
                   "Playlists, their tracks, their lyrics and their videos, in one player."));
    librariesTitle_->setText(byLanguage("Bibliothèques utilisées, leur version et leur licence :",
                                        "Libraries used, their version and their licence:"));
    // Set after the title's text so the table is read out under the current title.
    libraries_->setAccessibleName(librariesTitle_->text());
    readMe_->setText(byLanguage("Lisez-moi : les nouveautés de cette version",
                                "Read me: what is new in this version"));
    licences_->setText(
        byLanguage("Les textes des licences sur ce système", "The licence texts on this system"));
    close_->setText(LoadText(Text::Close));
    close_->setToolTip(LoadText(Text::Close));
    // Runs after every text is set. The cross paints no text, but its text still gives it a spoken
    // name.
    for (FramedButton* line : {readMe_, licences_, close_})
        line->setAccessibleName(line->text());
    // The texts differ in length between languages, so the fixed-size dialog is fitted to them
    // again.
    adjustSize();
}

void FrmAbout::done(int result)
{
    // Every way out (its cross, Escape, the window system) ends here: it
    // shrinks toward the notification area. Hidden already, it just goes.
    if (isVisible()) {
        // The flight starts from the outer frame, window border included, and FlyTransition
        // returns at once, so the dialog closes without waiting for it.
        FlyTransition(frameGeometry(),
                      TransitionOriginRect(static_cast<int>(TransitionOrigin::TrayArea),
                                           CurrentTransitionScene(this)));
    }
    QDialog::done(result);
}

FrmAbout* ShowAboutWindow(QWidget* mainWindow)
{
    // A single About window per process: a visible one is returned as it is, without being centred
    // or animated again.
    static QPointer<FrmAbout> about;
    if (about && about->isVisible())
        return about;
    // A hidden window that still exists is reused; a deleted one has left the pointer null and is
    // built again.
    if (!about)
        about = new FrmAbout(mainWindow);
    // Sized before centring so the centring uses the final size.
    about->adjustSize();
    CentreOnWorkArea(about);
    AnimatedShow(about, static_cast<int>(TransitionOrigin::TrayAreaToo));
    return about;
}

} // namespace sonolux
