#pragma once

#include "slxedit/PlaylistEncoding.h"
#include "slxedit/SlxTextTable.h"

#include <QString>

namespace sonolux::slxedit {

// What SLXedit works on, without any window: the playlist text being edited,
// the search text, the language, and how the opened file was encoded. The
// window copies its controls in and out of it; tests drive it directly.
class SlxEditSession
{
public:
    // Reads the file as the playlist text and proposes its folder as the
    // search text. On failure nothing changes and errorString() says why.
    bool load(const QString& path);

    // Writes the playlist text as it stands (callers normalise first) in the
    // opened file's encoding, replacing the file atomically: a failed write
    // leaves any existing file as it was. On failure errorString() says why.
    bool saveTo(const QString& path);

    // Deletes the search text from the start of the lines (see
    // deleteSearchText); the lines are rebuilt in the work buffer, which then
    // becomes the playlist text.
    void deleteSearchText();

    // Gives the playlist text the line form of the file: CR LF after every line.
    void normalise();

    const QString& playlistText() const { return playlistText_; }
    void setPlaylistText(const QString& text) { playlistText_ = text; }

    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text) { searchText_ = text; }

    // The last rebuilt text; only the commands above write it.
    const QString& workBuffer() const { return workBuffer_; }

    PlaylistEncoding encoding() const { return encoding_; }

    // The file last loaded or saved (absolute), empty before.
    const QString& filePath() const { return filePath_; }

    // kEnglishOffset at start, whatever language the main program uses.
    int languageOffset() const { return languageOffset_; }
    void setLanguageOffset(int offset) { languageOffset_ = offset; }
    QString text(int number) const { return slxText(number, languageOffset_); }

    const QString& errorString() const { return errorString_; }

private:
    QString playlistText_;
    QString searchText_;
    QString workBuffer_;
    QString filePath_;
    QString errorString_;
    PlaylistEncoding encoding_ = PlaylistEncoding::Utf8;
    bool byteOrderMark_ = false;
    int languageOffset_ = kEnglishOffset;
};

} // namespace sonolux::slxedit
