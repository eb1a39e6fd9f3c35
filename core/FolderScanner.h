#pragma once

#include <QString>

namespace sonolux {

// Scans a folder tree into the playlist (the scan window). Provided by the
// browser.
class FolderScanner
{
public:
    virtual ~FolderScanner() = default;
    virtual void scanFolder(const QString& folder) = 0;
};

} // namespace sonolux
