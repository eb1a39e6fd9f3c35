#include "app/widgets/FirstPaintReport.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace sonolux {

void FirstPaintReport::watchIfAsked(QWidget& window)
{
    if (qEnvironmentVariableIntValue("SONOLUX_REPORT_SHOWN") == 1)
        new FirstPaintReport(window);
}

FirstPaintReport::FirstPaintReport(QWidget& window) : QObject(&window)
{
    window.installEventFilter(this);
}

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !reported_) {
        reported_ = true;
        watched->removeEventFilter(this);
        // The paint and the flush to the screen finish before the event loop
        // takes the next event: the report waits for that.
        QTimer::singleShot(0, this, [this] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(stderr, "sonolux: shown %lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stderr);
            deleteLater();
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sonolux
