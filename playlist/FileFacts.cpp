#include "playlist/FileFacts.h"

#include <QFile>

#include <sys/stat.h>

namespace sonolux {

FileFacts StatFile(const QString& path)
{
    FileFacts facts;
    // The kernel would stop at an embedded NUL and answer for a shorter path.
    if (path.isEmpty() || path.contains(QChar(0)))
        return facts;
    const QByteArray bytes = QFile::encodeName(path);
    struct stat st = {};
    if (::stat(bytes.constData(), &st) != 0)
        return facts;
    return FactsOfStat(st);
}

FileFacts FactsOfStat(const struct stat& st)
{
    FileFacts facts;
    facts.found = true;
    facts.isFolder = S_ISDIR(st.st_mode);
    facts.size = static_cast<qint64>(st.st_size);
    facts.modified = static_cast<qint64>(st.st_mtim.tv_sec);
    return facts;
}

} // namespace sonolux
