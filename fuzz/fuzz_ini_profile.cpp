// INI files as other programs and users leave them: any encoding, any line
// ends, damaged lines. Writing one value must leave every other value as it
// read before, or fail and leave the file alone.

#include "fuzz/FuzzSupport.h"
#include "platform/IniProfile.h"

#include <QFile>

#include <map>
#include <utility>

using namespace sonolux;

namespace {

using Values = std::map<std::pair<QString, QString>, QString>;

const QString kKey = QStringLiteral("FuzzKey");

// Every value the reading functions can reach, by lower-cased section and key.
Values ReadAllValues(const QString& file)
{
    Values values;
    for (const QString& section : IniSectionNames(file)) {
        for (const QString& key : IniKeyNames(file, section)) {
            const auto id = std::make_pair(section.toLower(), key.toLower());
            if (values.count(id) || key.compare(kKey, Qt::CaseInsensitive) == 0)
                continue;
            values[id] = ReadIniString(file, section, key, QStringLiteral("<missing>"));
        }
    }
    return values;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString file = fuzz::WriteInputFile(QStringLiteral("profile.ini"), data, size);
    const Values before = ReadAllValues(file);

    // An existing section when there is one (the input picks which), else a new one.
    const QStringList sections = IniSectionNames(file);
    const QString section =
        sections.isEmpty() ? QStringLiteral("Fuzz") : sections[(size * 7919) % sections.size()];
    // One value Windows-1252 can hold, one it cannot.
    const QString value = size % 2 ? QStringLiteral("valeur été") : QStringLiteral("snow ☃");

    const QByteArray original = ReadBytes(file);
    if (!WriteIniString(file, section, kKey, value)) {
        if (ReadBytes(file) != original)
            std::abort();
        return 0;
    }
    if (ReadIniString(file, section, kKey) != value)
        std::abort();
    if (ReadAllValues(file) != before)
        std::abort();
    if (!DeleteIniKey(file, section, kKey) || ReadAllValues(file) != before)
        std::abort();
    return 0;
}
