#include "tags/TagApply.h"

#include "tags/Lyrics3Block.h"
#include "tags/TagBlock.h"

namespace sonolux {

TagWritePlan PlanTagWrite(const QString& path, bool lyricsBoxHasText)
{
    TagWritePlan plan;
    const std::optional<QByteArray> lyrics = FindLyricsBlock(path);
    if (lyrics) {
        plan.withLyrics = true;
        plan.bytesFromEnd = lyrics->size() + kLyricsOverhead;
        return plan;
    }
    plan.withLyrics = lyricsBoxHasText;
    plan.bytesFromEnd = ReadTagBlock(path).isEmpty() ? 0 : kTagBlockSize;
    return plan;
}

bool ApplyTagEdit(const QString& path, const QByteArray& tagBlock, const QString& lyrics)
{
    const TagWritePlan plan = PlanTagWrite(path, !lyrics.isEmpty());
    if (plan.withLyrics)
        return WriteLyricsAndTag(path, lyrics, plan.bytesFromEnd, tagBlock);
    return WriteTagBlock(path, plan.bytesFromEnd, tagBlock);
}

} // namespace sonolux
