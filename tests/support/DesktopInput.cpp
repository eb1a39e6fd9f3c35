/*
 * Drives X windows from tests by running the xdotool and xprop programs as child processes and
 * reading what they print. A shared helper runs xdotool with an argument list and yields its
 * trimmed output only after a normal, zero-status exit within 30 seconds. The find, key and click
 * functions build on that helper, and the clicks first read the window's size to aim at its
 * middle.
 */
#include "tests/support/DesktopInput.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace sonolux::test {
namespace {

// Runs xdotool with an argument vector; its standard output, or nothing
// when it failed.
std::optional<QString> xdotool(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    // A timeout, a crash or a nonzero exit all become std::nullopt, so callers only see success or
    // nothing.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

bool HaveXdotool()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

QString FindOwnWindow(const QString& windowClass)
{
    const auto found =
        xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
                 QStringLiteral("--class"), windowClass});
    // xdotool prints one window id per line, and only the first match is returned.
    return found ? found->section(QLatin1Char('\n'), 0, 0) : QString();
}

bool PressKey(const QString& window, const QString& key)
{
    // windowfocus --sync waits until the focus has moved before the key is sent in the same
    // xdotool run.
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window,
                    QStringLiteral("key"), QStringLiteral("--window"), window, key})
        .has_value();
}

namespace {

// Clicks `button` `times` times in the middle of `window`.
bool clickMiddle(const QString& window, int button, int times)
{
    const auto geometry = xdotool({QStringLiteral("getwindowgeometry"), window});
    if (!geometry)
        return false;
    // "Geometry: 1280x1024" on the third line.
    const QString size = geometry->section(QStringLiteral("Geometry: "), 1).section('\n', 0, 0);
    // For "Geometry: 1280x1024" this gives w 1280 and h 1024, so the click lands at 640,512; a
    // missing line leaves both at 0 and aims at the corner.
    const int w = size.section('x', 0, 0).toInt(), h = size.section('x', 1).toInt();
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                    QString::number(w / 2), QString::number(h / 2), QStringLiteral("click"),
                    QStringLiteral("--repeat"), QString::number(times), QStringLiteral("--delay"),
                    QStringLiteral("80"), QString::number(button)})
        .has_value();
}

} // namespace

bool DoubleClick(const QString& window)
{
    return clickMiddle(window, 1, 2);
}

bool RightClick(const QString& window)
{
    return clickMiddle(window, 3, 1);
}

QString WindowProperty(quint64 window, const QString& property)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), property});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    // xprop says so in its output when the property is not set.
    return out.contains(QLatin1String("not found")) ? QString() : out;
}

} // namespace sonolux::test
