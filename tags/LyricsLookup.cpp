/*
 * Finds and loads a track's lyrics from several places tried in a fixed order, and builds the
 * names of the files they are read from and saved to. LookupLyrics stops at the first source that
 * yields a readable file. LoadLyricsFile keeps RTF formatting and decodes other files as plain
 * text. Sources without formatting then get the box's font and size. LargestLyricsFile checks the
 * sizes of the same candidate paths, so a caller can see beforehand whether reading may be slow.
 */
#include "tags/LyricsLookup.h"

#include "platform/PathHelpers.h"
#include "tags/Lyrics3Block.h"
#include "tags/LyricsFormatting.h"
#include "tags/rtf/PlainTextDecoding.h"
#include "tags/rtf/RtfReader.h"

#include <QFile>
#include <QFileInfo>

namespace sonolux {
namespace {

constexpr qint64 kLargestLyricsFile = 8 * 1024 * 1024;

void formatUnformatted(RichTextDocument& doc, const CharacterFormat& box)
{
    FormatAsPlainLyrics(doc, box.font, box.points);
}

RichTextDocument plain(const QString& text)
{
    return RichTextDocument::fromPlainText(text);
}

} // namespace

QString LyricsBaseName(const QString& mediaPath, const QString& displayName)
{
    // A "cda" path, in any letter case, takes the display name: "Track 3" gives "Track 3.".
    if (ExtensionOf(mediaPath).compare(QLatin1String("cda"), Qt::CaseInsensitive) == 0)
        return displayName + QLatin1Char('.');
    const QString name = FileNameOf(mediaPath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The last dot decides: "a.b.mp3" gives "a.b.", and "README" gives "README.".
    return dot < 0 ? name + QLatin1Char('.') : name.left(dot + 1);
}

QString LyricsSavePath(const QString& lyricsFolder, const QString& displayName, bool cdTrack)
{
    QString name;
    if (cdTrack) {
        name = displayName + QLatin1Char('.');
    } else {
        const qsizetype dot = displayName.lastIndexOf(QLatin1Char('.'));
        name = dot < 0 ? displayName + QLatin1Char('.') : displayName.left(dot + 1);
    }
    // A display name never names a folder.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // Display name "Song.mp3" gives "Song.rtf" in the lyrics folder; a CD track "Track 3" gives
    // "Track 3.rtf".
    return AddBackslash(lyricsFolder) + name + QLatin1String("rtf");
}

RichTextDocument LoadLyricsFile(const QString& path, bool* ok)
{
    if (ok)
        *ok = false;
    QFile file(path);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestLyricsFile)
        return {};
    const QByteArray bytes = file.readAll();
    // ok becomes true once the file is read, even when its content gives an empty document.
    if (ok)
        *ok = true;
    if (LooksLikeRtf(bytes))
        return ReadRtf(bytes);
    return plain(DecodePlainText(bytes));
}

RichTextDocument LookupLyrics(const LyricsLookupContext& c, LyricsSource* source)
{
    LyricsSource from = LyricsSource::NotFound;
    RichTextDocument work;
    bool format = true;
    const QString ext = ExtensionOf(c.mediaPath).toLower();
    const QString mediaFolder = FolderOf(c.mediaPath);

    QString lyrics3;
    // Only MP2/MP3 files are searched for a Lyrics3 block; lyrics that are only whitespace count
    // as none.
    if (ext == QLatin1String("mp3") || ext == QLatin1String("mp2"))
        lyrics3 = ReadLyricsBlock(c.mediaPath).trimmed();

    bool found = false;
    for (const auto& [folder, kind] :
         {std::pair{AddBackslash(c.lyricsFolder), LyricsSource::LyricsFolderRtf},
          std::pair{mediaFolder, LyricsSource::MediaFolderRtf}}) {
        const QString path = folder + c.baseName + QLatin1String("rtf");
        bool ok = false;
        // A file that exists but fails to load (unreadable or over 8 MB) does not end the search;
        // the next place is tried.
        if (!folder.isEmpty() && FileExists(path)) {
            work = LoadLyricsFile(path, &ok);
            if (ok) {
                from = kind;
                // RTF keeps its own formatting, so the box format is not applied.
                format = false;
                found = true;
                break;
            }
        }
    }
    if (!found && !lyrics3.isEmpty()) {
        work = plain(lyrics3);
        from = LyricsSource::Lyrics3;
        found = true;
    }
    if (!found && !mediaFolder.isEmpty()) {
        for (const char* e : {"txt", "txk", "doc", "diz", "nfo"}) {
            const QString path = mediaFolder + c.baseName + QLatin1String(e);
            bool ok = false;
            if (!FileExists(path))
                continue;
            work = LoadLyricsFile(path, &ok);
            if (!ok)
                continue;
            // A doc file also keeps its loaded formatting; the other text kinds are formatted like
            // plain lyrics.
            const bool doc = qstrcmp(e, "doc") == 0;
            from = doc ? LyricsSource::MediaFolderDoc : LyricsSource::MediaFolderText;
            format = !doc;
            found = true;
            break;
        }
    }
    if (!found) {
        // These fallbacks run only when no file or block was found. A missing karaoke callback
        // leaves work empty.
        if (ext == QLatin1String("mid") || ext == QLatin1String("kar")) {
            if (c.karaokeLyrics)
                work = plain(c.karaokeLyrics());
            from = LyricsSource::Karaoke;
        } else if (c.deviceKind == QLatin1String("modplugin") && c.moduleInfo) {
            work = plain(c.moduleInfo());
            from = LyricsSource::ModuleInfo;
        } else {
            work = plain(c.notFoundText);
            from = LyricsSource::NotFound;
        }
    }
    if (format)
        formatUnformatted(work, c.boxFormat);
    // An empty result from any source falls back to the not-found text. An empty file keeps its
    // source, but empty module or karaoke text reports NotFound.
    if (work.isEmpty()) {
        work = plain(c.notFoundText);
        formatUnformatted(work, c.boxFormat);
        if (from == LyricsSource::Karaoke || from == LyricsSource::ModuleInfo)
            from = LyricsSource::NotFound;
    }
    if (source)
        *source = from;
    return work;
}

qint64 LargestLyricsFile(const LyricsLookupContext& c)
{
    const QString mediaFolder = FolderOf(c.mediaPath);
    QStringList candidates;
    // The lyrics-folder RTF is a candidate only when a folder is set. The Lyrics3 block is not a
    // file and is not counted.
    if (!c.lyricsFolder.isEmpty())
        candidates << AddBackslash(c.lyricsFolder) + c.baseName + QLatin1String("rtf");
    if (!mediaFolder.isEmpty()) {
        for (const char* e : {"rtf", "txt", "txk", "doc", "diz", "nfo"})
            candidates << mediaFolder + c.baseName + QLatin1String(e);
    }
    qint64 largest = 0;
    for (const QString& path : candidates)
        largest = std::max(largest, QFileInfo(path).size());
    return largest;
}

} // namespace sonolux
