/*
 * Keeps each registry root as a map from lower-cased key path to a key holding its values by
 * lower-cased name. The map is loaded from that root's text file the first time the root is
 * touched and written back whole after every change. The file is a header line, then for each key
 * a bracketed path line followed by one line per value: quoted name, '=', type word, ':', payload.
 * RegistryStore methods take the mutex and fetch the tree through tree(), which runs load() once,
 * and the changing methods call save() last. The free Read/Write/Delete functions go through
 * instance(), whose store is built on first use in WindowsFolder().
 */
#include "platform/Registry.h"

#include "platform/Folders.h"

#include "platform/SafeSaveFile.h"
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace sonolux {
namespace {

// First non-blank line of every file; save() writes it first and load() treats any other first
// line as damage.
constexpr char kHeader[] = "Sonolux registry 1";

std::unique_ptr<RegistryStore>& storeSlot()
{
    // Function-local static shared by instance() and resetInstance(), so the slot exists before
    // its first use.
    static std::unique_ptr<RegistryStore> store;
    return store;
}

QString rootFileName(RegRoot root)
{
    // Any root other than CurrentUser maps to the classes-root file.
    return root == RegRoot::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER.reg")
                                        : QStringLiteral("HKEY_CLASSES_ROOT.reg");
}

// Characters written as a backslash and a letter inside quoted texts.
constexpr std::pair<char16_t, char16_t> kEscapes[] = {{u'\\', u'\\'}, {u'"', u'"'},  {u'\n', u'n'},
                                                      {u'\r', u'r'},  {u'\t', u't'}, {0, u'0'}};

// Wraps text in double quotes and escapes the characters of kEscapes, e.g. a"b becomes "a\"b", so
// a value never spans lines of the file.
QString quote(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar ch : text) {
        // Linear search over six entries; a match emits a backslash plus the letter, e.g. a tab
        // becomes \t and NUL becomes \0.
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [ch](const auto& e) { return e.first == ch.unicode(); });
        if (escape != std::end(kEscapes))
            out += QLatin1Char('\\') + QChar(escape->second);
        else
            out += ch;
    }
    out += QLatin1Char('"');
    return out;
}

// Reads one quoted text at pos; advances pos past it. False on malformed input.
bool unquote(const QString& line, qsizetype& pos, QString& out)
{
    out.clear();
    // pos must sit on the opening quote; no spaces are skipped.
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return false;
    ++pos;
    while (pos < line.size()) {
        const QChar ch = line[pos++];
        // An unescaped quote ends the text, leaving pos just after it for the caller to read what
        // follows.
        if (ch == QLatin1Char('"'))
            return true;
        if (ch != QLatin1Char('\\')) {
            out += ch;
            continue;
        }
        // A backslash as the last character cannot be completed.
        if (pos >= line.size())
            return false;
        const QChar letter = line[pos++];
        const auto escape =
            std::find_if(std::begin(kEscapes), std::end(kEscapes),
                         [letter](const auto& e) { return e.second == letter.unicode(); });
        // Letters outside kEscapes, such as \x, make the line malformed, so unquote() accepts
        // exactly the escapes quote() produces.
        if (escape == std::end(kEscapes))
            return false;
        out += QChar(escape->first);
    }
    // Reached when the line ends without a closing quote.
    return false;
}

QString typeWord(RegType type)
{
    switch (type) {
    case RegType::Sz:
        return QStringLiteral("sz");
    case RegType::ExpandSz:
        return QStringLiteral("expand-sz");
    case RegType::Dword:
        return QStringLiteral("dword");
    case RegType::DwordBigEndian:
        return QStringLiteral("dword-be");
    case RegType::MultiSz:
        return QStringLiteral("multi-sz");
    }
    // Empty word for a type outside the five; parseValueLine would reject such a line.
    return QString();
}

// Parses name=word:payload; e.g. "Volume"=dword:0000004b yields name Volume, type Dword, number
// 75. On failure value may be partly filled.
bool parseValueLine(const QString& line, RegValue& value)
{
    qsizetype pos = 0;
    if (!unquote(line, pos, value.name))
        return false;
    if (pos >= line.size() || line[pos] != QLatin1Char('='))
        return false;
    ++pos;
    // The name is already consumed, so the first colon after '=' ends the type word even when the
    // name holds a colon.
    const qsizetype colon = line.indexOf(QLatin1Char(':'), pos);
    if (colon < 0)
        return false;
    const QString word = line.mid(pos, colon - pos);
    pos = colon + 1;
    if (word == QLatin1String("sz") || word == QLatin1String("expand-sz")) {
        value.type = word == QLatin1String("sz") ? RegType::Sz : RegType::ExpandSz;
        // Nothing may follow the closing quote.
        return unquote(line, pos, value.text) && pos == line.size();
    }
    if (word == QLatin1String("dword") || word == QLatin1String("dword-be")) {
        value.type = word == QLatin1String("dword") ? RegType::Dword : RegType::DwordBigEndian;
        const QString digits = line.mid(pos);
        bool ok = false;
        value.number = digits.toUInt(&ok, 16);
        // Exactly eight hex digits, as save() writes them; "4b" alone is rejected by the size
        // check even though toUInt succeeds.
        return ok && digits.size() == 8;
    }
    if (word == QLatin1String("multi-sz")) {
        value.type = RegType::MultiSz;
        value.strings.clear();
        // An empty payload gives an empty list, while "" gives one empty string, matching what
        // save() writes for each case. A trailing comma is accepted, since after it pos equals the
        // line size and the loop ends.
        while (pos < line.size()) {
            QString item;
            if (!unquote(line, pos, item))
                return false;
            value.strings << item;
            if (pos < line.size()) {
                if (line[pos] != QLatin1Char(','))
                    return false;
                ++pos;
            }
        }
        return true;
    }
    return false;
}

// A key path is written on a line of its own between brackets.
bool isStorableKeyPath(const QString& path)
{
    // A newline or carriage return in a path would break the one-line bracketed form that load()
    // reads back.
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r')) &&
           !path.contains(QLatin1Char(']'));
}

QString expandEnvironment(const QString& text)
{
    // Static so the pattern compiles once; a name needs at least one character, so "%%" never
    // matches.
    static const QRegularExpression variable(QStringLiteral("%([^%]+)%"));
    QString out = text;
    // The environment is read afresh on each call.
    const auto env = QProcessEnvironment::systemEnvironment();
    qsizetype offset = 0;
    while (true) {
        const auto match = variable.match(out, offset);
        if (!match.hasMatch())
            break;
        const QString name = match.captured(1);
        if (env.contains(name)) {
            const QString replacement = env.value(name);
            out.replace(match.capturedStart(), match.capturedLength(), replacement);
            // Scanning resumes after the inserted text, so a value that itself holds %NAME% is not
            // expanded again.
            offset = match.capturedStart() + replacement.size();
        } else {
            // An unknown name stays as written and the search resumes after its closing '%'.
            offset = match.capturedEnd();
        }
    }
    return out;
}

} // namespace

// Strips every leading and trailing backslash, e.g. "\Software\App\" becomes "Software\App"; inner
// backslashes and case are kept.
QString NormaliseRegKeyPath(const QString& key)
{
    QString path = key;
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

RegistryStore& RegistryStore::instance()
{
    auto& slot = storeSlot();
    // Created on the first call; later calls reuse it until resetInstance() replaces it.
    if (!slot)
        slot = std::make_unique<RegistryStore>(WindowsFolder());
    return *slot;
}

void RegistryStore::resetInstance(const QString& folder)
{
    auto& slot = storeSlot();
    // The assignment destroys the previous store with its loaded trees; an empty folder falls back
    // to WindowsFolder().
    slot = std::make_unique<RegistryStore>(folder.isEmpty() ? WindowsFolder() : folder);
}

RegistryStore::RegistryStore(QString folder) : folder_(std::move(folder))
{
    // The trailing slash lets fileOf() append the file name directly, e.g. "/data" gives
    // "/data/HKEY_CURRENT_USER.reg".
    if (!folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
}

QString RegistryStore::fileOf(RegRoot root) const
{
    return folder_ + rootFileName(root);
}

RegistryStore::Tree& RegistryStore::tree(RegRoot root) const
{
    // Index 0 is CurrentUser and 1 is ClassesRoot, the same mapping load() and save() use.
    const int index = root == RegRoot::CurrentUser ? 0 : 1;
    if (!loaded_[index]) {
        // Set before load(), so a root whose file was missing or damaged is not read again and
        // simply stays empty.
        loaded_[index] = true;
        load(root);
    }
    return trees_[index];
}

void RegistryStore::load(RegRoot root) const
{
    // Cleared up front so every early return leaves the root empty.
    Tree& target = trees_[root == RegRoot::CurrentUser ? 0 : 1];
    target.clear();
    const QString path = fileOf(root);
    QFile file(path);
    // A missing or unreadable file gives an empty root, with no notice and no rename.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();

    // Parsed into a separate tree, so damage anywhere leaves the root empty rather than half
    // filled.
    Tree parsed;
    bool damaged = false;
    const QList<QByteArray> lines = bytes.split('\n');
    Key* current = nullptr;
    bool headerSeen = false;
    for (QByteArray raw : lines) {
        // Files with CRLF line ends are accepted.
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        // Blank lines are skipped anywhere, including before the header.
        if (line.trimmed().isEmpty())
            continue;
        if (!headerSeen) {
            headerSeen = true;
            if (line != QLatin1String(kHeader)) {
                damaged = true;
                break;
            }
            continue;
        }
        // A bracketed line opens a key; paths differing only in case merge into one key that keeps
        // the first spelling.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString keyPath = NormaliseRegKeyPath(line.mid(1, line.size() - 2));
            Key& key = parsed[keyPath.toLower()];
            if (key.path.isEmpty())
                key.path = keyPath;
            current = &key;
            continue;
        }
        RegValue value;
        // A value line before any key line, or one that parseValueLine rejects, marks the whole
        // file damaged.
        if (!current || !parseValueLine(line, value)) {
            damaged = true;
            break;
        }
        // When a value name repeats within a key, the last line wins.
        current->values[value.name.toLower()] = value;
    }
    // A non-empty file holding only blank lines has no header and counts as damaged; an empty file
    // yields an empty root.
    if (!headerSeen && !bytes.isEmpty())
        damaged = true;

    if (!damaged) {
        target = std::move(parsed);
        return;
    }
    // Keep the damaged file for the user, under a name nobody will overwrite.
    QString aside = path + QStringLiteral(".bad");
    // Tries path.bad, then path.bad.1, path.bad.2 and so on until a name is free.
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".bad.%1").arg(n);
    QFile::rename(path, aside);
    // Holds the original and the set-aside path, one per line; a later damaged load replaces it
    // before takeDamageNotice() reads it.
    damageNotice_ = QStringLiteral("%1\n%2").arg(path, aside);
}

bool RegistryStore::save(RegRoot root) const
{
    const Tree& source = trees_[root == RegRoot::CurrentUser ? 0 : 1];
    // Serialises the whole tree; std::map order writes keys and values sorted by lower-cased path
    // and name.
    QString text = QLatin1String(kHeader) + QLatin1Char('\n');
    for (const auto& [lowered, key] : source) {
        Q_UNUSED(lowered);
        text += QLatin1Char('[') + key.path + QStringLiteral("]\n");
        for (const auto& [lowerName, value] : key.values) {
            Q_UNUSED(lowerName);
            text += quote(value.name) + QLatin1Char('=') + typeWord(value.type) + QLatin1Char(':');
            switch (value.type) {
            case RegType::Sz:
            case RegType::ExpandSz:
                text += quote(value.text);
                break;
            case RegType::Dword:
            case RegType::DwordBigEndian:
                // Eight zero-padded lower-case hex digits, e.g. 75 becomes 0000004b, the form
                // parseValueLine requires.
                text += QStringLiteral("%1").arg(value.number, 8, 16, QLatin1Char('0'));
                break;
            case RegType::MultiSz: {
                QStringList parts;
                for (const QString& s : value.strings)
                    parts << quote(s);
                // An empty list writes nothing after the colon.
                text += parts.join(QLatin1Char(','));
                break;
            }
            }
            text += QLatin1Char('\n');
        }
    }
    const QString path = fileOf(root);
    SafeSaveFile file(path);
    if (!file.open())
        return false;
    // Owner-only mode on the temporary file before any content is written, and again on the final
    // path after the commit.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // A short write or a failed commit leaves the previous file in place; the in-memory change
    // stays.
    if (!file.write(text.toUtf8()) || !file.commit())
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

std::optional<RegValue> RegistryStore::value(RegRoot root, const QString& key,
                                             const QString& name) const
{
    // Every public method locks first; tree(), load() and save() rely on their callers holding the
    // mutex.
    QMutexLocker lock(&mutex_);
    const Tree& t = tree(root);
    const auto k = t.find(NormaliseRegKeyPath(key).toLower());
    if (k == t.end())
        return std::nullopt;
    const auto v = k->second.values.find(name.toLower());
    if (v == k->second.values.end())
        return std::nullopt;
    // Returns a copy of the stored value.
    return v->second;
}

long RegistryStore::setValue(RegRoot root, const QString& key, const RegValue& value)
{
    QMutexLocker lock(&mutex_);
    const QString path = NormaliseRegKeyPath(key);
    // Refused before the root is loaded or anything changes.
    if (!isStorableKeyPath(path))
        return kRegInvalidParameter;
    Tree& t = tree(root);
    // operator[] creates the key when absent; the first spelling of the path is kept.
    Key& k = t[path.toLower()];
    if (k.path.isEmpty())
        k.path = path;
    // Type and payload replace the old value entirely.
    RegValue stored = value;
    auto existing = k.values.find(value.name.toLower());
    if (existing != k.values.end())
        stored.name = existing->second.name; // the case first written stays
    k.values[value.name.toLower()] = stored;
    // A failed save is reported as access denied, while the tree keeps the new value.
    return save(root) ? kRegSuccess : kRegAccessDenied;
}

long RegistryStore::deleteValue(RegRoot root, const QString& key, const QString& name)
{
    QMutexLocker lock(&mutex_);
    Tree& t = tree(root);
    const auto k = t.find(NormaliseRegKeyPath(key).toLower());
    if (k == t.end())
        return kRegNotFound;
    // erase returns the number of entries removed, which is 0 when the name is absent.
    if (k->second.values.erase(name.toLower()) == 0)
        return kRegNotFound;
    return save(root) ? kRegSuccess : kRegAccessDenied;
}

long RegistryStore::deleteKey(RegRoot root, const QString& key)
{
    QMutexLocker lock(&mutex_);
    const QString lowered = NormaliseRegKeyPath(key).toLower();
    // An empty path, such as a lone backslash after normalising, is refused.
    if (lowered.isEmpty())
        return kRegInvalidParameter;
    Tree& t = tree(root);
    bool found = false;
    for (auto it = t.begin(); it != t.end();) {
        // Appending the separator spares siblings with longer names: deleting "a" removes "a" and
        // "a\b" but not "ab".
        if (it->first == lowered || it->first.startsWith(lowered + QLatin1Char('\\'))) {
            it = t.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    // Nothing is saved when nothing matched.
    if (!found)
        return kRegNotFound;
    return save(root) ? kRegSuccess : kRegAccessDenied;
}

bool RegistryStore::keyExists(RegRoot root, const QString& key) const
{
    QMutexLocker lock(&mutex_);
    const QString lowered = NormaliseRegKeyPath(key).toLower();
    const Tree& t = tree(root);
    for (const auto& [path, k] : t) {
        Q_UNUSED(k);
        // A key counts as existing when only keys below it are stored, e.g. with just "a\b"
        // stored, "a" exists.
        if (path == lowered || path.startsWith(lowered + QLatin1Char('\\')))
            return true;
    }
    return false;
}

QStringList RegistryStore::subKeyNames(RegRoot root, const QString& key) const
{
    QMutexLocker lock(&mutex_);
    const QString prefix = NormaliseRegKeyPath(key).toLower();
    QStringList names;
    QStringList seen;
    // Walks the whole tree; with prefix "a", the path "a\b\c" gives start 2, end 3 and child "b".
    for (const auto& [path, k] : tree(root)) {
        if (!prefix.isEmpty() && !path.startsWith(prefix + QLatin1Char('\\')))
            continue;
        // An empty prefix lists the first segment of every path.
        const qsizetype start = prefix.isEmpty() ? 0 : prefix.size() + 1;
        const qsizetype end = path.indexOf(QLatin1Char('\\'), start);
        const QString childLower = path.mid(start, end < 0 ? -1 : end - start);
        // Each child is listed once, however many stored paths pass through it.
        if (childLower.isEmpty() || seen.contains(childLower))
            continue;
        seen << childLower;
        // Takes the same span from the stored path, so the name keeps the case first written.
        names << k.path.mid(start, childLower.size());
    }
    return names;
}

QStringList RegistryStore::valueNames(RegRoot root, const QString& key) const
{
    QMutexLocker lock(&mutex_);
    QStringList names;
    const Tree& t = tree(root);
    const auto k = t.find(NormaliseRegKeyPath(key).toLower());
    if (k != t.end()) {
        for (const auto& [lower, v] : k->second.values) {
            Q_UNUSED(lower);
            // Names come out in their written case, ordered by lower-cased name.
            names << v.name;
        }
    }
    return names;
}

QString RegistryStore::takeDamageNotice()
{
    QMutexLocker lock(&mutex_);
    // Loads both roots so that damage in either file is found and noticed before the first real
    // access.
    tree(RegRoot::CurrentUser);
    tree(RegRoot::ClassesRoot);
    // Returns the notice and leaves it empty, so it is shown once.
    return std::exchange(damageNotice_, QString());
}

QString ReadRegString(RegRoot root, const QString& key, const QString& name,
                      const QString& defaultText)
{
    const auto value = RegistryStore::instance().value(root, key, name);
    if (!value)
        return defaultText;
    switch (value->type) {
    case RegType::Sz:
        // The limit counts UTF-8 bytes plus a NUL: 2047 bytes fit, while 2048 return defaultText.
        if (value->text.toUtf8().size() + 1 > kRegReadLimit)
            return defaultText;
        return value->text;
    case RegType::ExpandSz: {
        if (value->text.toUtf8().size() + 1 > kRegReadLimit)
            return defaultText;
        // The check applies to the text before expansion; the expanded text may be longer.
        return expandEnvironment(value->text);
    }
    case RegType::Dword:
    case RegType::DwordBigEndian:
        // Numbers read as strings come out in decimal, e.g. "75".
        return QString::number(value->number);
    case RegType::MultiSz: {
        // Starts at 1 for the closing terminator, then adds each item's bytes and its NUL; e.g.
        // {"ab","c"} counts 1+3+2 = 6.
        int bytes = 1;
        for (const QString& s : value->strings)
            bytes += s.toUtf8().size() + 1;
        if (bytes > kRegReadLimit)
            return defaultText;
        // Only the first string is returned.
        return value->strings.isEmpty() ? QString() : value->strings.first();
    }
    }
    // Reached only for a type outside the five.
    return QStringLiteral("0");
}

quint32 ReadRegDword(RegRoot root, const QString& key, const QString& name, quint32 defaultValue)
{
    const auto value = RegistryStore::instance().value(root, key, name);
    if (!value)
        return defaultValue;
    // A string stored under the name yields defaultValue; no conversion is tried.
    if (value->type == RegType::Dword || value->type == RegType::DwordBigEndian)
        return value->number;
    return defaultValue;
}

long WriteRegString(RegRoot root, const QString& key, const QString& name, const QString& text)
{
    RegValue value;
    value.name = name;
    // Always written as Sz, whatever type the name held before.
    value.type = RegType::Sz;
    value.text = text;
    return RegistryStore::instance().setValue(root, key, value);
}

long WriteRegDword(RegRoot root, const QString& key, const QString& name, quint32 number)
{
    RegValue value;
    value.name = name;
    value.type = RegType::Dword;
    value.number = number;
    return RegistryStore::instance().setValue(root, key, value);
}

long DeleteRegValue(RegRoot root, const QString& key, const QString& name)
{
    return RegistryStore::instance().deleteValue(root, key, name);
}

long DeleteRegKey(RegRoot root, const QString& key)
{
    return RegistryStore::instance().deleteKey(root, key);
}

} // namespace sonolux
