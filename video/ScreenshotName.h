#pragma once

#include <QString>

#include <functional>

namespace sonolux {

// Where the next screenshot of `mediaPath` goes: `folder`/name.bmp, and
// while that is taken namex.bmp, namexx.bmp... so no picture is ever
// overwritten. Empty when the name would grow past what a file system takes.
// `exists` answers whether a path is taken (the file system in the program,
// a set in tests).
QString NextScreenshotPath(const QString& folder, const QString& mediaPath,
                           const std::function<bool(const QString&)>& exists);

} // namespace sonolux
