// SLXedit: rewrites the paths of an SLX playlist so that they become relative
// to the playlist's own folder. Started alone or with one playlist path (in
// double quotes when it comes from the desktop's "open with" entry).
#include "slxedit/FrmSlx.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("slxedit"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvane SLXedit"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));

    sonolux::slxedit::FrmSlx window;
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.openFromArgument(arguments.at(1));
    return QApplication::exec();
}
