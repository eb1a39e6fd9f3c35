#pragma once

#include <QString>

#include <optional>

namespace sonolux {

// The ID3v1 fields of an MP2/MP3 file as the tag reader gives them.
struct TagFields
{
    QString title;
    QString artist;
    QString album;
    QString year;
    QString comment;
    QString genre;
    QString rawText; // the tag text; empty when the file has none
};

// Reads the tag of a file for the playback engine's properties. Provided by
// the tags subsystem.
class TagReader
{
public:
    virtual ~TagReader() = default;
    // nullopt when the file cannot be read; a file without a tag gives
    // fields with an empty rawText.
    virtual std::optional<TagFields> readTag(const QString& path) = 0;
};

} // namespace sonolux
