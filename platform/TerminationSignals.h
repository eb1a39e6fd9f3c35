#pragma once

#include <QObject>

class QSocketNotifier;

namespace sonolux {

// Turns SIGTERM, SIGINT and SIGHUP (the session ending) into a Qt signal
// delivered on the main thread, so that the main window's orderly closing runs
// instead of the process dying with unsaved state.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace sonolux
