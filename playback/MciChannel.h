#pragma once

#include <QString>

class QObject;

namespace sonolux {

// The MCI command layer on the alias every backend opens its device under,
// "GoMci".
namespace MciChannel {

// "open <path> alias GoMci", retried with '#' for '~' (names that went
// through an 8.3 shortening); the MCI error code.
long openFile(const QString& path);
// "open cdaudio shareable alias GoMci".
long openCd();
// "<command> GoMci [<parameters>]": 0 or the MCI error code. With "notify"
// among the parameters, the notification goes to `callback`.
long send(const QString& command, const QString& parameters = QString(),
          QObject* callback = nullptr);
// "<command> GoMci <item>": the trimmed answer, empty on failure.
QString query(const QString& command, const QString& item);
// The answer read as "true".
bool queryFlag(const QString& command, const QString& item);
// The answer read as a number (DeviceNumber).
qint64 queryNumber(const QString& command, const QString& item);
// Every device the layer has open goes.
void closeAll();

} // namespace MciChannel
} // namespace sonolux
