#include "karaoke/KaraokeSongLoader.h"

#include "karaoke/LrcFile.h"
#include "media/midi/MidiFile.h"
#include "media/midi/TempoMap.h"
#include "platform/PathHelpers.h"
#include "platform/TextCodec.h"
#include "tags/TagBlock.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace sonolux::karaoke {

using midi::MidiEvent;
using midi::MidiFile;

KaraokeSong SongFromSyncFile(const SyncFile& table)
{
    KaraokeSongBuilder builder;
    for (int k = 1; k <= table.Count(); ++k) {
        const SyncEntry& e = table.Entries().at(k);
        if (e.Text == QLatin1String("/")) {
            builder.BreakLine(true);
            continue;
        }
        const bool lineEnd = e.Text.endsWith(QLatin1Char('/'));
        builder.AddSyllable(e.Time, lineEnd ? e.Text.chopped(1) : e.Text, lineEnd);
    }
    return builder.Take(QStringLiteral("KDT"));
}

namespace {

bool isLyricsTrack(const QString& name)
{
    const QString n = name.trimmed().toLower();
    return n == QLatin1String("words") || n == QLatin1String("paroles");
}

// Soft Karaoke marks a new paragraph with "\" and a new line with "/".
bool carriesLineMark(const QString& text)
{
    return text.startsWith(QLatin1Char('\\')) || text.startsWith(QLatin1Char('/'));
}

// Karaoke files from Windows carry their words in Windows-1252, those of
// newer tools (abc2midi among them) in UTF-8. One reading holds for the
// whole file: UTF-8 when every text is valid UTF-8 and some use it.
bool textsAreUtf8(const MidiFile& file)
{
    QByteArray all;
    for (const midi::MidiTrack& track : file.tracks())
        for (const MidiEvent& e : track.events)
            if (e.isMeta() && (e.metaType == midi::MetaText || e.metaType == midi::MetaLyric)) {
                if (!IsValidUtf8(e.data))
                    return false;
                all += e.data;
            }
    return std::any_of(all.cbegin(), all.cend(), [](char c) { return (c & 0x80) != 0; });
}

QString textOf(const MidiEvent& e, bool utf8)
{
    if (!utf8)
        return MidiFile::metaText(e);
    QByteArray bytes = e.data;
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

struct TimedText
{
    qint64 tick;
    int track;
    int order;
    QString text;
};

} // namespace

std::optional<KaraokeSong> SongFromMidi(const QByteArray& bytes)
{
    const std::optional<MidiFile> file = MidiFile::parse(bytes);
    if (!file)
        return std::nullopt;
    const midi::TempoMap tempo(*file);
    const bool utf8 = textsAreUtf8(*file);

    // Where the syllables are, by falling certainty: the text events of a
    // track named as Soft Karaoke names its words, else those of any track
    // whose texts carry its line marks (many karaoke editors leave that track
    // unnamed), else the lyric events.
    const auto& tracks = file->tracks();
    QVector<bool> named(tracks.size());
    QVector<bool> marked(tracks.size());
    bool anyNamed = false;
    for (int t = 0; t < tracks.size(); ++t) {
        named[t] = isLyricsTrack(tracks[t].name);
        anyNamed = anyNamed || named[t];
        for (const MidiEvent& e : tracks[t].events)
            if (e.isMeta() && e.metaType == midi::MetaText && carriesLineMark(textOf(e, utf8))) {
                marked[t] = true;
                break;
            }
    }
    const QVector<bool>& wordTracks = anyNamed ? named : marked;

    QVector<TimedText> words;
    QVector<TimedText> lyrics;
    QVector<TimedText> information;
    int order = 0;
    for (int t = 0; t < tracks.size(); ++t) {
        const midi::MidiTrack& track = tracks[t];
        const bool lyricsTrack = wordTracks[t];
        // In a track found by its marks, the texts before the first mark
        // describe the track ("notes/lyric track"); they are not sung.
        bool sung = anyNamed;
        for (const MidiEvent& e : track.events) {
            if (!e.isMeta())
                continue;
            if (e.metaType == midi::MetaText) {
                const QString text = textOf(e, utf8);
                sung = sung || carriesLineMark(text);
                if (lyricsTrack && (sung || text.startsWith(QLatin1Char('@'))))
                    words.push_back({qint64(e.tick), t, order++, text});
                else if (text.startsWith(QLatin1Char('@')))
                    information.push_back({qint64(e.tick), t, order++, text});
            } else if (e.metaType == midi::MetaLyric) {
                lyrics.push_back({qint64(e.tick), t, order++, textOf(e, utf8)});
            }
        }
    }
    QVector<TimedText>& chosen = words.isEmpty() ? lyrics : words;
    const QString kind = QStringLiteral("MIDI");
    // Lyrics spread over several tracks are sung in time order.
    std::stable_sort(chosen.begin(), chosen.end(), [](const TimedText& a, const TimedText& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    KaraokeSongBuilder builder;
    for (const TimedText& i : information)
        builder.AddText(0, i.text);
    for (const TimedText& w : chosen)
        builder.AddText(std::llround(tempo.tickToMs(double(w.tick))), w.text);
    KaraokeSong song = builder.Take(kind);
    if (song.IsEmpty())
        return std::nullopt;
    if (song.Title.isEmpty())
        song.Title = file->sequenceName().trimmed();
    return song;
}

std::optional<KaraokeSong> LoadKaraokeSong(const QString& path)
{
    const QString extension = ExtensionOf(path).toLower();
    if (extension == QLatin1String("kok")) {
        if (!IsSyncFile(path))
            return std::nullopt;
        SyncFile table;
        if (!table.ReadSyncFile(path))
            return std::nullopt;
        KaraokeSong song = SongFromSyncFile(table);
        if (song.IsEmpty())
            return std::nullopt;
        const TagRecord tag = ParseTagRecord(ReadTagBlock(path));
        song.Title = tag.Title.trimmed();
        song.Artist = tag.Artist.trimmed();
        return song;
    }
    QFile f(path);
    // Karaoke files are small; a limit keeps a mistaken huge file from being
    // read whole.
    constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxBytes)
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (extension == QLatin1String("lrc"))
        return ReadLrc(DecodeUtf8OrWindows1252(bytes));
    return SongFromMidi(bytes);
}

} // namespace sonolux::karaoke
