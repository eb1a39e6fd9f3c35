#pragma once

#include <QString>

#include <array>
#include <memory>

namespace sonolux {

// What the engine needs from the format settings: which extensions the MOD
// plug-in plays (the 16 slots of the MOD extension table, an empty slot
// matching nothing) and whether MP2/MP3 files go to the MPEG audio library.
// The format filter replaces the default implementation when it is
// installed (setPlaybackFormats).
class PlaybackFormats
{
public:
    virtual ~PlaybackFormats() = default;
    virtual std::array<QString, 16> modExtensionTable() const = 0;
    virtual bool mp3LibrarySwitch() const = 0;
};

// The slot types in slot order, each slot enabled unless the preference
// "format<i>" says otherwise; the switch is AppState's Mp3Dll.
class DefaultPlaybackFormats : public PlaybackFormats
{
public:
    static const std::array<const char*, 16> kSlotTypes;
    std::array<QString, 16> modExtensionTable() const override;
    bool mp3LibrarySwitch() const override;
};

PlaybackFormats& playbackFormats();
void setPlaybackFormats(std::unique_ptr<PlaybackFormats> formats);

// The device an extension opens on, first match wins: a MOD table slot,
// then "cda", then MP2/MP3 on the library or (switch off) on MCI with the
// tag shown, then MCI for anything else.
enum class DeviceChoice
{
    ModPlugin,
    CdAudio,
    Mp3Library,
    MciWithTag,
    Mci
};

DeviceChoice ChooseDevice(const QString& lowerExtension, const std::array<QString, 16>& modTable,
                          bool mp3Library);

// The CD track number of a track file name: the characters from the 6th up
// to the dot ("Track07.cda" gives 7); 0 when they are not a number.
int CdTrackNumberOf(const QString& fileName);

} // namespace sonolux
