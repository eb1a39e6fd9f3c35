#pragma once

#include "media/modplug/ModSettings.h"

#include <QString>

#include <map>
#include <memory>

namespace sonolux {

class DecoderStream;
class ModuleSource;
class OutputStage;

// The MOD plug-in: tracker modules (MOD, S3M, XM, IT, MTM, 669, STM, MED,
// FAR, OKT, ... and their ZIP-packed forms MDZ, S3Z, XMZ, ITZ) played by
// libopenmpt through the output stage.
//
// Handles are 32-bit numbers from ModPlug_CreateEx (0 = failure); every other
// routine given an unknown handle does nothing and returns 0. Positions are
// milliseconds: GetMaxPosition is the song's length, GetCurrentPosition and
// GetMsPosition both say where playback is heard.
//
// The settings come from the key kModPluginKey when a module is loaded and
// when a stopped module is played again (so Stop + Play applies new ones).
// Load starts from LastSongPos (milliseconds, the program sets it to 0);
// Destroy stores the position reached there.
//
// The CreateEx parameter text is "name|value|name|value..."; understood are
// "volume" (0..100, default 100) and "autostart" (true: play once loaded).
class ModPlugin
{
public:
    static ModPlugin& instance();
    explicit ModPlugin(OutputStage& stage);
    ~ModPlugin();
    ModPlugin(const ModPlugin&) = delete;
    ModPlugin& operator=(const ModPlugin&) = delete;

    quint32 ModPlug_CreateEx(const QString& parameters);
    qint32 ModPlug_SetWindow(quint32 handle, quintptr window);
    qint32 ModPlug_Load(quint32 handle, const QString& path);
    qint32 ModPlug_IsReady(quint32 handle);
    qint32 ModPlug_GetMaxPosition(quint32 handle);
    qint32 ModPlug_GetSongLength(quint32 handle);
    qint32 ModPlug_Play(quint32 handle);
    qint32 ModPlug_Stop(quint32 handle);
    qint32 ModPlug_IsPlaying(quint32 handle);
    qint32 ModPlug_GetCurrentPosition(quint32 handle);
    qint32 ModPlug_GetMsPosition(quint32 handle);
    qint32 ModPlug_SetCurrentPosition(quint32 handle, qint32 position);
    qint32 ModPlug_Destroy(quint32 handle);
    // The text of the module loaded last (its song message, or the names of
    // its samples and instruments), cut to size - 1 characters; the number
    // of characters written.
    qint32 ModPlug_GetInfos(QString& text, qint32 size);

    // Why the last routine failed (missing file, not a module...).
    QString lastError() const { return error_; }

private:
    struct Instance
    {
        float volume = 1.0f;
        bool autostart = false;
        quintptr window = 0;
        QString path;
        QString message;
        std::int64_t lengthMs = 0;
        ModRenderSettings settings;
        std::unique_ptr<DecoderStream> stream;
        bool playing = false;
    };
    Instance* find(quint32 handle);
    bool buildStream(Instance& instance, std::int64_t startMs);
    static std::int64_t msOf(const Instance& instance);

    OutputStage& stage_;
    std::map<quint32, std::unique_ptr<Instance>> instances_;
    quint32 nextHandle_ = 1;
    QString lastMessage_;
    QString error_;
};

} // namespace sonolux
