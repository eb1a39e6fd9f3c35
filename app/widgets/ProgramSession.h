#pragma once

#include <QStringList>

#include <memory>

namespace sonolux {

class InstanceChannel;
class Sono;
class SingleInstance;
class StartupSequence;

// One run of Sonolux from its arguments to the closing of its main window:
// the instance lock, the program's folders and flags, the main window with
// every subsystem of this build installed into it, and the start-up the
// argument calls for. The lock is held from begin() until the main window
// has finished closing, so the next start is refused exactly while this run
// can still be seen. Meanwhile a later start hands its argument over to
// this run instead of being refused.
class ProgramSession
{
public:
    explicit ProgramSession(const QStringList& argumentsAfterProgram);
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // Takes the instance lock, prepares folders and flags and builds the
    // main window; nothing is shown yet. False when this run ends here:
    // another run holds the lock (the argument was handed over to it, or
    // Sonolux said it is already open) or a termination request came.
    bool begin();
    // The program's exit code once begin() returned false.
    int exitCode() const;
    // Runs the start-up the argument calls for; it ends with the main window
    // on screen, possibly after a welcome or scan window.
    void run();

    // A termination request (nobody to ask): the main window's closing runs
    // and keeps unsaved work for recovery; before there is a main window the
    // start-up ends where it stands.
    void endUnattended();
    // Nothing more to run: the main window has closed, or the run was told to end.
    bool ended() const;

    Sono* mainWindow() const { return sono_.get(); }
    StartupSequence* startup() const { return startup_.get(); }
    bool holdsInstanceLock() const { return instance_ != nullptr; }

private:
    QStringList arguments_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<InstanceChannel> channel_;
    std::unique_ptr<Sono> sono_;
    std::unique_ptr<StartupSequence> startup_;
    bool handedOver_ = false;
    bool endRequested_ = false;
};

} // namespace sonolux
