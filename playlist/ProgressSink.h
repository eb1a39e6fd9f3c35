#pragma once

#include <QElapsedTimer>
#include <QString>

namespace sonolux {

// Where long list operations report progress and hand control back to the
// window system. The default does nothing, for tests and tools; the progress
// window implements it for the running program.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void setCaption(const QString& caption) { (void)caption; }
    // The bar runs from 1 to maximum.
    virtual void setRange(int maximum) { (void)maximum; }
    virtual void setValue(int value) { (void)value; }
    // Lets pending window messages (timer ticks, repaints) be handled.
    virtual void yield() {}
};

// Decides when a loop over many entries yields: often enough for timers and
// repaints to keep running (every few tens of milliseconds), rarely enough
// that handling events does not dominate the loop.
class YieldPacer
{
public:
    explicit YieldPacer(int intervalMs = 40) : intervalMs_(intervalMs) { clock_.start(); }
    // True (and the clock restarts) when the interval has passed.
    bool due()
    {
        if (clock_.elapsed() < intervalMs_)
            return false;
        clock_.restart();
        return true;
    }

private:
    QElapsedTimer clock_;
    int intervalMs_;
};

} // namespace sonolux
