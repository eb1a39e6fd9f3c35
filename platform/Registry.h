#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace sonolux {

// A hierarchical settings store with the registry's model: two roots, keys as
// backslash-separated paths, named values of a few types. Key and value names
// are compared without regard to case and keep the case first written.
//
// Each root lives in one readable text file (<folder>/HKEY_CURRENT_USER.reg,
// <folder>/HKEY_CLASSES_ROOT.reg), mode 0600, rewritten atomically after every
// change. A file that cannot be parsed is set aside with a ".bad" suffix, the
// root starts empty and one notice is kept for the user interface to show.

enum class RegRoot
{
    CurrentUser,
    ClassesRoot
};

enum class RegType : int
{
    Sz = 1,
    ExpandSz = 2,
    Dword = 4,
    DwordBigEndian = 5,
    MultiSz = 7
};

// Status codes as the registry functions return them.
inline constexpr long kRegSuccess = 0;
inline constexpr long kRegNotFound = 2;
inline constexpr long kRegAccessDenied = 5;
inline constexpr long kRegInvalidParameter = 87;
inline constexpr long kRegMoreData = 234;

// A value read is limited to this many bytes (strings count their NUL).
inline constexpr int kRegReadLimit = 2048;

struct RegValue
{
    QString name; // as first written
    RegType type = RegType::Sz;
    QString text;        // Sz, ExpandSz
    quint32 number = 0;  // Dword, DwordBigEndian
    QStringList strings; // MultiSz
};

class RegistryStore
{
public:
    // The store of this run, in WindowsFolder().
    static RegistryStore& instance();
    // Points instance() at another folder (tests); drops what was loaded.
    static void resetInstance(const QString& folder = QString());

    explicit RegistryStore(QString folder);

    std::optional<RegValue> value(RegRoot root, const QString& key, const QString& name) const;
    long setValue(RegRoot root, const QString& key, const RegValue& value);
    long deleteValue(RegRoot root, const QString& key, const QString& name);
    long deleteKey(RegRoot root, const QString& key); // with every key below it
    bool keyExists(RegRoot root, const QString& key) const;
    QStringList subKeyNames(RegRoot root, const QString& key) const; // direct children
    QStringList valueNames(RegRoot root, const QString& key) const;

    // The notice about a damaged file, returned once and then cleared.
    QString takeDamageNotice();

    QString fileOf(RegRoot root) const;

private:
    struct Key
    {
        QString path;                       // as first written
        std::map<QString, RegValue> values; // by lower-cased name
    };
    using Tree = std::map<QString, Key>; // by lower-cased path

    Tree& tree(RegRoot root) const;
    void load(RegRoot root) const;
    bool save(RegRoot root) const;

    QString folder_;
    mutable QMutex mutex_;
    mutable Tree trees_[2];
    mutable bool loaded_[2] = {false, false};
    mutable QString damageNotice_;
};

// The program's registry functions over the store of the run.
QString ReadRegString(RegRoot root, const QString& key, const QString& name,
                      const QString& defaultText);
quint32 ReadRegDword(RegRoot root, const QString& key, const QString& name, quint32 defaultValue);
long WriteRegString(RegRoot root, const QString& key, const QString& name, const QString& text);
long WriteRegDword(RegRoot root, const QString& key, const QString& name, quint32 value);
long DeleteRegValue(RegRoot root, const QString& key, const QString& name);
long DeleteRegKey(RegRoot root, const QString& key);

// Key paths are normalised: '/' is not a separator, surrounding '\' removed.
QString NormaliseRegKeyPath(const QString& key);

} // namespace sonolux
