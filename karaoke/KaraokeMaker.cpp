/*
 * Runs the karaoke maker's steps without a window. Prepare cuts the lyrics into a syllable table
 * and StartPlaying arms marking. Each Click stamps the position on the selected syllable and moves
 * the strip on, and Stop or the last Click ends marking and enables saving. The SyncFile numbers
 * its entries from 1, while the syllable list and selected_ count from 0, so list item k is entry
 * k + 1. Each step acts only while its control is enabled, then sets the controls for the next
 * step.
 */
#include "karaoke/KaraokeMaker.h"

#include "karaoke/Syllables.h"

#include <algorithm>
#include <limits>

namespace sonolux::karaoke {

namespace {
// Fills strip slots past the last syllable, and all slots when no marking is under way.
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

QString KaraokeMaker::Load(const QString& syncPath)
{
    SyncFile loaded;
    const QString text = JoinSyllables(syncPath, loaded);
    table_ = loaded;
    syllables_.clear();
    for (int k = 1; k <= table_.Count(); ++k)
        syllables_ << table_.Entries().at(k).Text;
    previous_.clear();
    resetStrip();
    controls_ = MakerControls{};
    controls_.Test = true;
    return text;
}

qsizetype KaraokeMaker::TableBytes(const QString& lyrics)
{
    SyncFile table;
    SplitSyllables(lyrics, table);
    return table.ArrayBytes();
}

bool KaraokeMaker::Prepare(const QString& lyrics)
{
    SyncFile fresh;
    QStringList syllables = SplitSyllables(lyrics, fresh);
    // The whole array is one record of at most 32767 bytes and the format
    // has no way to continue it: a longer song must be refused now, not
    // after the user has marked it.
    if (fresh.ArrayBytes() > SyncFile::kMaxArrayBytes)
        return false;
    // Times carry over by position only: a syllable inserted near the start shifts the rest, and
    // any whose text no longer matches its slot loses its time.
    for (int k = 1; k <= fresh.Count() && k <= table_.Count(); ++k)
        if (fresh.Entries().at(k).Text == table_.Entries().at(k).Text)
            fresh.SetTime(k, table_.Entries().at(k).Time);
    table_ = std::move(fresh);
    syllables_ = std::move(syllables);
    selected_ = 0;
    stripEnded_ = syllables_.isEmpty();
    previous_.clear();
    controls_.Prepare = false;
    controls_.Play = !syllables_.isEmpty();
    controls_.Click = false;
    controls_.Stop = false;
    controls_.Import = true;
    return true;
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
    // Clamped into the 32-bit range the table stores; a negative position becomes 0.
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

void KaraokeMaker::Recovered()
{
    controls_.Save = true;
    controls_.Test = false;
}

} // namespace sonolux::karaoke
