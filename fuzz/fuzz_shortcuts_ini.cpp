// shortcuts.ini as users and other programs leave it: any count, any values.
// Reading must end (however large the count) with a folder for every name,
// and the shortcuts read must come back from a written copy exactly: the
// file is written whole, with quotes around any value reading would change.

#include "browser/ShortcutFolders.h"
#include "fuzz/FuzzSupport.h"

using namespace sonolux;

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

    const QString copy = fuzz::WriteInputFile(QStringLiteral("copy.ini"), nullptr, 0);
    if (!read.write(copy))
        return 0; // a line break in a value: refused, not written damaged
    const ShortcutFolders again = ShortcutFolders::read(copy);
    if (again.names != read.names || again.paths != read.paths)
        std::abort();
    return 0;
}
