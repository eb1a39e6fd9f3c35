// Draws the file formats dialog and the MCI wizard to PNG files.
#include "formats/FormatFilter.h"
#include "formats/MciRegistrations.h"
#include "formats/widgets/FormatsDialogs.h"
#include "formats/widgets/FrmFiltre.h"
#include "formats/widgets/MCIsetup.h"

#include <QApplication>
#include <QListWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The output folder is the first argument, or the working directory when none is given.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    using namespace sonolux;
    // The message hook becomes a no-op, so no message box can block the run before the pictures
    // are taken.
    formatsDialogs().message = [](QWidget*, QMessageBox::Icon, const QString&, const QString&) {};
    RegisterMciExtensions();
    formatFilter().LoadFormatFilter();
    FrmFiltre dialog(formatFilter());
    dialog.open();
    // Selecting the fourth available type makes the picture show a highlighted row.
    dialog.availableList()->item(3)->setSelected(true);
    // Pending events are processed first so the selection is painted before the grab.
    app.processEvents();
    dialog.grab().save(folder + QStringLiteral("/formats.png"));
    MCIsetup wizard;
    wizard.open();
    wizard.extensionList()->setCurrentRow(5);
    app.processEvents();
    wizard.grab().save(folder + QStringLiteral("/mciwizard.png"));
    return 0;
}
