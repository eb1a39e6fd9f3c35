#pragma once

#include <QString>

namespace sonolux {

// Why a write of the blocks at the end of a media file did not happen.
enum class TagWriteError
{
    None,
    CannotOpen,  // missing, or the system refused to open it (systemError says why)
    ReadOnly,    // nobody may write it, or the system refused writing
    NotAFile,    // a folder, a device...
    TooShort,    // 128 bytes or less: no room for audio and a tag
    Changed,     // its end is no longer what the write was planned on
    Replaced,    // another file took its name while it was written
    WriteFailed, // full disk, size limit, input/output error; the file was put back
    NoRecovery,  // the copy that undoes an interrupted write could not be kept
    BadRequest,  // a block of the wrong size, a distance the file cannot have
};

struct TagWriteResult
{
    TagWriteError error = TagWriteError::None;
    int systemError = 0; // errno, when the system said why

    bool ok() const { return error == TagWriteError::None; }
    explicit operator bool() const { return ok(); }
};

// One sentence for the user: what went wrong with the file at `path`.
QString DescribeTagWriteFailure(const TagWriteResult& result, const QString& path, bool english);

} // namespace sonolux
