#pragma once

#include "karaoke/SyncFile.h"

#include <QString>
#include <QStringList>

#include <array>

namespace sonolux::karaoke {

// Which of the maker's controls can be used.
struct MakerControls
{
    bool Prepare = true; // 1. cut the lyrics into syllables
    bool Play = false;   // 2. start the song
    bool Click = false;  // 3. mark the syllable being sung
    bool Stop = false;   // 4. stop
    bool Import = true;
    bool Save = false; // enabled: marks not saved yet
    bool Test = false;

    bool operator==(const MakerControls&) const = default;
};

// The karaoke maker's work without its window: the syllable table being
// timed, the syllable strip (the one just marked, the one to mark and the
// three after it) and which controls are usable at each step.
class KaraokeMaker
{
public:
    // The window opens; `hasSyncFile` tells whether the track has one to test.
    explicit KaraokeMaker(bool hasSyncFile = false);

    // The track's synchronisation file: its syllables and times become the
    // table (ready to save again, export or test) and the editable text is
    // returned, empty when the file cannot be read.
    QString Load(const QString& syncPath);
    // 1. Cuts the lyrics into syllables. A syllable that is where it was, with
    // the same text, keeps its time, so a song is corrected without marking
    // it all again; the others start at 0. Refused (false, nothing changes)
    // when the table would not fit in a synchronisation file.
    bool Prepare(const QString& lyrics);
    // The bytes the table of `lyrics` would take in a synchronisation file.
    static qsizetype TableBytes(const QString& lyrics);
    // 2. The song starts.
    void StartPlaying();
    // 3. Marks the syllable to be sung with the position; true when it was
    // the last one (the song is then closed by the window).
    bool Click(qint64 positionMs);
    // 4. Stops marking; unmarked syllables keep their times.
    void Stop();
    // A lyrics file was imported: back to the start.
    void Imported();
    // The synchronisation file was written.
    void Saved();
    // The table came back from a recovery file: it waits to be saved where
    // it belongs, and cannot be tested before.
    void Recovered();

    const MakerControls& Controls() const { return controls_; }
    bool Unsaved() const { return controls_.Save; }
    // The strip: the syllable just marked, then the next four ("-" when none).
    QString Previous() const { return previous_; }
    std::array<QString, 4> Upcoming() const;
    int Selected() const { return selected_; } // 0-based index of the syllable to mark
    const QStringList& Syllables() const { return syllables_; }
    SyncFile& Table() { return table_; }
    const SyncFile& Table() const { return table_; }

private:
    void resetStrip();

    SyncFile table_;
    QStringList syllables_;
    MakerControls controls_;
    QString previous_;
    int selected_ = 0;
    bool stripEnded_ = false;
};

} // namespace sonolux::karaoke
