#pragma once

#include "app/StartupDispatch.h"
#include "app/widgets/FirstRunMessage.h"
#include "app/widgets/WelcomeWindow.h"

#include <QObject>
#include <QPointer>

namespace sonolux {

class Sono;

// Carries out the start-up decision on the main window: prepares it from the
// preferences, shows the welcome windows, opens what the command line named,
// and shows the main window at its stored place.
class StartupSequence : public QObject
{
    Q_OBJECT
public:
    explicit StartupSequence(Sono& sono, QObject* parent = nullptr);

    // Main window loading from the preferences: captions, status bar, pane
    // width, check marks of options that are stored.
    void prepareMainWindow();

    // Runs the choice; the main window appears when the choice says so.
    void run(const StartupChoice& choice);

    // What a later start handed over while this one runs: opened as this
    // start would have opened it (a playlist opened and played, a file added
    // and played, a folder scanned), then the main window comes to the front.
    void openHandedOver(const StartupChoice& choice);

    // The end of the main window's loading: hides the welcome windows, places
    // and shows the main window, opens welcome.slx on the first run.
    void showMainWindow();

    // Brings the main window on screen, restored and active: what the end of
    // a folder scan does.
    void revealMainWindow();

    WelcomeWindow* welcomeWindow() const { return welcome_; }
    FirstRunMessage* firstRunMessage() const { return message_; }

private:
    void showWelcome(int mode);
    void showMissingPath(const QString& path);
    void placeMainWindow();

    Sono& sono_;
    QPointer<WelcomeWindow> welcome_;
    QPointer<FirstRunMessage> message_;
};

} // namespace sonolux
