#pragma once

#include <QString>

namespace sonolux {

// Priority classes as the program names them, mapped to nice values:
// idle 19, normal 0, high -5 (when permitted), real time refused unless the
// process may raise itself that far.
enum class PriorityClass
{
    Idle,
    Normal,
    High,
    Realtime
};

int NiceValueOf(PriorityClass priority);

// Applies the class to the whole process. False when not permitted (the
// priority stays as it was); errorText then says why in plain words.
bool SetProcessPriority(PriorityClass priority, QString* errorText = nullptr);

// Applies a nice value to the calling thread only (Linux threads have their
// own nice value). False when not permitted.
bool SetThreadNice(int niceValue);

} // namespace sonolux
