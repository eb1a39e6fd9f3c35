#pragma once

#include <QString>

#include <memory>

namespace sonolux {

class PlaybackBackend;

// Makes the backend for a track. The engine's own picks by extension and
// the format settings; tests give theirs.
class BackendFactory
{
public:
    virtual ~BackendFactory() = default;
    virtual std::unique_ptr<PlaybackBackend> create(const QString& lowerExtension) = 0;
};

// The MOD plug-in for the extensions of the MOD table, the CD-Audio device
// for "cda", the MPEG library for MP2/MP3 while it is switched on (the MCI
// device with the tag shown otherwise), an MCI device for anything else.
std::unique_ptr<BackendFactory> CreateDeviceBackendFactory();

} // namespace sonolux
