/*
 * Builds freedesktop launcher files that run the program on a playlist, and writes them into the
 * desktop or autostart folder. DesktopEntryText assembles the entry, escaping the Name through
 * EscapeStringValue and each Exec argument through DesktopExecArgument. WriteDesktopLauncher then
 * stores that text under the title as file name and marks it executable. The title functions fix
 * the file names, so a launcher with the same title lands on the same path.
 */
#include "playlist/PlaylistLauncher.h"

#include "platform/PathHelpers.h"

#include "platform/SafeSaveFile.h"
#include <QDir>
#include <QStandardPaths>

namespace sonolux {
namespace {

// The escapes every string value of a desktop entry understands.
QString EscapeStringValue(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    // A space is escaped as \s only at index 0; spaces further in are copied as they are.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QLatin1String("\\s");
        else
            out += c;
    }
    return out;
}

} // namespace

QString DesktopLauncherTitle(const QString& playlistPath)
{
    QString name = FileNameOf(playlistPath);
    // lastIndexOf takes off only the last extension: "a.b.m3u" gives "Sonolux - a.b", and a name
    // with no dot is kept whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return QStringLiteral("Sonolux - ") + name;
}

QString StartupLauncherTitle()
{
    return QStringLiteral("Sonolux - Start Up");
}

QString DesktopExecArgument(const QString& argument)
{
    // Quoting level first, then the string escapes applied to the whole value.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    QString out;
    out.reserve(quoted.size() + 8);
    // Second pass: the string escapes over the whole quoted value, so every backslash added above
    // doubles again. a\b is "a\\b" after the first pass and "a\\\\b" here; no \s is needed because
    // the value starts with a quote.
    for (const QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

QString DesktopEntryText(const QString& title, const QString& program, const QString& playlist)
{
    QString text;
    text += QLatin1String("[Desktop Entry]\n");
    text += QLatin1String("Type=Application\n");
    text += QLatin1String("Version=1.0\n");
    text += QLatin1String("Name=") + EscapeStringValue(title) + QLatin1Char('\n');
    // Program and playlist go as two separately quoted arguments joined by one space.
    text += QLatin1String("Exec=") + DesktopExecArgument(program) + QLatin1Char(' ') +
            DesktopExecArgument(playlist) + QLatin1Char('\n');
    text += QLatin1String("Icon=sonolux\n");
    text += QLatin1String("Terminal=false\n");
    return text;
}

QString WriteDesktopLauncher(const QString& folder, const QString& title, const QString& program,
                             const QString& playlist)
{
    // An empty or absent folder gives an empty path, the same result as a failed write.
    if (folder.isEmpty() || !QDir(folder).exists())
        return QString();
    const QString path = AddBackslash(folder) + title + QStringLiteral(".desktop");
    if (!WriteFileAtomically(path, DesktopEntryText(title, program, playlist).toUtf8()))
        return QString();
    // Owner read, write and execute, group and others read and execute; reached only after the
    // write succeeded.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
    return path;
}

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString AutostartFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/autostart");
    // The folder is created on each call if missing; its path is returned whether or not mkpath
    // succeeded.
    QDir().mkpath(folder);
    return folder;
}

} // namespace sonolux
