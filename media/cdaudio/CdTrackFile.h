#pragma once

#include "media/cdaudio/CdDisc.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sonolux {

// The 44-byte track file ("TrackNN.cda") by which a CD's audio tracks appear
// as files: a RIFF chunk of form "CDDA" holding one "fmt " chunk of 24 bytes
// (version 1, track number, disc id, first sector and length in sectors,
// then the same two as minute/second/frame addresses).
struct CdTrackFileInfo
{
    int track = 0;
    quint32 discId = 0;
    int startSector = 0;
    int sectors = 0;
};

QByteArray EncodeCdTrackFile(const CdTrackFileInfo& info);
std::optional<CdTrackFileInfo> DecodeCdTrackFile(const QByteArray& bytes);
std::optional<CdTrackFileInfo> ReadCdTrackFile(const QString& path);

// "<program folder>/cd/".
QString CdTrackFolder();

// Brings the track folder in line with the disc: one TrackNN.cda per audio
// track of `toc`, other TrackNN.cda files removed; with no disc, every
// TrackNN.cda is removed. Files already right are not rewritten. Returns
// false when a file could not be written or removed.
bool SyncCdTrackFiles(const std::optional<CdToc>& toc);

} // namespace sonolux
