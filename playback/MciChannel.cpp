/*
 * Builds MCI command strings around one fixed device alias and hands them to mciSendString.
 * openFile or openCd opens the device, send and the query helpers address it, and closeAll closes
 * every open device. queryFlag and queryNumber both read through query, which turns any failure
 * into an empty answer.
 */
#include "playback/MciChannel.h"

#include "media/mci/MciApi.h"
#include "media/mci/MciCommand.h"
#include "playback/DeviceNumber.h"

namespace sonolux::MciChannel {
namespace {

const QString kAlias = QStringLiteral("GoMci");

} // namespace

long openFile(const QString& path)
{
    // Paths go in as one quoted word, so that blanks and quotes inside them
    // survive the parser.
    const auto openText = [](const QString& p) {
        return QStringLiteral("open %1 alias %2").arg(MciQuoted(p), kAlias);
    };
    long result = mciSendString(openText(path));
    // A failed open is retried only for a path holding '~'; each '~' becomes '#', and the retry's
    // code is what returns.
    if (result != 0 && path.contains(QLatin1Char('~'))) {
        QString retried = path;
        retried.replace(QLatin1Char('~'), QLatin1Char('#'));
        result = mciSendString(openText(retried));
    }
    return result;
}

long openCd()
{
    return mciSendString(QStringLiteral("open cdaudio shareable alias ") + kAlias);
}

long send(const QString& command, const QString& parameters, QObject* callback)
{
    const QString text = parameters.isEmpty()
                             ? command + QLatin1Char(' ') + kAlias
                             : command + QLatin1Char(' ') + kAlias + QLatin1Char(' ') + parameters;
    return mciSendString(text, nullptr, callback);
}

QString query(const QString& command, const QString& item)
{
    QString answer;
    if (mciSendString(command + QLatin1Char(' ') + kAlias + QLatin1Char(' ') + item, &answer) != 0)
        return QString();
    // The answer is cut to 127 characters before trimming, and a trailing NUL left after trimming
    // is dropped as well.
    answer = answer.left(127).trimmed();
    if (answer.endsWith(QChar(0)))
        answer.chop(1);
    return answer;
}

bool queryFlag(const QString& command, const QString& item)
{
    // Case is ignored, so "TRUE" counts; the empty answer of a failed query reads as false.
    return query(command, item).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

qint64 queryNumber(const QString& command, const QString& item)
{
    return DeviceNumber(query(command, item));
}

void closeAll()
{
    mciSendString(QStringLiteral("close all"));
}

} // namespace sonolux::MciChannel
