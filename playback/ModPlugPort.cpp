#include "playback/ModPlugPort.h"

#include "media/output/OutputStage.h"
#include "playback/SliderRules.h"

#include <cmath>

namespace sonolux {
namespace {

// Without the plug-in no module can be opened: CreateEx answers 0 and the
// engine shows the module as a track that failed.
class NoModPlugPort : public ModPlugPort
{
public:
    qint32 ModPlug_CreateEx(const QString&) override { return 0; }
    void ModPlug_SetWindow(qint32, quint64) override {}
    void ModPlug_Load(qint32, const QString&) override {}
    void ModPlug_IsReady(qint32) override {}
    qint32 ModPlug_GetMaxPosition(qint32) override { return 0; }
    qint32 ModPlug_GetSongLength(qint32) override { return 0; }
    void ModPlug_Play(qint32) override {}
    void ModPlug_Stop(qint32) override {}
    qint32 ModPlug_IsPlaying(qint32) override { return 0; }
    qint32 ModPlug_GetCurrentPosition(qint32) override { return 0; }
    qint32 ModPlug_GetMsPosition(qint32) override { return 0; }
    void ModPlug_SetCurrentPosition(qint32, qint32) override {}
    void ModPlug_Destroy(qint32) override {}
    void ResetLastSongPos() override {}
};

// The master volume as the output stage's own gain: what the program plays
// gets louder or softer, the desktop's other sounds are left alone. The VU
// meter is not part of this port's world: it reads as not running.
class OutputGainSoundTools : public SoundToolsPort
{
public:
    int vu_metre_statut() override { return 2; }
    void vu_metre_pause() override {}
    void ChangeMasterVolume(qint32 left, qint32 right) override
    {
        const double full = 2.0 * kVolumeMaximum;
        OutputStage::instance().setGain(static_cast<float>((left + right) / 2.0 / full));
    }
    qint16 RecupMasterVolume(QString& text) override
    {
        const long level = std::lround(OutputStage::instance().gain() * 2.0 * kVolumeMaximum);
        text = QStringLiteral("%1,%1").arg(level);
        return 1;
    }
};

} // namespace

#ifndef SONOLUX_PLAYBACK_HAVE_MODPLUG
std::unique_ptr<ModPlugPort> CreateModPlugPort()
{
    return std::make_unique<NoModPlugPort>();
}
#endif

#ifndef SONOLUX_PLAYBACK_HAVE_SOUNDTOOLS
std::unique_ptr<SoundToolsPort> CreateSoundToolsPort()
{
    return std::make_unique<OutputGainSoundTools>();
}
#endif

} // namespace sonolux
