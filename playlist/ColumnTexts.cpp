/*
 * Turns a byte count, a modification time and a file name's extension into the texts of the size,
 * date and type columns.
 */
#include "playlist/ColumnTexts.h"

#include "core/TextTable.h"
#include "platform/PathHelpers.h"
#include "playlist/PlaylistItem.h"

#include <QMimeDatabase>

#include <ctime>

namespace sonolux {

QString SizeText(qint64 bytes)
{
    static const QString kUnit = QStringLiteral(" k");
    if (bytes < 0)
        return kUnit;
    // Division truncates: 1,500 bytes gives "     1 k"; counts of seven or more digits are not
    // cut, only shorter ones padded up to six.
    return QString::number(bytes / 1024).rightJustified(6, QLatin1Char(' ')) + kUnit;
}

QString DateText(qint64 secondsSinceEpoch)
{
    int year = 1899;
    int month = 12;
    int day = 30;
    if (secondsSinceEpoch != PlaylistItem::kNoDate) {
        const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
        std::tm local = {};
        // When localtime_r fails the zero date stays, as for an unknown time.
        if (::localtime_r(&t, &local) != nullptr) {
            year = local.tm_year + 1900;
            month = local.tm_mon + 1;
            day = local.tm_mday;
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return QString::fromLatin1(text);
}

QString TypeTextFor(const QString& extension, const QString& fallbackWord)
{
    if (!extension.isEmpty()) {
        static const QMimeDatabase database;
        // The made-up name "x." plus the extension makes the lookup go by extension alone.
        const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + extension,
                                                        QMimeDatabase::MatchExtension);
        // The default type stands for an unknown extension, so it falls through to the fallback
        // word like an empty comment does.
        if (type.isValid() && !type.isDefault() && !type.comment().isEmpty())
            return type.comment();
    }
    return fallbackWord + extension.toUpper();
}

QString TypeText(const QString& path)
{
    return TypeTextFor(ExtensionOf(FileNameOf(path)), LoadText(Text::FileWord));
}

} // namespace sonolux
