// The Lyrics3 reader and the editor's Apply on arbitrary file contents: the
// block must be found where Apply put it, and no file may ever shrink.
#include "tags/Lyrics3Block.h"
#include "tags/TagApply.h"
#include "tags/TagBlock.h"

#include "fuzz/FuzzSupport.h"

#include <QByteArray>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sonolux::fuzz::StartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = sonolux::fuzz::WriteInputFile(QStringLiteral("fuzz.mp3"), data, size);
    const QByteArray bytes = sonolux::fuzz::BytesOf(data, size);
    sonolux::ReadLyricsBlock(path);
    const QString lyrics = QStringLiteral("Fuzzed\nlyrics");
    const QByteArray tag = sonolux::BuildTagBlock(QStringLiteral("T"), {}, {}, {}, {}, {});
    const bool written = sonolux::ApplyTagEdit(path, tag, lyrics).ok();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < bytes.size())
        __builtin_trap();
    if (written) {
        const std::optional<QByteArray> found = sonolux::FindLyricsBlock(path);
        if (!found || !found->startsWith("Fuzzed\r\nlyrics"))
            __builtin_trap();
    }
    return 0;
}
