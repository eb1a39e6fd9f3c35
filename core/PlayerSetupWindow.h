#pragma once

namespace sonolux {

// The player setup window's tabs.
enum class PlayerSetupTab
{
    Mp3 = 0,
    ModPlugin = 1,
    VuMeter = 2
};

// The player setup window: opened on a tab, or given the focus when it is
// already open. Provided by playback (the window edits the engine's
// helpers); called by the properties panel and the formats dialog.
class PlayerSetupWindow
{
public:
    virtual ~PlayerSetupWindow() = default;
    virtual void openPlayerSetup(PlayerSetupTab tab) = 0;
};

} // namespace sonolux
