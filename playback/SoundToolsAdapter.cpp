#include "media/soundtools/SoundTools.h"
#include "playback/ModPlugPort.h"

namespace sonolux {
namespace {

// The engine's and the display's port over the media layer's sound tools.
class SoundToolsAdapter : public SoundToolsPort
{
public:
    int vu_metre_statut() override { return SoundTools::instance().vu_metre_statut(); }
    void vu_metre_pause() override { SoundTools::instance().vu_metre_pause(); }
    void ChangeMasterVolume(qint32 left, qint32 right) override
    {
        SoundTools::instance().ChangeMasterVolume(left, right);
    }
    qint16 RecupMasterVolume(QString& text) override
    {
        return SoundTools::instance().RecupMasterVolume(text);
    }
};

} // namespace

std::unique_ptr<SoundToolsPort> CreateSoundToolsPort()
{
    return std::make_unique<SoundToolsAdapter>();
}

} // namespace sonolux
