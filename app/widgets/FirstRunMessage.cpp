/*
 * Builds the first-run welcome dialog. It holds a framed greeting, a button that opens the read-me
 * for the current language through the desktop, and two radio buttons, index 0 for French and 1
 * for English. Pressing a radio button calls SwitchLanguage, refreshes the texts through
 * relabel(), then emits languageChosen. The current language comes from LanguageOffset(): 1000
 * selects the English texts and button, and any other value the French ones.
 */
#include "app/widgets/FirstRunMessage.h"

#include "core/TextTable.h"
#include "platform/Folders.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace sonolux {

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without the default window
// buttons.
FirstRunMessage::FirstRunMessage(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MsgForm"));
    setWindowTitle(QStringLiteral("Orvane Sonolux : Welcome / Bienvenue"));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("PicFrame1"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    label_ = new QLabel(frame);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMinimumWidth(360);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(label_);

    readMe_ = new QPushButton(this);
    readMe_->setObjectName(QStringLiteral("Command1"));
    // The path is looked up at click time, so a language switch made in the dialog is honoured.
    // When no file is found, the click does nothing.
    connect(readMe_, &QPushButton::clicked, this, [] {
        const QString path = readMePath();
        if (!path.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });

    const QString names[] = {QStringLiteral("Français"), QStringLiteral("English")};
    auto* options = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        options_[i] = new QRadioButton(names[i], this);
        options_[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        options->addWidget(options_[i]);
        // The choice counts on press, before the button is released.
        connect(options_[i], &QRadioButton::pressed, this, [this, i] { chooseLanguage(i); });
    }
    options->addStretch();
    // This only marks the stored language. setChecked does not emit pressed, so no switch happens
    // here.
    options_[LanguageOffset() == 1000 ? 1 : 0]->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(readMe_);
    layout->addLayout(options);
    // With SetFixedSize the dialog takes its layout's size hint, so it resizes itself when
    // relabel() changes the texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    relabel();
}

QRadioButton* FirstRunMessage::languageOption(int language) const
{
    // Any value other than 1 gives the French button.
    return options_[language == 1 ? 1 : 0];
}

QString FirstRunMessage::greeting() const
{
    // 1000 selects the English greeting; every other offset shows the French one.
    if (LanguageOffset() == 1000) {
        return QStringLiteral(
            "Welcome to Orvane Sonolux!\n\nThis message appears only on the first start. "
            "Choose your language below; you can change it later in the \"Langage\" menu. "
            "Take a minute to read the README file: it tells how to build playlists, "
            "play them and where Sonolux keeps your files.");
    }
    return QStringLiteral(
        "Bienvenue dans Orvane Sonolux !\n\nCe message n'apparaît qu'au premier démarrage. "
        "Choisissez votre langue ci-dessous ; vous pourrez la changer plus tard dans le menu "
        "\"Langage\". Prenez une minute pour lire le fichier LISEZMOI : il explique comment "
        "composer des Sonolux, les écouter, et où Sonolux range vos fichiers.");
}

QString FirstRunMessage::readMePath()
{
    // The file name follows the same test as greeting(), so the greeting and the read-me always
    // agree on language.
    return FindAsset(LanguageOffset() == 1000 ? QStringLiteral("readme.rtf")
                                              : QStringLiteral("lisez-moi.rtf"));
}

void FirstRunMessage::relabel()
{
    label_->setText(greeting());
    readMe_->setText(LoadText(Text::ClickToReadReadme));
}

void FirstRunMessage::chooseLanguage(int language)
{
    // The language is switched first, so relabel() reads the new texts. Receivers of
    // languageChosen then see the dialog already relabelled.
    SwitchLanguage(language);
    relabel();
    emit languageChosen(language);
}

} // namespace sonolux
