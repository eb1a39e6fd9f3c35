#pragma once

#include <QString>

namespace sonolux {

// Settings read once at start-up into one record for the whole run.
struct AppState
{
    QString CurrentPlaylist;
    bool StartLaunch = true;
    bool StartMinimize = false;
    bool ShowTaskBar = true;
    bool FullOK = false;
    bool VidOnTop = false;
    bool Loop = true;
    bool VuMetre = true;
    bool ShowStatus = true;
    int MP3 = 128;
    bool Mp3Dll = true;
    bool ShowTrans = false;
    bool VideoShowBar = true;
};

// What the run knows but does not store.
struct RunState
{
    bool MiniView = false;
    QString ScanFolder;
    bool ScanCancel = false;
    bool VideoWindowOpen = false;
    bool KaraokeWindowOpen = false;
    bool KaraokeMakerOpen = false;
    int NbRun = 0;       // the run counter as read at start
    int WelcomeMode = 0; // 1, 2, 3 (or 0 for an unknown "Start" text)
    int FrameHeightTwips = 0;
};

AppState& appState();
RunState& runState();

// Fills the start-up flags of AppState and MiniView from the preferences.
void LoadStartupFlags(AppState& app, RunState& run);

} // namespace sonolux
