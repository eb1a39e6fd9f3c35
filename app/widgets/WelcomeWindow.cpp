/*
 * Builds the start-up dialog: a logo and title over a Continue button, and a panel listing up to
 * five recent playlists from the preferences with an Open button. The constructor fills the list,
 * sets the captions and applies the mode before sizing and centring the window, and the mode
 * decides which buttons show and which one Enter presses. Continue and Open each set answered_
 * once, emit their signal and close the dialog. reject sends Escape and the close button to
 * Continue, except for the loading notice or after a choice.
 */
#include "app/widgets/WelcomeWindow.h"

#include "core/Preferences.h"
#include "core/TextTable.h"
#include "platform/PathHelpers.h"
#include "platform/widgets/WorkArea.h"
#include "resources/SkinArt.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonolux {

WelcomeWindow::WelcomeWindow(int mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mode_(mode)
{
    setObjectName(QStringLiteral("Tips"));
    setWindowIcon(SkinArt::appIcon());

    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("Picture1"));
    logo_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    logo_->setLineWidth(1);
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setPixmap(QIcon(QStringLiteral(":/sonolux/icons/sonolux.svg")).pixmap(96, 96));
    logo_->setFixedSize(112, 112);

    auto* title = new QLabel(QStringLiteral("Orvane Sonolux"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setBold(true);
    title->setFont(titleFont);
    version_ = new QLabel(QStringLiteral("Version 1.11"), this);
    version_->setObjectName(QStringLiteral("Label2"));

    continue_ = new QPushButton(this);
    continue_->setObjectName(QStringLiteral("CmdGO(1)"));
    hiddenDefault_ = new QPushButton(this);
    hiddenDefault_->setObjectName(QStringLiteral("CmdGO(0)"));
    hiddenDefault_->hide();

    recentPanel_ = new QFrame(this);
    recentPanel_->setObjectName(QStringLiteral("PicRecent"));
    recentPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    combo_ = new QComboBox(recentPanel_);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setMinimumContentsLength(28);
    open_ = new QPushButton(recentPanel_);
    open_->setObjectName(QStringLiteral("CmdGO(2)"));
    auto* recentRow = new QHBoxLayout(recentPanel_);
    recentRow->addWidget(combo_, 1);
    recentRow->addWidget(open_);

    auto* heading = new QVBoxLayout;
    heading->addStretch();
    heading->addWidget(title);
    heading->addWidget(version_);
    heading->addStretch();
    heading->addWidget(continue_, 0, Qt::AlignRight);

    auto* top = new QHBoxLayout;
    top->addWidget(logo_);
    top->addSpacing(12);
    top->addLayout(heading, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(recentPanel_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(continue_, &QPushButton::clicked, this, &WelcomeWindow::chooseContinue);
    // The hidden button forwards its click to Continue, so pressing it acts exactly as Continue
    // would.
    connect(hiddenDefault_, &QPushButton::clicked, continue_, &QPushButton::click);
    connect(open_, &QPushButton::clicked, this, &WelcomeWindow::chooseRecent);

    fillRecentList();
    relabel();
    applyMode();
    adjustSize();
    CentreOnWorkArea(this);
    if (combo_->count() > 0)
        combo_->setCurrentIndex(0);
}

void WelcomeWindow::fillRecentList()
{
    // Each of Recent0 to Recent4 is read: an existing file shows its name, a path whose file is
    // gone shows its name with the deleted text, and an empty entry is skipped, so offered_ stays
    // index-aligned with the list's items.
    for (int i = 0; i < 5; ++i) {
        const QString stored = ReadPref(QStringLiteral("Recent%1").arg(i), QString());
        if (FileExists(stored))
            combo_->addItem(FileNameOf(stored));
        else if (!stored.isEmpty())
            combo_->addItem(FileNameOf(stored) + LoadText(Text::Deleted));
        else
            continue;
        // The full stored path goes into the tooltip, since the item shows only the file name.
        combo_->setItemData(combo_->count() - 1, stored, Qt::ToolTipRole);
        offered_ << stored;
    }
}

void WelcomeWindow::applyMode()
{
    const bool offerRecent = mode_ == 2;
    recentPanel_->setVisible(offerRecent);
    // Open is usable only in mode 2 with at least one recent entry; otherwise neither the list nor
    // Open takes focus, and Continue becomes the default button.
    const bool canOpen = offerRecent && combo_->count() > 0;
    open_->setEnabled(canOpen);
    if (!canOpen) {
        open_->setFocusPolicy(Qt::NoFocus);
        combo_->setFocusPolicy(Qt::NoFocus);
    }
    // Enter always continues unless a playlist can be opened.
    continue_->setDefault(!canOpen);
    continue_->setAutoDefault(!canOpen);
    open_->setDefault(canOpen);
    // The loading notice hides Continue, so the user can only wait; relabel keeps this loading
    // title on a language switch.
    if (mode_ == 1) {
        continue_->hide();
        setWindowTitle(LoadText(Text::LoadingPleaseWait));
        setCursor(Qt::BusyCursor);
    }
}

void WelcomeWindow::relabel()
{
    setWindowTitle(mode_ == 1 ? LoadText(Text::LoadingPleaseWait) : LoadText(Text::WelcomeTo));
    continue_->setText(LoadText(Text::Continue));
    open_->setText(LoadText(Text::Open));
}

void WelcomeWindow::chooseContinue()
{
    if (answered_)
        return;
    answered_ = true;
    emit continueRequested();
    accept();
}

void WelcomeWindow::reject()
{
    // The loading notice has no choice to make: the main window is already
    // on its way.
    if (mode_ == 1 || answered_) {
        QDialog::reject();
        return;
    }
    chooseContinue();
}

void WelcomeWindow::chooseRecent()
{
    const int index = combo_->currentIndex();
    // An empty list leaves the current index at -1, and any index past offered_ is refused, so
    // nothing is emitted and the dialog stays open.
    if (answered_ || index < 0 || index >= offered_.size())
        return;
    answered_ = true;
    const QString playlist = offered_[index];
    // The window turns into a loading notice, resized and recentred, before the signal is emitted,
    // so the receiver's opening of the playlist runs under the busy cursor and the loading title.
    setCursor(Qt::BusyCursor);
    recentPanel_->hide();
    continue_->hide();
    setWindowTitle(LoadText(Text::LoadingPleaseWait));
    adjustSize();
    CentreOnWorkArea(this);
    emit openRequested(playlist);
    accept();
}

} // namespace sonolux
