/*
 * A progress window for long list operations. Its constructor disables the main window, then
 * centres and shows the window. It then processes pending non-input events so the window paints
 * before the work begins. Its destructor hides it and enables the main window again. Callers drive
 * it through the progress-sink methods for caption, range and value, and call yield to let the
 * event loop run between steps.
 */
#include "playlist/widgets/ProgressWindow.h"

#include "core/TextTable.h"
#include "platform/widgets/WorkArea.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace sonolux {

ProgressWindow::ProgressWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mainWindow_(mainWindow), progress1_(new QProgressBar(this)), picLabel_(new QFrame(this)),
      lblScan_(new QLabel(picLabel_))
{
    setObjectName(QStringLiteral("FrmAdd"));
    // Closing does not delete the window; only the destructor enables the main window again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    progress1_->setObjectName(QStringLiteral("Progress1"));
    progress1_->setTextVisible(false);
    progress1_->setRange(1, 1);
    picLabel_->setObjectName(QStringLiteral("PicLabel"));
    lblScan_->setObjectName(QStringLiteral("LblScan"));
    auto* labelLayout = new QVBoxLayout(picLabel_);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->addWidget(lblScan_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picLabel_);
    layout->addWidget(progress1_);
    setWindowTitle(LoadText(Text::AddToList));
    lblScan_->setText(LoadText(Text::LoadingList));
    picLabel_->hide();
    setFixedSize(340, 76);
    // mainWindow_ is a QPointer, so a main window that is already gone is skipped here and in the
    // destructor.
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    CentreOnWorkArea(this);
    show();
    // The window comes up at once, before the work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ProgressWindow::~ProgressWindow()
{
    hide();
    if (mainWindow_)
        mainWindow_->setEnabled(true);
}

void ProgressWindow::showLabelPanel()
{
    picLabel_->show();
}

void ProgressWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void ProgressWindow::setRange(int maximum)
{
    // A maximum below 1 becomes 1, so setRange(0) gives the range 1 to 1 rather than an inverted
    // one.
    progress1_->setRange(1, std::max(1, maximum));
}

void ProgressWindow::setValue(int value)
{
    // Values outside the range are clamped: with range 1 to 10, setValue(0) shows 1 and
    // setValue(12) shows 10.
    progress1_->setValue(std::clamp(value, progress1_->minimum(), progress1_->maximum()));
}

void ProgressWindow::yield()
{
    QCoreApplication::processEvents();
}

} // namespace sonolux
