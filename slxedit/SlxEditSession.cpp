#include "slxedit/SlxEditSession.h"

#include "slxedit/LineRebuilder.h"
#include "slxedit/SearchText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sonolux::slxedit {

bool SlxEditSession::load(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QFile file(absolute);
    if (!file.open(QIODevice::ReadOnly)) {
        errorString_ = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        errorString_ = file.errorString();
        return false;
    }
    DecodedPlaylist decoded = decodePlaylistBytes(bytes);
    playlistText_ = std::move(decoded.text);
    encoding_ = decoded.encoding;
    byteOrderMark_ = decoded.byteOrderMark;
    searchText_ = defaultSearchText(absolute);
    filePath_ = absolute;
    errorString_.clear();
    return true;
}

bool SlxEditSession::saveTo(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QSaveFile file(absolute);
    // Unbuffered, a write the disk cuts short comes back short here, and
    // writing the rest then fails with the system's reason (a full disk, a
    // size limit), which a buffered flush would have reported as an unknown
    // error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        errorString_ = file.errorString();
        return false;
    }
    const QByteArray bytes = encodePlaylistText(playlistText_, encoding_, byteOrderMark_);
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    // Without commit() the temporary file is discarded and the target untouched.
    // QSaveFile::commit() would put a truncated playlist in place: check first.
    if (written != bytes.size() || !file.flush()) {
        errorString_ = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        errorString_ = file.errorString();
        return false;
    }
    filePath_ = absolute;
    errorString_.clear();
    return true;
}

void SlxEditSession::deleteSearchText()
{
    workBuffer_ = slxedit::deleteSearchText(playlistText_, searchText_);
    playlistText_ = workBuffer_;
}

void SlxEditSession::normalise()
{
    workBuffer_ = normaliseLines(playlistText_);
    playlistText_ = workBuffer_;
}

} // namespace sonolux::slxedit
