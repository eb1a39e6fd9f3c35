/*
 * Reads and writes disc entries in an INI file, by default cdplayer.ini in the Windows folder. A
 * section name is a disc identity in upper-case hexadecimal. Reads go through one helper that
 * refuses an empty section. A write stores the value and the disc's track count in one call to
 * WriteIniStrings.
 */
#include "tags/CdDatabaseFile.h"

#include "platform/Folders.h"
#include "platform/IniProfile.h"

namespace sonolux {

CdDatabaseFile::CdDatabaseFile(QString file)
    : file_(file.isEmpty() ? WindowsFolder() + QStringLiteral("cdplayer.ini") : std::move(file))
{}

QString CdDatabaseFile::SectionOf(quint32 identity)
{
    // 255 gives "FF": base 16 with no leading zeros, then upper-cased.
    return QString::number(identity, 16).toUpper();
}

QString CdDatabaseFile::SectionOf(const QString& decimalIdentity)
{
    bool ok = false;
    // Text such as " 255 " trims to "255" and gives "FF". Text that is not an unsigned 32-bit
    // number gives an empty section, which read and WriteCdEntry refuse.
    const quint32 id = decimalIdentity.trimmed().toUInt(&ok);
    return ok ? SectionOf(id) : QString();
}

QString CdDatabaseFile::read(const QString& section, const QString& key) const
{
    if (section.isEmpty())
        return {};
    return ReadIniString(file_, section, key);
}

QString CdDatabaseFile::artist(const QString& section) const
{
    return read(section, QStringLiteral("artist"));
}

QString CdDatabaseFile::title(const QString& section) const
{
    return read(section, QStringLiteral("title"));
}

QString CdDatabaseFile::trackTitle(const QString& section, int trackIndex) const
{
    // The index is the key as it stands, so index 0 reads key "0", the first track's title.
    return read(section, QString::number(trackIndex));
}

bool CdDatabaseFile::WriteCdEntry(const QString& section, const QString& key, const QString& value,
                                  int trackCount) const
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    // One replacement of the file: a title never lands without its disc's
    // track count, whenever the program stops.
    return WriteIniStrings(
        file_, section, {{key, value}, {QStringLiteral("numtracks"), QString::number(trackCount)}});
}

} // namespace sonolux
