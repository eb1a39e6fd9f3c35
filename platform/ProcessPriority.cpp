/*
 * Maps the program's priority classes to nice values and applies them with setpriority, either to
 * the whole process or to the calling thread.
 */
#include "platform/ProcessPriority.h"

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sonolux {

int NiceValueOf(PriorityClass priority)
{
    switch (priority) {
    case PriorityClass::Idle:
        return 19;
    case PriorityClass::Normal:
        return 0;
    case PriorityClass::High:
        return -5;
    case PriorityClass::Realtime:
        return -20;
    }
    // Reached only for a value outside the enumeration.
    return 0;
}

bool SetProcessPriority(PriorityClass priority, QString* errorText)
{
    // A who of 0 means the calling process.
    if (setpriority(PRIO_PROCESS, 0, NiceValueOf(priority)) == 0)
        return true;
    if (errorText)
        *errorText = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool SetThreadNice(int niceValue)
{
    // On Linux, setpriority with PRIO_PROCESS and a thread id changes only that thread.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    return setpriority(PRIO_PROCESS, tid, niceValue) == 0;
}

} // namespace sonolux
