#pragma once

#include "tags/rtf/RichTextDocument.h"

#include <QString>

#include <functional>

namespace sonolux {

// The name a track's lyrics files start with: a file's name without its
// extension, dot kept ("Song.mp3" gives "Song."); for a CD track ("cda"), the
// display name shown for it followed by a dot. A name without a dot gets one,
// so that the lyrics file is still "<name>.rtf".
QString LyricsBaseName(const QString& mediaPath, const QString& displayName);

// Where lyrics are saved: the lyrics folder, the display name without its
// extension (dot kept) and "rtf"; for a CD track the whole display name and
// ".rtf".
QString LyricsSavePath(const QString& lyricsFolder, const QString& displayName, bool cdTrack);

// A lyrics file's content: RTF with its formatting when it is RTF, any other
// file as plain text (UTF-8 or Windows-1252, detected). Files too large to be
// lyrics (over 8 MB) and unreadable files give nothing and set ok to false.
RichTextDocument LoadLyricsFile(const QString& path, bool* ok = nullptr);

// What the lookup needs from the rest of the program.
struct LyricsLookupContext
{
    QString mediaPath;
    QString deviceKind; // "modplugin", "mp3dll", "cdaudio" or an MCI device
    QString baseName;   // LyricsBaseName of the track
    QString lyricsFolder;
    // Font name and size of the lyrics box's selection, given to lyrics that
    // come without formatting of their own.
    CharacterFormat boxFormat;
    QString notFoundText;                   // shown when nothing was found
    std::function<QString()> moduleInfo;    // the MOD plug-in's module text
    std::function<QString()> karaokeLyrics; // lyrics taken out of a MIDI/KAR file
};

// Where the lyrics came from, for tests and the status line.
enum class LyricsSource
{
    LyricsFolderRtf,
    MediaFolderRtf,
    Lyrics3,
    MediaFolderText, // txt, txk, diz, nfo
    MediaFolderDoc,
    ModuleInfo,
    Karaoke,
    NotFound
};

// A track's lyrics in the fixed order: the lyrics folder's RTF file, the one
// beside the media file, the Lyrics3 block (MP2/MP3), then beside the media
// file a txt, txk, doc, diz or nfo file; when nothing is found, a module's
// text, a MIDI/KAR file's own lyrics, or the not-found text. Lyrics without
// formatting of their own (all but RTF and doc files) are centred in the
// box's font and size.
RichTextDocument LookupLyrics(const LyricsLookupContext& context, LyricsSource* source = nullptr);

// The size of the largest file the lookup may read (0 when there is none),
// so that a caller can read large ones away from the window.
qint64 LargestLyricsFile(const LyricsLookupContext& context);

} // namespace sonolux
