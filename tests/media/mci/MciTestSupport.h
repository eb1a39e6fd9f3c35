#pragma once

// Small helpers for driving devices through mciSendString in tests.

#include "media/mci/MciApi.h"
#include "media/mci/MciCommand.h"
#include "tests/support/WaitUntil.h"

#include <QString>

namespace sonolux::test {

// The answer of a command; the error code in *error.
inline QString Mci(const QString& command, long* error = nullptr)
{
    QString answer;
    const long e = mciSendString(command, &answer);
    if (error)
        *error = e;
    return answer;
}

inline long MciCode(const QString& command)
{
    return mciSendString(command);
}

inline qint64 MciNumber(const QString& command)
{
    bool ok = false;
    const qint64 v = Mci(command).toLongLong(&ok);
    return ok ? v : -1;
}

inline bool WaitForStop(const QString& alias, int timeoutMs = 60000)
{
    return WaitUntil([&] { return Mci("status " + alias + " mode") != QLatin1String("playing"); },
                     timeoutMs);
}

inline QString Quoted(const QString& path)
{
    return MciQuoted(path);
}

} // namespace sonolux::test
