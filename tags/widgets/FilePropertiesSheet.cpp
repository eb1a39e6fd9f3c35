/*
 * Shows a file's properties through the session bus's FileManager1 service, falling back to a
 * message box filled by FileFactsText.
 */
#include "tags/widgets/FilePropertiesSheet.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QUrl>

namespace sonolux {

QString FileFactsText(const QString& path)
{
    const QFileInfo info(path);
    // A missing file yields only its path.
    if (!info.exists())
        return path;
    const QLocale locale;
    const QString type = QMimeDatabase().mimeTypeForFile(info).comment();
    // Only the current user's read and write access, e.g. "r-" for a read-only file.
    QString perms;
    perms += info.isReadable() ? QLatin1Char('r') : QLatin1Char('-');
    perms += info.isWritable() ? QLatin1Char('w') : QLatin1Char('-');
    return QStringLiteral("%1\n%2\n\n%3\n%4 (%5 octets)\n%6\n%7")
        .arg(info.fileName(), info.absolutePath(), type, locale.formattedDataSize(info.size()),
             locale.toString(info.size()),
             locale.toString(info.lastModified(), QLocale::ShortFormat), perms);
}

void ShowFileProperties(QWidget* parent, const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
    // The second argument, an empty string, is the startup id.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // The call blocks for up to 3000 ms; any reply other than a normal one, such as an error or a
    // timeout, leads to the fallback box.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Propriétés"), FileFactsText(path),
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace sonolux
