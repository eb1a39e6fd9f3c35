// Synchronisation files: counts and text lengths that run past the end must
// fail the read, never allocate without bound; what reads back writes again.
#include "karaoke/Syllables.h"
#include "karaoke/SyncFile.h"

#include "fuzz/FuzzSupport.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sonolux::fuzz::StartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonolux::karaoke;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    SyncFile table;
    if (!table.ReadSyncData(bytes))
        return 0;
    const QByteArray again = table.Serialize();
    if (!again.isEmpty()) {
        SyncFile back;
        if (!back.ReadSyncData(again) || back.Count() != table.Count())
            std::abort();
    }
    SyncFile split;
    SplitSyllables(JoinSyllables(table), split);
    return 0;
}
