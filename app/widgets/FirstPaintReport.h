#pragma once

#include <QObject>

class QWidget;

namespace sonolux {

// Says on the standard error stream when a window first reached the screen:
// its first paint done and flushed, the event loop free again. The line,
//   sonolux: shown <nanoseconds>
// carries the system's monotonic clock, so a program that started Sonolux
// can tell how long the start took without the delay of reading the line.
// Start-up measurements ask for it with SONOLUX_REPORT_SHOWN=1.
class FirstPaintReport : public QObject
{
    Q_OBJECT
public:
    // Watches `window` when the environment asks for the report; else does nothing.
    static void watchIfAsked(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstPaintReport(QWidget& window);
    bool reported_ = false;
};

} // namespace sonolux
