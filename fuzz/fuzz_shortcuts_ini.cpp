// shortcuts.ini as users and other programs leave it: any count, any values.
// Reading must end (however large the count) with a folder for every name,
// and the shortcuts read must come back from a written copy as the profile
// functions give any value back: trimmed, one pair of enclosing quotes off.

#include "browser/ShortcutFolders.h"
#include "fuzz/FuzzSupport.h"

using namespace sonolux;

namespace {

// A pair's round trip does not depend on how many pairs come before it,
// while a rewrite costs time in proportion to the pairs already in the file
// for every pair it adds: a thousand take seconds under the sanitizers. The
// written copy keeps the first few, so every input gets its round trip and
// the read of the whole count still runs on every input.
constexpr qsizetype kRoundTripPairs = 16;

// A value as ReadIniString gives it back once written.
QString asReadBack(const QString& written)
{
    QString value = written.trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString file = fuzz::WriteInputFile(QStringLiteral("shortcuts.ini"), data, size);
    const ShortcutFolders read = ShortcutFolders::read(file);
    if (read.names.size() != read.paths.size() || read.names.size() > 1000)
        std::abort();
    // A pair with a '|' in its name cannot be written back as it was read.
    for (const QString& name : read.names)
        if (name.contains(QLatin1Char('|')))
            std::abort();

    ShortcutFolders first;
    first.names = read.names.mid(0, kRoundTripPairs);
    first.paths = read.paths.mid(0, kRoundTripPairs);
    const QString copy = fuzz::WriteInputFile(QStringLiteral("copy.ini"), nullptr, 0);
    if (!first.write(copy))
        return 0; // a line break in a value: refused, not written damaged
    const ShortcutFolders again = ShortcutFolders::read(copy);
    if (again.names.size() != first.names.size() || again.paths.size() != first.paths.size())
        std::abort();
    for (qsizetype i = 0; i < first.names.size(); ++i) {
        const QString value = asReadBack(first.names.at(i) + QLatin1Char('|') + first.paths.at(i));
        const qsizetype bar = value.indexOf(QLatin1Char('|'));
        const QString name = bar < 0 ? QString() : value.left(bar).toLower();
        const QString path = bar < 0 ? value : value.mid(bar + 1);
        if (again.names.at(i) != name || again.paths.at(i) != path)
            std::abort();
    }
    return 0;
}
