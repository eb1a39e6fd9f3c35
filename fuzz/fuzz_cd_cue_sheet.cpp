// Disc images standing in for the drive: the cue sheet is the user's file,
// read through libcdio, and the table of contents made of it must be sound.

#include "fuzz/FuzzSupport.h"
#include "media/cdaudio/CdDisc.h"
#include "media/cdaudio/CdTrackFile.h"

#include <QFile>

#include <cstdlib>

using namespace sonolux;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartQt(argc, argv);
    // Two seconds of silence as the image's data file; the cue sheets of
    // the corpus name it.
    QFile bin(fuzz::PrivateFolder() + QStringLiteral("/disc.bin"));
    if (!bin.open(QIODevice::WriteOnly) || bin.write(QByteArray(150 * 2352, '\0')) != 150 * 2352)
        std::abort();
    const QString cue = fuzz::PrivateFolder() + QStringLiteral("/disc.cue");
    setenv("SONOLUX_CD_IMAGE", QFile::encodeName(cue).constData(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteInputFile(QStringLiteral("disc.cue"), data, size);
    const auto toc = ReadCdToc();
    if (!toc)
        return 0;
    if (toc->tracks.isEmpty())
        std::abort();
    for (const CdTrack& track : toc->tracks) {
        if (track.startSector < 0 || track.sectors <= 0 ||
            track.startSector + track.sectors > toc->leadoutSector)
            std::abort();
        toc->track(track.number);
        CdTrackFileInfo info;
        info.track = track.number;
        info.discId = toc->discId;
        info.startSector = track.startSector;
        info.sectors = track.sectors;
        DecodeCdTrackFile(EncodeCdTrackFile(info));
    }
    return 0;
}
