/*
 * Sets up the file formats feature at startup. It registers the MCI extensions and loads the
 * shared format filter. It then installs a playback adapter that reads that filter on every call.
 * Last, it builds the formats dialog and the MCI wizard as children of the main window and
 * connects them to language changes, the player setup window and the menu items. Both windows are
 * held in guarded pointers, so the accessors return nullptr before InstallFormats runs and again
 * once a window is destroyed.
 */
#include "formats/widgets/FormatsInstaller.h"

#include "core/PlayerSetupWindow.h"
#include "core/Seam.h"
#include "formats/FormatFilter.h"
#include "formats/MciRegistrations.h"
#include "formats/widgets/FrmFiltre.h"
#include "formats/widgets/MCIsetup.h"
#include "playback/PlaybackFormats.h"
#include "ui/Sono.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>

namespace sonolux {
namespace {

// QPointer resets itself to null when its window is deleted, so formatsDialog() and mciWizard()
// never return a dangling pointer.
QPointer<FrmFiltre> dialog;
QPointer<MCIsetup> wizard;

// The engine asks the filter of the run at every open.
class FilterPlaybackFormats : public PlaybackFormats
{
public:
    std::array<QString, 16> modExtensionTable() const override
    {
        // Nothing is cached here, so a change applied in the dialog reaches the next track without
        // reinstalling the adapter.
        return formatFilter().ModExtensionTable();
    }
    bool mp3LibrarySwitch() const override { return formatFilter().mp3LibrarySwitch(); }
};

} // namespace

FrmFiltre* formatsDialog()
{
    return dialog;
}

MCIsetup* mciWizard()
{
    return wizard;
}

void InstallFormats(Sono& sono)
{
    RegisterMciExtensions();
    FormatFilter& filter = formatFilter();
    // Must come before the dialog is built, because its constructor fills its lists and check
    // boxes from the filter.
    filter.LoadFormatFilter();
    setPlaybackFormats(std::make_unique<FilterPlaybackFormats>());

    dialog = new FrmFiltre(filter, &sono);
    wizard = new MCIsetup(&sono);
    QObject::connect(dialog, &FrmFiltre::mciWizardRequested, wizard, &MCIsetup::open);
    QObject::connect(&sono, &Sono::languageChanged, dialog, &FrmFiltre::relabel);
    QObject::connect(&sono, &Sono::languageChanged, wizard, &MCIsetup::relabel);
    // The association dialog belongs to another subsystem; its button is
    // offered once that is installed.
    dialog->button(QStringLiteral("Command6"))->setEnabled(false);
    // Checked once at install time; the handler below checks the provider again at each click,
    // because the provider can still be null then.
    const bool setup = Seam<PlayerSetupWindow>::provider() != nullptr;
    dialog->button(QStringLiteral("Command4"))->setEnabled(setup);
    dialog->button(QStringLiteral("CmdModPlugin"))->setEnabled(setup);
    // Any tab text other than "MP3" opens the MOD plug-in tab.
    QObject::connect(dialog, &FrmFiltre::playerSetupRequested, dialog, [](const QString& tab) {
        if (PlayerSetupWindow* window = Seam<PlayerSetupWindow>::provider())
            window->openPlayerSetup(tab == QLatin1String("MP3") ? PlayerSetupTab::Mp3
                                                                : PlayerSetupTab::ModPlugin);
    });

    // Both menu items open the same dialog instance.
    for (MainAction formats : {MainAction::FileFormats, MainAction::BrowserFileFormats}) {
        QAction* item = sono.action(formats);
        item->setEnabled(true);
        QObject::connect(item, &QAction::triggered, dialog, &FrmFiltre::open);
    }
    QAction* mciSetup = sono.action(MainAction::MciSetup);
    mciSetup->setEnabled(true);
    QObject::connect(mciSetup, &QAction::triggered, wizard, &MCIsetup::open);
}

} // namespace sonolux
