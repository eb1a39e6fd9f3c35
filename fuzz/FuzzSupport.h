#pragma once

// What the fuzz targets share: a private home for the whole run (no target
// may read or write the user's settings), the Qt application some parsers
// need, and a way to hand an input to a parser that only reads files.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace sonolux::fuzz {

// The run's private folder; created on first use, removed at a clean exit.
inline const QString& PrivateFolder()
{
    static QTemporaryDir dir;
    static const QString path = dir.isValid() ? dir.path() : QString();
    if (path.isEmpty())
        std::abort();
    return path;
}

// Points HOME and the XDG folders into the private folder and starts a Qt
// application: QGuiApplication (offscreen) when the parser touches fonts,
// icons or pixmaps, else QCoreApplication. Call once from
// LLVMFuzzerInitialize.
inline void StartQt(int* argc, char*** argv, bool gui = false)
{
    const QByteArray root = QFile::encodeName(PrivateFolder());
    for (const char* sub : {"config", "data", "cache", "runtime", "home"})
        QDir(PrivateFolder()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(PrivateFolder() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
    setenv("HOME", (root + "/home").constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt keeps pointers to argc and argv for the application's lifetime.
    static std::unique_ptr<QCoreApplication> app;
    if (gui)
        app = std::make_unique<QGuiApplication>(*argc, *argv);
    else
        app = std::make_unique<QCoreApplication>(*argc, *argv);
}

inline QByteArray BytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Writes the input to a file of that name in the private folder (replaced
// at every call) and returns its path.
inline QString WriteInputFile(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = PrivateFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    if (size > 0 && file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                        static_cast<qint64>(size))
        std::abort();
    return path;
}

} // namespace sonolux::fuzz
