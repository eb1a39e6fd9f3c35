#pragma once

#include <QString>

#include <memory>

namespace sonolux {

// The MOD plug-in routines the MOD backend (and the lyrics tab) call, with the
// plug-in's own names and results (handles and numbers 32-bit, 0 = no
// instance). The media layer's ModPlugin sits behind it; a build without it
// gets a port whose CreateEx answers 0, which the backend treats as a module
// that cannot be opened.
class ModPlugPort
{
public:
    virtual ~ModPlugPort() = default;
    virtual qint32 ModPlug_CreateEx(const QString& parameters) = 0;
    virtual void ModPlug_SetWindow(qint32 handle, quint64 window) = 0;
    virtual void ModPlug_Load(qint32 handle, const QString& path) = 0;
    virtual void ModPlug_IsReady(qint32 handle) = 0;
    virtual qint32 ModPlug_GetMaxPosition(qint32 handle) = 0;
    virtual qint32 ModPlug_GetSongLength(qint32 handle) = 0;
    virtual void ModPlug_Play(qint32 handle) = 0;
    virtual void ModPlug_Stop(qint32 handle) = 0;
    virtual qint32 ModPlug_IsPlaying(qint32 handle) = 0;
    virtual qint32 ModPlug_GetCurrentPosition(qint32 handle) = 0;
    virtual qint32 ModPlug_GetMsPosition(qint32 handle) = 0;
    virtual void ModPlug_SetCurrentPosition(qint32 handle, qint32 position) = 0;
    virtual void ModPlug_Destroy(qint32 handle) = 0;
    // The module's own text (its message, or the names of its samples and
    // instruments) cut to size - 1 characters; the number of characters.
    virtual qint32 ModPlug_GetInfos(QString& text, qint32 size) = 0;
    // The plug-in's own registry value LastSongPos, cleared before each open.
    virtual void ResetLastSongPos() = 0;
};

// The port over the media layer's plug-in (or the empty one, see above).
std::unique_ptr<ModPlugPort> CreateModPlugPort();

// The sound tools routines the display and the engine use: the VU meter's
// state and pause (a running meter is paused before an MP2/MP3 file opens
// through MCI) and the master volume.
class SoundToolsPort
{
public:
    virtual ~SoundToolsPort() = default;
    virtual int vu_metre_statut() = 0; // 1 running, 2 not running, 3 paused
    virtual void vu_metre_pause() = 0;
    virtual void ChangeMasterVolume(qint32 left, qint32 right) = 0;
    // 1 with "left,right" in text; 0 when the volume cannot be read.
    virtual qint16 RecupMasterVolume(QString& text) = 0;
};

std::unique_ptr<SoundToolsPort> CreateSoundToolsPort();

} // namespace sonolux
