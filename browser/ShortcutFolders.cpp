#include "browser/ShortcutFolders.h"

#include "platform/Folders.h"
#include "platform/IniProfile.h"

#include <QHash>

namespace sonolux {

QString ShortcutFolders::fileName()
{
    return ProgramFolder() + QStringLiteral("shortcuts.ini");
}

ShortcutFolders ShortcutFolders::read(const QString& file)
{
    ShortcutFolders shortcuts;
    // One read of the file; as the profile functions do, the first section
    // of a name and the first of a key written twice count.
    const QList<IniSection> sections = ReadIniFile(file);
    const auto section = [&sections](const char* name) -> const IniEntries* {
        for (const IniSection& s : sections)
            if (s.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return &s.entries;
        return nullptr;
    };
    QString countText;
    if (const IniEntries* total = section("total")) {
        for (const auto& [key, value] : *total)
            if (key.compare(QLatin1String("count"), Qt::CaseInsensitive) == 0) {
                countText = value;
                break;
            }
    }
    bool ok = false;
    const int count = countText.toInt(&ok);
    if (!ok)
        return shortcuts;
    // A hand-edited count cannot make us read forever.
    const int bounded = std::min(count, 1000);
    QHash<QString, QString> values;
    if (const IniEntries* entries = section("shortcuts")) {
        for (const auto& [key, value] : *entries) {
            const QString lower = key.toLower();
            if (!values.contains(lower))
                values.insert(lower, value);
        }
    }
    for (int i = 0; i < bounded; ++i) {
        const QString value = values.value(QStringLiteral("short%1").arg(i));
        const qsizetype bar = value.indexOf(QLatin1Char('|'));
        shortcuts.names.append(bar < 0 ? QString() : value.left(bar).toLower());
        shortcuts.paths.append(bar < 0 ? value : value.mid(bar + 1));
    }
    return shortcuts;
}

bool ShortcutFolders::write(const QString& file) const
{
    // The new file is written whole and put in place of the old one at once:
    // a failed write keeps the old shortcuts rather than none.
    IniEntries entries;
    entries.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        entries.append({QStringLiteral("short%1").arg(i),
                        names.at(i).toLower() + QLatin1Char('|') + paths.value(i)});
    return WriteIniFile(file, {{QStringLiteral("total"),
                                {{QStringLiteral("count"), QString::number(names.size())}}},
                               {QStringLiteral("shortcuts"), entries}});
}

QString ShortcutFolders::pathOf(const QString& name) const
{
    for (int i = 0; i < names.size(); ++i)
        if (!names.at(i).isEmpty() && names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return paths.value(i);
    return QString();
}

void ShortcutFolders::set(const QString& name, const QString& path)
{
    remove(name);
    names.append(name.toLower());
    paths.append(path);
}

void ShortcutFolders::remove(const QString& name)
{
    for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            names.removeAt(i);
            paths.removeAt(i);
        }
}

ShortcutFolders& shortcutFolders()
{
    static ShortcutFolders shortcuts;
    return shortcuts;
}

} // namespace sonolux
