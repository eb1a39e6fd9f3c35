#pragma once

#include <QString>

namespace sonolux {

// The fields of an ID3v1 tag, as parsed from its tag text.
struct TagRecord
{
    QString Title;
    QString Artist;
    QString Album;
    qint32 Year = 0;
    QString Comment;
    QString GenreName = QStringLiteral("Blues");
    qint16 GenreNumber = 0;

    bool operator==(const TagRecord&) const = default;
};

} // namespace sonolux
