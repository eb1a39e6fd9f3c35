/*
 * Shows a small frameless "please wait" window, centred on the primary screen, while the lyrics of
 * a MIDI karaoke file are extracted, then closes it and returns the extracted text. The window is
 * painted and pending events are handled before the main window is disabled. The callback handed
 * to the extraction processes events but leaves out user input, so painting and timers keep
 * running while clicks and keys are held back.
 */
#include "karaoke/widgets/FrmKarOut.h"

#include "core/TextTable.h"
#include "karaoke/KarLyricsExtraction.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QScreen>

namespace sonolux::karaoke {

FrmKarOut::FrmKarOut(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmKarOut"));
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(LoadText(Text::PleaseWait), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setAlignment(Qt::AlignCenter);
    layout->addWidget(label_);
    setAutoFillBackground(true);
    resize(260, 70);
}

QString FrmKarOut::ExtractKarLyrics(const QString& path, QWidget* mainWindow,
                                    const std::function<void(const QString&)>& notice)
{
    FrmKarOut window(mainWindow);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    window.repaint();
    // The extraction runs on this thread, so without this pass the window would not be drawn
    // before the work begins.
    QApplication::processEvents();
    if (mainWindow)
        mainWindow->setEnabled(false);
    const KarExtraction result = ExtractKarLyricsFile(
        path, notice, [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    if (mainWindow)
        mainWindow->setEnabled(true);
    window.close();
    return result.text;
}

} // namespace sonolux::karaoke
