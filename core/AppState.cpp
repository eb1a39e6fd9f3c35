/*
 * Keeps one settings record and one run-state record as function-local statics, created on first
 * use. It also fills the start-up flags from the preferences.
 */
#include "core/AppState.h"

#include "core/Preferences.h"

namespace sonolux {

AppState& appState()
{
    static AppState state;
    return state;
}

RunState& runState()
{
    static RunState state;
    return state;
}

void LoadStartupFlags(AppState& app, RunState& run)
{
    // A missing flag takes the default given here. A present text that does not convert reads as
    // true, the default whenUnconvertible.
    app.StartLaunch = ReadPrefBool(QStringLiteral("StartLaunch"), true);
    app.StartMinimize = ReadPrefBool(QStringLiteral("StartMinimize"), false);
    app.ShowTaskBar = ReadPrefBool(QStringLiteral("ShowTaskBar"), true);
    app.FullOK = ReadPrefBool(QStringLiteral("FullOK"), false);
    app.VuMetre = ReadPrefBool(QStringLiteral("VuMetre"), true);
    app.ShowStatus = ReadPrefBool(QStringLiteral("ShowStatus"), true);
    app.ShowTrans = ReadPrefBool(QStringLiteral("ShowTrans"), false);
    app.Mp3Dll = ReadPrefBool(QStringLiteral("Mp3Dll"), true);
    // A priority text that is no number leaves 0, which matches no menu item.
    app.MP3 = ReadPrefInt(QStringLiteral("MP3"), 128, 0);
    // MiniView alone passes false for unconvertible text, so a garbled value keeps the normal
    // view.
    run.MiniView = ReadPrefBool(QStringLiteral("MiniView"), false, false);
}

} // namespace sonolux
