#pragma once

#include <QString>

namespace sonolux {

// A window that can hold work the user has not saved. The program's end
// closes such windows first, and a window that stays open (the user chose
// to keep the work) stops the end. When nobody can be asked (a termination
// signal, the session ending), the window is first told to keep its work in
// a recovery file; it then closes without asking.
class UnsavedWork
{
public:
    virtual ~UnsavedWork() = default;
    // Writes unsaved work where the next run finds it; returns that file, or
    // an empty string when there was nothing to keep.
    virtual QString keepForRecovery() = 0;
};

} // namespace sonolux
