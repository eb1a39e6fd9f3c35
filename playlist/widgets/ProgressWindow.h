#pragma once

#include "playlist/ProgressSink.h"

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

namespace sonolux {

// FrmAdd: the small progress window of long list operations (opening,
// saving, removing, adding). While it exists the main window is disabled;
// it is centred on the work area, titled with text 201 and labelled with
// text 202, the label panel hidden until showLabelPanel(). Destroying it
// enables the main window again.
class ProgressWindow : public QWidget, public ProgressSink
{
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* mainWindow);
    ~ProgressWindow() override;

    void showLabelPanel();

    void setCaption(const QString& caption) override;
    void setRange(int maximum) override;
    void setValue(int value) override;
    void yield() override;

    QProgressBar* bar() const { return progress1_; }

private:
    QPointer<QWidget> mainWindow_;
    QProgressBar* progress1_;
    QFrame* picLabel_;
    QLabel* lblScan_;
};

} // namespace sonolux
