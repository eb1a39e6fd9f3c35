/*
 * Turns a TagWriteResult into one sentence for the user, in French or English. The file is named
 * with native separators, and the system's own error text is added when an errno was recorded.
 */
#include "tags/TagWriteResult.h"

#include <QDir>

#include <cstring>

namespace sonolux {

QString DescribeTagWriteFailure(const TagWriteResult& result, const QString& path, bool english)
{
    const QString file = QDir::toNativeSeparators(path);
    // Both texts are UTF-8 literals; english picks which one is used.
    auto say = [english](const char* fr, const char* en) {
        return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
    };
    QString text;
    switch (result.error) {
    case TagWriteError::None:
        // Success gives an empty string, with no file name and no system text.
        return {};
    case TagWriteError::CannotOpen:
        text = say("Le fichier %1 n'a pas pu être ouvert.", "The file %1 could not be opened.");
        break;
    case TagWriteError::ReadOnly:
        text = say("Le fichier %1 est en lecture seule : le tag n'a pas été écrit.",
                   "The file %1 is read-only: the tag was not written.");
        break;
    case TagWriteError::NotAFile:
        text = say("%1 n'est pas un fichier : le tag n'a pas été écrit.",
                   "%1 is not a file: the tag was not written.");
        break;
    case TagWriteError::TooShort:
        text = say("Le fichier %1 est trop court pour recevoir un tag.",
                   "The file %1 is too short to hold a tag.");
        break;
    case TagWriteError::Changed:
    // Both ways the file changed under the write get the same advice: open the track again.
    case TagWriteError::Replaced:
        text = say("Le fichier %1 a été modifié par un autre programme pendant l'écriture : "
                   "le tag n'a pas été écrit. Rouvrez le morceau et réessayez.",
                   "The file %1 was changed by another program while it was written: the tag "
                   "was not written. Open the track again and retry.");
        break;
    case TagWriteError::WriteFailed:
        text = say("Le tag n'a pas pu être écrit dans %1 ; le fichier est resté tel qu'il était.",
                   "The tag could not be written to %1; the file was left as it was.");
        break;
    case TagWriteError::NoRecovery:
        text = say("Le tag n'a pas été écrit dans %1 : la copie de secours n'a pas pu être "
                   "enregistrée (disque plein ?).",
                   "The tag was not written to %1: the recovery copy could not be saved (disk "
                   "full?).");
        break;
    case TagWriteError::BadRequest:
        text = say("Le tag n'a pas pu être écrit dans %1.", "The tag could not be written to %1.");
        break;
    }
    // Every message has exactly one %1, filled in once after the switch.
    text = text.arg(file);
    // strerror's text is in the local 8-bit encoding, hence fromLocal8Bit, and it is added in
    // parentheses after the sentence.
    if (result.systemError != 0)
        text += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(result.systemError)) +
                QLatin1Char(')');
    return text;
}

} // namespace sonolux
