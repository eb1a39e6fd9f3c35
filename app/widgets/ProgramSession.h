#pragma once

#include <QStringList>

#include <memory>

namespace sonolux {

class Sono;
class SingleInstance;
class StartupSequence;

// One run of Sonolux from its arguments to the closing of its main window:
// the instance lock, the program's folders and flags, the main window with
// every subsystem of this build installed into it, and the start-up the
// argument calls for. The lock is held from begin() until the main window
// has finished closing, so the next start is refused exactly while this run
// can still be seen.
class ProgramSession
{
public:
    explicit ProgramSession(const QStringList& argumentsAfterProgram);
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // Takes the instance lock (false, after saying Sonolux is already open,
    // when another run holds it), prepares folders and flags and builds the
    // main window. Nothing is shown yet.
    bool begin();
    // Runs the start-up the argument calls for; it ends with the main window
    // on screen, possibly after a welcome or scan window.
    void run();

    Sono* mainWindow() const { return sono_.get(); }
    StartupSequence* startup() const { return startup_.get(); }
    bool holdsInstanceLock() const { return instance_ != nullptr; }

private:
    QStringList arguments_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<Sono> sono_;
    std::unique_ptr<StartupSequence> startup_;
};

} // namespace sonolux
