/*
 * Adapts the media layer's ModPlugin singleton to ModPlugPort, one call through per method. The
 * port's signed 32-bit handles are turned into the unsigned ones the plug-in takes, and the window
 * into a pointer-sized integer. ResetLastSongPos writes to the registry instead of calling the
 * plug-in. CreateModPlugPort makes a new adapter each time, but every adapter reaches the same
 * ModPlugin instance.
 */
#include "media/modplug/ModPlugin.h"
#include "platform/Registry.h"
#include "playback/ModPlugPort.h"

namespace sonolux {
namespace {

// The engine's port over the media layer's plug-in.
class ModPluginAdapter : public ModPlugPort
{
public:
    qint32 ModPlug_CreateEx(const QString& parameters) override
    {
        // A 0 from the plug-in passes through unchanged, which ModBackend takes as a failed open.
        return static_cast<qint32>(plugin().ModPlug_CreateEx(parameters));
    }
    void ModPlug_SetWindow(qint32 handle, quint64 window) override
    {
        plugin().ModPlug_SetWindow(h(handle), static_cast<quintptr>(window));
    }
    void ModPlug_Load(qint32 handle, const QString& path) override
    {
        plugin().ModPlug_Load(h(handle), path);
    }
    void ModPlug_IsReady(qint32 handle) override { plugin().ModPlug_IsReady(h(handle)); }
    qint32 ModPlug_GetMaxPosition(qint32 handle) override
    {
        return plugin().ModPlug_GetMaxPosition(h(handle));
    }
    qint32 ModPlug_GetSongLength(qint32 handle) override
    {
        return plugin().ModPlug_GetSongLength(h(handle));
    }
    void ModPlug_Play(qint32 handle) override { plugin().ModPlug_Play(h(handle)); }
    void ModPlug_Stop(qint32 handle) override { plugin().ModPlug_Stop(h(handle)); }
    qint32 ModPlug_IsPlaying(qint32 handle) override
    {
        return plugin().ModPlug_IsPlaying(h(handle));
    }
    qint32 ModPlug_GetCurrentPosition(qint32 handle) override
    {
        return plugin().ModPlug_GetCurrentPosition(h(handle));
    }
    qint32 ModPlug_GetMsPosition(qint32 handle) override
    {
        return plugin().ModPlug_GetMsPosition(h(handle));
    }
    qint32 ModPlug_GetInfos(QString& text, qint32 size) override
    {
        return plugin().ModPlug_GetInfos(text, size);
    }
    void ModPlug_SetCurrentPosition(qint32 handle, qint32 position) override
    {
        plugin().ModPlug_SetCurrentPosition(h(handle), position);
    }
    void ModPlug_Destroy(qint32 handle) override { plugin().ModPlug_Destroy(h(handle)); }
    void ResetLastSongPos() override
    {
        // Sets the value to 0 under the current user's plug-in key; ModBackend calls this before
        // every CreateEx.
        WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("LastSongPos"), 0);
    }

private:
    static ModPlugin& plugin() { return ModPlugin::instance(); }
    // A plain cast that keeps the bits, so a handle goes to the plug-in as the same 32-bit value
    // it came back as.
    static quint32 h(qint32 handle) { return static_cast<quint32>(handle); }
};

} // namespace

std::unique_ptr<ModPlugPort> CreateModPlugPort()
{
    return std::make_unique<ModPluginAdapter>();
}

} // namespace sonolux
