#pragma once

#include <QStringList>

namespace sonolux {

// The seams of the program that no installed subsystem provides, each named
// with the subsystem that should provide it. Empty once the program is
// completely assembled.
QStringList MissingSeams();

} // namespace sonolux
