#pragma once

#include "playlist/PlaylistKind.h"

#include <QString>
#include <QStringList>

namespace sonolux {

// The one argument Sonolux takes: the first command-line argument, with a
// pair of enclosing double quotes removed when a launcher passed them
// literally. The desktop hands over a path with blanks as one argument, so it
// is never cut at a blank. Given the folder the program was started in, a
// relative path is made absolute against it: entries of the playlist are
// resolved against the playlist's folder later, and a running instance
// handed the argument has a folder of its own.
QString ArgumentFromArguments(const QStringList& argumentsAfterProgram,
                              const QString& workingDirectory = QString());

enum class StartupTarget
{
    OpenPlaylist, // a playlist file: opened and played, main window minimised meanwhile
    ScanFolder,   // a folder: scan window, then the main window
    PlayFile,     // a media file: added and played in the mini view
    MissingPath,  // a path that names nothing: said once, then the main window
    Welcome,      // no argument: the welcome window in WelcomeMode
};

struct StartupChoice
{
    StartupTarget target = StartupTarget::Welcome;
    QString argument;    // for ScanFolder: with a trailing '/'
    int welcomeMode = 0; // for Welcome: 1, 2, 3 or 0
};

// Decides what start-up shows first. startPreference is the stored text of
// "Start" (default "False"). A playlist name wins even when the file is
// missing: opening it reports the missing playlist.
StartupChoice ChooseStartup(const QString& argument, int runCounter,
                            const QString& startPreference);

} // namespace sonolux
