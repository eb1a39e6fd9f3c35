#pragma once

#include "core/PlayerSetupWindow.h"
#include "core/Seam.h"

#include "playback/widgets/FrmEngine.h"
#include <QObject>

#include <QPointer>

namespace sonolux {

class PlaybackEngine;
class Sono;
class Transport;
class VuMeterView;

// Opens the player setup window, one at a time: a window already open only
// gets the focus. Provides the PlayerSetupWindow seam.
class PlayerSetupOpener : public QObject, public PlayerSetupWindow
{
    Q_OBJECT
public:
    PlayerSetupOpener(VuMeterView& meter, PlaybackEngine& engine, Transport& transport,
                      QWidget* owner);
    void openPlayerSetup(PlayerSetupTab tab) override;
    // The window while it is open.
    FrmEngine* window() const { return window_; }

private:
    VuMeterView& meter_;
    PlaybackEngine& engine_;
    Transport& transport_;
    QWidget* owner_;
    QPointer<FrmEngine> window_;
    SeamProvision<PlayerSetupWindow> provision_{this};
};

// Builds the VU meter into the main window's panel, starts it when the
// preferences want it, wires its clicks, the "Player setup" menu item and
// the setup window, and stops the meter when the main window closes.
PlayerSetupOpener* InstallVuMeter(Sono& sono, PlaybackEngine& engine, Transport& transport);

} // namespace sonolux
