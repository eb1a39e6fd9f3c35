/*
 * Shows the scan progress window and runs a FolderScan over a folder tree into the playlist. start
 * records the folder in the shared run state, optionally hides the main window, shows this
 * application-modal window with a busy cursor and starts the scan. The scan's signals update the
 * folder and count labels, and its finished signal calls unload, which undoes each of those steps
 * and emits scanEnded. runToEnd wraps start in a local event loop that scanEnded quits. The Cancel
 * button, Escape and closing the window all go through cancel, so the window goes away only when
 * the scan reports that it has finished.
 */
#include "browser/widgets/FrmWait.h"

#include "browser/FolderScan.h"
#include "core/AppState.h"
#include "core/TextTable.h"
#include "formats/FormatFilter.h"
#include "platform/PathHelpers.h"
#include "platform/widgets/WorkArea.h"
#include "playlist/Playlist.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace sonolux {

FrmWait::FrmWait(Playlist& playlist, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      playlist_(playlist), mainWindow_(mainWindow), scan_(new FolderScan(playlist, this))
{
    setObjectName(QStringLiteral("FrmWait"));
    // While it scans, nothing else may change the playlist or the track:
    // the main window (hidden, or shown for a dropped folder), the other
    // windows and the tray's menu and gestures all wait for it.
    setWindowModality(Qt::ApplicationModal);
    auto* picLabel = new QFrame(this);
    picLabel->setObjectName(QStringLiteral("PicLabel"));
    picLabel->setFrameShape(QFrame::StyledPanel);
    picLabel->setFrameShadow(QFrame::Sunken);
    lblScan_ = new QLabel(picLabel);
    lblScan_->setObjectName(QStringLiteral("LblScan(0)"));
    lblScan_->setMinimumWidth(260);
    label2_ = new QLabel(picLabel);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2_->setMinimumWidth(60);
    auto* row = new QHBoxLayout(picLabel);
    row->addWidget(lblScan_, 1);
    row->addWidget(label2_);
    command1_ = new QPushButton(this);
    command1_->setObjectName(QStringLiteral("Command1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1_);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(picLabel);
    column->addLayout(buttons);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &FrmWait::cancel);
    connect(command1_, &QPushButton::clicked, this, &FrmWait::cancel);

    connect(scan_, &FolderScan::folderChanged, this, [this](const QString& folder) {
        // The label shows a shortened path and the tooltip shows the full one.
        lblScan_->setText(ShortenPathForDisplay(folder, 32));
        lblScan_->setToolTip(folder);
    });
    connect(scan_, &FolderScan::entriesAdded, this,
            [this](int count) { label2_->setText(QString::number(count)); });
    connect(scan_, &FolderScan::finished, this, [this](bool cancelled) { unload(cancelled); });
    relabel();
}

FrmWait::~FrmWait() = default;

void FrmWait::relabel()
{
    setWindowTitle(LoadText(Text::WaitWhileScanning));
    command1_->setText(LoadText(Text::Cancel));
    if (!scanning())
        lblScan_->setText(LoadText(Text::ScanningFolders));
    lblScan_->setAccessibleName(LoadText(Text::ScanningFolders));
}

bool FrmWait::scanning() const
{
    return scan_->running();
}

void FrmWait::start(const QString& root, bool hideMainWindow)
{
    RunState& run = runState();
    run.ScanFolder = root;
    run.ScanCancel = false;
    // Remembers whether it actually hid the window, so unload shows it again only then; an already
    // hidden main window stays hidden.
    hidMainWindow_ = hideMainWindow && mainWindow_ && mainWindow_->isVisible();
    if (hidMainWindow_)
        mainWindow_->hide();
    lblScan_->setText(LoadText(Text::ScanningFolders));
    // The count starts from the playlist's current size.
    label2_->setText(QString::number(playlist_.count()));
    adjustSize();
    CentreOnWorkArea(this);
    show();
    raise();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    scan_->start(root, formatFilter().UsedTypes());
}

void FrmWait::runToEnd(const QString& root, bool hideMainWindow)
{
    QEventLoop loop;
    connect(this, &FrmWait::scanEnded, &loop, &QEventLoop::quit);
    start(root, hideMainWindow);
    // If the scan has already finished inside start, scanEnded has already been emitted and the
    // loop would never quit, so exec runs only while scanning.
    if (scanning())
        loop.exec();
}

void FrmWait::cancel()
{
    scan_->cancel(); // finished() unloads the window
}

void FrmWait::unload(bool cancelled)
{
    // Pairs with the busy cursor set in start.
    QApplication::restoreOverrideCursor();
    runState().ScanCancel = true;
    runState().ScanFolder.clear();
    hide();
    if (hidMainWindow_ && mainWindow_) {
        mainWindow_->show();
        hidMainWindow_ = false;
    }
    emit scanEnded(cancelled);
}

void FrmWait::closeEvent(QCloseEvent* event)
{
    // Closing never hides the window directly; it cancels, and the scan's finished signal hides
    // it.
    event->ignore();
    cancel();
}

} // namespace sonolux
