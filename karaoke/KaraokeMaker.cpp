#include "karaoke/KaraokeMaker.h"

#include "karaoke/Syllables.h"

#include <algorithm>
#include <limits>

namespace sonolux::karaoke {

namespace {
const QString kNone = QStringLiteral("-");
}

KaraokeMaker::KaraokeMaker(bool hasSyncFile)
{
    controls_.Test = hasSyncFile;
    stripEnded_ = true;
}

std::array<QString, 4> KaraokeMaker::Upcoming() const
{
    std::array<QString, 4> out;
    for (int k = 0; k < 4; ++k)
        out[size_t(k)] =
            !stripEnded_ && selected_ + k < syllables_.size() ? syllables_[selected_ + k] : kNone;
    return out;
}

void KaraokeMaker::resetStrip()
{
    selected_ = 0;
    stripEnded_ = true;
}

void KaraokeMaker::Prepare(const QString& lyrics)
{
    syllables_ = SplitSyllables(lyrics, table_);
    selected_ = 0;
    stripEnded_ = syllables_.isEmpty();
    previous_.clear();
    controls_.Prepare = false;
    controls_.Play = !syllables_.isEmpty();
    controls_.Click = false;
    controls_.Stop = false;
    controls_.Import = true;
}

void KaraokeMaker::StartPlaying()
{
    if (!controls_.Play)
        return;
    controls_.Import = false;
    controls_.Click = true;
    controls_.Stop = true;
    controls_.Play = false;
}

bool KaraokeMaker::Click(qint64 positionMs)
{
    if (!controls_.Click || selected_ >= syllables_.size())
        return false;
    table_.SetTime(selected_ + 1,
                   qint32(std::clamp<qint64>(positionMs, 0, std::numeric_limits<qint32>::max())));
    previous_ = syllables_[selected_];
    if (selected_ + 1 < syllables_.size()) {
        ++selected_;
        return false;
    }
    // The last syllable: marking is over, the work waits to be saved.
    resetStrip();
    controls_.Prepare = true;
    controls_.Play = false;
    controls_.Click = false;
    controls_.Stop = false;
    controls_.Save = true;
    return true;
}

void KaraokeMaker::Stop()
{
    if (!controls_.Stop)
        return;
    resetStrip();
    controls_.Prepare = true;
    controls_.Play = false;
    controls_.Click = false;
    controls_.Stop = false;
    controls_.Import = true;
    controls_.Save = true;
}

void KaraokeMaker::Imported()
{
    syllables_.clear();
    table_.SetSyllables({});
    previous_.clear();
    resetStrip();
    controls_.Prepare = true;
    controls_.Play = false;
    controls_.Click = false;
    controls_.Stop = false;
}

void KaraokeMaker::Saved()
{
    controls_.Save = false;
    controls_.Test = true;
}

} // namespace sonolux::karaoke
