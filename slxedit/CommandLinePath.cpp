/*
 * Turns the program's argument into a playlist path and tests its extension;
 * FrmSlx::openFromArgument uses both in that order.
 */
#include "slxedit/CommandLinePath.h"

namespace sonolux::slxedit {

QString playlistPathFromArgument(const QString& argument)
{
    QString path = argument;
    if (path.startsWith(QLatin1Char('"'))) {
        path.remove(0, 1);
        // A lone opening quote is still dropped, so "\"a.slx" gives "a.slx".
        if (path.endsWith(QLatin1Char('"')))
            path.chop(1);
    }
    return path;
}

bool isSlxPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return path.mid(dot + 1).toLower() == QLatin1String("slx");
}

} // namespace sonolux::slxedit
