#pragma once

#include <QString>

namespace sonolux {

// What the CD database knows of one track of a disc; empty texts when the
// disc is not in it.
struct CdTrackNames
{
    QString artist;
    QString album;
    QString trackName;
};

// The CD database, looked up when a CD-Audio track opens. Provided by the
// tags subsystem (the CD information window).
class CdTrackLookup
{
public:
    virtual ~CdTrackLookup() = default;
    // identityHex: the disc's identity in upper-case hexadecimal;
    // trackIndex: 0 for the first track.
    virtual CdTrackNames lookUp(const QString& identityHex, int trackIndex) = 0;
};

} // namespace sonolux
