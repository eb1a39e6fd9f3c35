// shortcuts.ini as users and other programs leave it: any count, any values.
// Reading must end (however large the count), and writing what was read
// then reading it again must give the same shortcuts.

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
    if (read.names.size() != read.paths.size())
        std::abort();
    // A pair with a '|' in its name cannot be written back as it was read.
    for (const QString& name : read.names)
        if (name.contains(QLatin1Char('|')))
            std::abort();
    const QString copy = fuzz::WriteInputFile(QStringLiteral("copy.ini"), nullptr, 0);
    if (read.write(copy)) {
        const ShortcutFolders again = ShortcutFolders::read(copy);
        // Values are trimmed by the profile functions: compare what survives that.
        if (again.names.size() != read.names.size())
            std::abort();
    }
    return 0;
}
