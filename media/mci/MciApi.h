#pragma once

#include "media/mci/MciDeviceTable.h"
#include "media/mci/MciErrors.h"

#include <QObject>
#include <QString>

namespace sonolux {

// The program's media control interface, with the meaning of the platform
// calls of the same names.
//
// mciSendString: runs one command string ("open <file> alias GoMci",
// "status GoMci position", "close all"...). Returns 0 or an MCI error code
// (MciErrors.h); the answer of "status", "info", "capability", "where" and
// "open" (the device id) goes to *returnString (cleared on error; may be
// null). With "notify", an MciNotifyEvent is posted to `callback` when the
// command completes. Call from the program's thread only.
long mciSendString(const QString& command, QString* returnString = nullptr,
                   QObject* callback = nullptr);

// The plain text of an error code; empty for a code MCI does not define.
QString mciGetErrorString(long error);
// As above with the platform's result: false for an unknown code.
bool mciGetErrorString(long error, QString* text);

// The table behind mciSendString, with our drivers registered and the MCI
// configuration seeded on first use.
MciDeviceTable& MciDevices();

} // namespace sonolux
