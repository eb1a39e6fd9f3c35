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
    searchText_ = defaultSearchText(absolute);
    filePath_ = absolute;
    errorString_.clear();
    return true;
}

bool SlxEditSession::saveTo(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QSaveFile file(absolute);
    if (!file.open(QIODevice::WriteOnly)) {
        errorString_ = file.errorString();
        return false;
    }
    const QByteArray bytes = encodePlaylistText(playlistText_, encoding_);
    // Without commit() the temporary file is discarded and the target untouched.
    // A full disk shows only at the final flush, which QSaveFile::commit()
    // would ignore and put a truncated playlist in place: check it first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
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
