/*
 * Polls a condition or a value while handling this thread's events, with a short sleep between
 * polls so the loop does not spin.
 */
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace sonolux::test {

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

bool HoldsStill(const std::function<long long()>& read, int ms)
{
    const long long first = read();
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
        if (read() != first)
            return false;
    }
    return read() == first;
}

} // namespace sonolux::test
