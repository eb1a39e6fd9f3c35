#include "app/StartupDispatch.h"

#include "platform/PathHelpers.h"

#include <QDir>

namespace sonolux {

QString ArgumentFromArguments(const QStringList& argumentsAfterProgram,
                              const QString& workingDirectory)
{
    if (argumentsAfterProgram.isEmpty())
        return QString();
    QString argument = argumentsAfterProgram.first();
    if (argument.size() >= 2 && argument.startsWith(QLatin1Char('"')) &&
        argument.endsWith(QLatin1Char('"')))
        argument = argument.mid(1, argument.size() - 2);
    if (!argument.isEmpty() && !workingDirectory.isEmpty() && QDir::isRelativePath(argument))
        argument = QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(argument));
    return argument;
}

StartupChoice ChooseStartup(const QString& argument, int runCounter, const QString& startPreference)
{
    StartupChoice choice;
    choice.argument = argument;
    // A playlist given on the very first run opens as a playlist too: a user
    // who double-clicks a playlist before ever starting Sonolux expects it to
    // play as a list, not to be added as a track. M3U and PLS files come
    // from file managers handing Sonolux a playlist of another player.
    if (IsPlaylistFileName(argument)) {
        choice.target = StartupTarget::OpenPlaylist;
        return choice;
    }
    if (!argument.isEmpty()) {
        // A path that names nothing would otherwise be "scanned" to an empty
        // list without a word, which reads as if Sonolux ignored the request.
        if (!PathExists(argument)) {
            choice.target = StartupTarget::MissingPath;
        } else if (IsFolder(argument)) {
            choice.target = StartupTarget::ScanFolder;
            choice.argument = AddBackslash(argument);
        } else {
            choice.target = StartupTarget::PlayFile;
        }
        return choice;
    }
    choice.target = StartupTarget::Welcome;
    if (runCounter != 0) {
        if (startPreference == QLatin1String("False"))
            choice.welcomeMode = 1;
        else if (startPreference == QLatin1String("True"))
            choice.welcomeMode = 2;
        else
            choice.welcomeMode = 0;
    } else {
        choice.welcomeMode = 3;
    }
    return choice;
}

} // namespace sonolux
