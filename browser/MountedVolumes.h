#pragma once

#include <QList>
#include <QString>

namespace sonolux {

// A place the volume lists offer: the home folder, the audio CD's track
// folder, or a mounted volume that holds the user's files.
struct BrowsableVolume
{
    enum class Kind
    {
        Home,
        AudioCd, // the track files written for the disc in the drive
        Disc,    // a data CD or DVD
        Removable,
        Fixed
    };
    QString root; // with a trailing '/'
    QString label;
    Kind kind = Kind::Fixed;
};

// The home folder first, then the audio CD's track folder while a disc is
// present, then every mounted volume that holds files (kernel and runtime
// file systems left out), each root once.
QList<BrowsableVolume> BrowsableVolumes();

// Whether a volume's root can be listed now (mounted, readable, ready); a
// removable volume taken out is not.
bool VolumeReady(const QString& root);

} // namespace sonolux
