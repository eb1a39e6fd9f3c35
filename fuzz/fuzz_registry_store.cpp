// The settings store's files: a user may edit them by hand, a full disk may
// cut them short. Whatever the store reads, what it writes back must read
// back the same.

#include "fuzz/FuzzSupport.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>

using namespace sonolux;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// Visits a few keys and reads their values, as the program's settings do.
void ReadSome(const RegistryStore& store, const QString& key, int depth)
{
    if (depth > 4)
        return;
    for (const QString& name : store.valueNames(RegRoot::CurrentUser, key))
        store.value(RegRoot::CurrentUser, key, name);
    const QStringList children = store.subKeyNames(RegRoot::CurrentUser, key);
    for (qsizetype i = 0; i < children.size() && i < 8; ++i)
        ReadSome(store, key.isEmpty() ? children[i] : key + QLatin1Char('\\') + children[i],
                 depth + 1);
}

RegValue Probe()
{
    RegValue probe;
    probe.name = QStringLiteral("Probe");
    probe.type = RegType::Sz;
    probe.text = QStringLiteral("\"quoted\" \\ été");
    return probe;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh folder per input: the store sets damaged files aside beside it.
    const QString folder = fuzz::PrivateFolder() + QStringLiteral("/store");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        QFile file(folder + QStringLiteral("/HKEY_CURRENT_USER.reg"));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size))
            std::abort();
    }

    RegistryStore first(folder);
    ReadSome(first, QString(), 0);
    first.takeDamageNotice();
    if (first.setValue(RegRoot::CurrentUser, QStringLiteral("Software\\Fuzz"), Probe()) !=
        kRegSuccess)
        std::abort();
    const QByteArray written = ReadAll(first.fileOf(RegRoot::CurrentUser));

    // The store's own file is never damaged, and rewriting it changes nothing.
    RegistryStore second(folder);
    const auto probe = second.value(RegRoot::CurrentUser, QStringLiteral("Software\\Fuzz"),
                                    QStringLiteral("Probe"));
    if (!second.takeDamageNotice().isEmpty() || !probe || probe->text != Probe().text)
        std::abort();
    if (second.setValue(RegRoot::CurrentUser, QStringLiteral("Software\\Fuzz"), Probe()) !=
        kRegSuccess)
        std::abort();
    if (ReadAll(second.fileOf(RegRoot::CurrentUser)) != written)
        std::abort();
    return 0;
}
