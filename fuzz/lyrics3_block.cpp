// The Lyrics3 reader and the editor's Apply on arbitrary file contents: the
// block must be found where Apply put it, and no file may ever shrink.
#include "tags/Lyrics3Block.h"
#include "tags/TagApply.h"
#include "tags/TagBlock.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QString path = dir.filePath(QStringLiteral("fuzz.mp3"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    sonolux::ReadLyricsBlock(path);
    const QString lyrics = QStringLiteral("Fuzzed\nlyrics");
    const QByteArray tag = sonolux::BuildTagBlock(QStringLiteral("T"), {}, {}, {}, {}, {});
    const bool written = sonolux::ApplyTagEdit(path, tag, lyrics);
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
