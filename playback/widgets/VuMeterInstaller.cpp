/*
 * Creates the VU meter view, puts it in the main window's pane and ties it to a PlayerSetupOpener
 * parented to that window. The meter starts at once when it is stopped and the preferences ask for
 * it. Its setup request opens the setup window on the VU tab, and the Player setup menu item opens
 * it on the Mp3 tab, both through the same opener. Closing the main window stops a meter that is
 * not stopped.
 */
#include "playback/widgets/VuMeterInstaller.h"

#include "core/AppState.h"
#include "media/soundtools/SoundTools.h"
#include "playback/widgets/FrmEngine.h"
#include "playback/widgets/VuMeterView.h"
#include "ui/Sono.h"

#include <QAction>

namespace sonolux {

PlayerSetupOpener::PlayerSetupOpener(VuMeterView& meter, PlaybackEngine& engine,
                                     Transport& transport, QWidget* owner)
    : QObject(owner), meter_(meter), engine_(engine), transport_(transport), owner_(owner)
{}

void PlayerSetupOpener::openPlayerSetup(PlayerSetupTab tab)
{
    if (window_ && window_->isVisible()) {
        window_->raise();
        window_->activateWindow();
        return;
    }
    // window_ is a QPointer, so it is null once the window is destroyed; a hidden window that
    // still exists is deleted before a new one replaces it.
    delete window_;
    window_ = new FrmEngine(meter_, engine_, transport_, owner_);
    window_->showTab(tab);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

PlayerSetupOpener* InstallVuMeter(Sono& sono, PlaybackEngine& engine, Transport& transport)
{
    SoundTools& tools = SoundTools::instance();
    auto* meter = new VuMeterView(tools);
    sono.setVuMeterPane(meter);
    auto* opener = new PlayerSetupOpener(*meter, engine, transport, &sono);

    if (tools.vu_metre_statut() == VuMeter::Stopped && appState().VuMetre)
        meter->StartVuMeter();

    QObject::connect(meter, &VuMeterView::setupRequested, opener,
                     [opener] { opener->openPlayerSetup(PlayerSetupTab::VuMeter); });
    QAction* item = sono.action(MainAction::PlayerSetup);
    item->setEnabled(true);
    QObject::connect(item, &QAction::triggered, opener,
                     [opener] { opener->openPlayerSetup(PlayerSetupTab::Mp3); });
    QObject::connect(&sono, &Sono::closing, meter, [&tools] {
        if (tools.vu_metre_statut() != VuMeter::Stopped)
            tools.stop_vu_metre();
    });
    return opener;
}

} // namespace sonolux
