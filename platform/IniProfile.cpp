#include "platform/IniProfile.h"

#include "platform/TextCodec.h"

#include "platform/Folders.h"
#include "platform/SafeSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace sonolux {
namespace {

struct IniText
{
    QStringList lines;
    bool windows1252 = false;
    bool crlf = false;
};

IniText readIni(const QString& path)
{
    IniText ini;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    const QByteArray bytes = file.readAll();
    ini.windows1252 = !IsValidUtf8(bytes);
    ini.crlf = bytes.contains("\r\n");
    QString text = ini.windows1252 ? DecodeWindows1252(bytes) : QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ini.lines = text.split(QLatin1Char('\n'));
    if (!ini.lines.isEmpty() && ini.lines.last().isEmpty())
        ini.lines.removeLast();
    return ini;
}

// What readIni() makes of the bytes.
QString decodedAsRead(const QByteArray& bytes)
{
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
}

// The INI files beside the settings store (win.ini, system.ini...) are as
// private as the store itself.
bool besideTheStore(const QString& path)
{
    return QFileInfo(path).absolutePath() == QDir(WindowsFolder()).absolutePath();
}

bool writeIni(const QString& path, const IniText& ini)
{
    const QString eol = ini.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : ini.lines)
        text += line + eol;
    QByteArray bytes = text.toUtf8();
    if (ini.windows1252) {
        // A file keeps its code page as long as the next read gives back
        // every value as written. It cannot when a new value holds a
        // character the code page lacks, or when the bytes written happen to
        // form valid UTF-8 (the one value that made them invalid was just
        // replaced): the file then goes over to UTF-8, every value intact.
        const QByteArray narrow = EncodeWindows1252(text);
        if (decodedAsRead(narrow) == text)
            bytes = narrow;
    }
    SafeSaveFile file(path);
    if (!file.open())
        return false;
    const bool restricted = besideTheStore(path);
    if (restricted)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!file.write(bytes) || !file.commit())
        return false;
    // A file written earlier with wider permissions keeps them through the
    // replacement; narrow them now.
    if (restricted)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

std::optional<QString> sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
}

// Key of a "key=value" line, or nullopt for comments and other lines.
std::optional<QString> keyOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

QString valueOf(const QString& line)
{
    QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    return v;
}

// [first, last) line range of the section's body; first = -1 when absent.
std::pair<qsizetype, qsizetype> sectionRange(const QStringList& lines, const QString& section)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name)
            continue;
        if (first >= 0)
            return {first, i};
        if (name->compare(section, Qt::CaseInsensitive) == 0)
            first = i + 1;
    }
    return {first, lines.size()};
}

} // namespace

QString ReadIniString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultText)
{
    const IniText ini = readIni(file);
    const auto [first, last] = sectionRange(ini.lines, section);
    if (first < 0)
        return defaultText;
    for (qsizetype i = first; i < last; ++i) {
        const auto k = keyOf(ini.lines[i]);
        if (k && k->compare(key, Qt::CaseInsensitive) == 0)
            return valueOf(ini.lines[i]);
    }
    return defaultText;
}

namespace {

bool validEntry(const QString& section, const QString& key, const QString& value)
{
    return !section.contains(QLatin1Char('\n')) && !key.contains(QLatin1Char('\n')) &&
           !value.contains(QLatin1Char('\n')) && !key.contains(QLatin1Char('='));
}

// Sets key=value in section of the text (section created when missing).
void setEntry(IniText& ini, const QString& section, const QString& key, const QString& value)
{
    const QString entry = key + QLatin1Char('=') + value;
    auto [first, last] = sectionRange(ini.lines, section);
    if (first < 0) {
        if (!ini.lines.isEmpty() && !ini.lines.last().trimmed().isEmpty())
            ini.lines << QString();
        ini.lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        return;
    }
    for (qsizetype i = first; i < last; ++i) {
        const auto k = keyOf(ini.lines[i]);
        if (k && k->compare(key, Qt::CaseInsensitive) == 0) {
            ini.lines[i] = *k + QLatin1Char('=') + value;
            return;
        }
    }
    // Insert after the section's last non-blank line, keeping the blank line
    // that separates it from the next section.
    qsizetype at = last;
    while (at > first && ini.lines[at - 1].trimmed().isEmpty())
        --at;
    ini.lines.insert(at, entry);
}

} // namespace

bool WriteIniString(const QString& file, const QString& section, const QString& key,
                    const QString& value)
{
    if (!validEntry(section, key, value))
        return false;
    IniText ini = readIni(file);
    setEntry(ini, section, key, value);
    return writeIni(file, ini);
}

bool WriteIniStrings(const QString& file, const QString& section, const IniEntries& entries)
{
    // The lines and bytes WriteIniString would give entry by entry, in one
    // pass: each key is found through an index instead of a search of the
    // section, and the new lines go in together where the first would go.
    IniText ini = readIni(file);
    bool allValid = true;
    const auto [first, last] = sectionRange(ini.lines, section);
    // Keys compare as QString::compare without regard to case does: folded.
    QHash<QString, qsizetype> existing; // a key: its first line in the section
    for (qsizetype i = first; first >= 0 && i < last; ++i) {
        const auto k = keyOf(ini.lines[i]);
        if (k && !existing.contains(k->toCaseFolded())) // a later line of the key stays hidden
            existing.insert(k->toCaseFolded(), i);
    }
    // The same for the lines added, which come after the existing ones.
    QStringList added;
    QHash<QString, qsizetype> addedKeys;
    for (const auto& [key, value] : entries) {
        if (!validEntry(section, key, value)) {
            allValid = false;
            continue;
        }
        const QString folded = key.toCaseFolded();
        if (const auto found = existing.constFind(folded); found != existing.cend()) {
            QString& line = ini.lines[*found];
            line = *keyOf(line) + QLatin1Char('=') + value;
            continue;
        }
        if (const auto found = addedKeys.constFind(folded); found != addedKeys.cend()) {
            QString& line = added[*found];
            line = *keyOf(line) + QLatin1Char('=') + value;
            continue;
        }
        added.append(key + QLatin1Char('=') + value);
        const auto k = keyOf(added.last());
        if (k && !addedKeys.contains(k->toCaseFolded())) // the first of a key counts
            addedKeys.insert(k->toCaseFolded(), added.size() - 1);
    }
    if (!added.isEmpty()) {
        if (first < 0) {
            if (!ini.lines.isEmpty() && !ini.lines.last().trimmed().isEmpty())
                ini.lines << QString();
            ini.lines << QLatin1Char('[') + section + QLatin1Char(']');
            ini.lines += added;
        } else {
            // After the section's last non-blank line, keeping the blank line
            // that separates it from the next section.
            qsizetype at = last;
            while (at > first && ini.lines[at - 1].trimmed().isEmpty())
                --at;
            QStringList lines;
            lines.reserve(ini.lines.size() + added.size());
            lines += ini.lines.mid(0, at);
            lines += added;
            lines += ini.lines.mid(at);
            ini.lines = std::move(lines);
        }
    }
    return writeIni(file, ini) && allValid;
}

bool WriteIniFile(const QString& file, const QList<IniSection>& sections)
{
    IniText ini;
    for (const IniSection& section : sections) {
        if (section.name.contains(QLatin1Char('\n')) || section.name.contains(QLatin1Char(']')))
            return false;
        if (!ini.lines.isEmpty())
            ini.lines << QString();
        ini.lines << QLatin1Char('[') + section.name + QLatin1Char(']');
        for (const auto& [key, value] : section.entries) {
            const QString name = key.trimmed();
            if (!validEntry(section.name, key, value) || name.isEmpty() ||
                key.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\r')) ||
                name.startsWith(QLatin1Char(';')) || name.startsWith(QLatin1Char('#')) ||
                name.startsWith(QLatin1Char('[')))
                return false;
            // What valueOf() would change is protected by one pair of quotes.
            const bool quoted = value != value.trimmed() ||
                                (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
                                 value.endsWith(QLatin1Char('"')));
            ini.lines << name + QLatin1Char('=') +
                             (quoted ? QLatin1Char('"') + value + QLatin1Char('"') : value);
        }
    }
    return writeIni(file, ini);
}

IniEntries ReadIniSection(const QString& file, const QString& section)
{
    const IniText ini = readIni(file);
    const auto [first, last] = sectionRange(ini.lines, section);
    IniEntries entries;
    for (qsizetype i = first; first >= 0 && i < last; ++i) {
        if (const auto k = keyOf(ini.lines[i]))
            entries.append({*k, valueOf(ini.lines[i])});
    }
    return entries;
}

QList<IniSection> ReadIniFile(const QString& file)
{
    const IniText ini = readIni(file);
    QList<IniSection> sections;
    for (const QString& line : ini.lines) {
        if (const auto name = sectionName(line)) {
            sections.append({*name, {}});
            continue;
        }
        if (sections.isEmpty())
            continue;
        if (const auto k = keyOf(line))
            sections.last().entries.append({*k, valueOf(line)});
    }
    return sections;
}

QStringList IniKeyNames(const QString& file, const QString& section)
{
    const IniText ini = readIni(file);
    const auto [first, last] = sectionRange(ini.lines, section);
    QStringList keys;
    for (qsizetype i = first; first >= 0 && i < last; ++i) {
        if (const auto k = keyOf(ini.lines[i]))
            keys << *k;
    }
    return keys;
}

QStringList IniSectionNames(const QString& file)
{
    const IniText ini = readIni(file);
    QStringList names;
    for (const QString& line : ini.lines) {
        if (const auto name = sectionName(line))
            names << *name;
    }
    return names;
}

bool DeleteIniKey(const QString& file, const QString& section, const QString& key)
{
    IniText ini = readIni(file);
    const auto [first, last] = sectionRange(ini.lines, section);
    for (qsizetype i = first; first >= 0 && i < last; ++i) {
        const auto k = keyOf(ini.lines[i]);
        if (k && k->compare(key, Qt::CaseInsensitive) == 0) {
            ini.lines.removeAt(i);
            return writeIni(file, ini);
        }
    }
    return true;
}

bool DeleteIniSection(const QString& file, const QString& section)
{
    IniText ini = readIni(file);
    const auto [first, last] = sectionRange(ini.lines, section);
    if (first < 0)
        return true;
    ini.lines.erase(ini.lines.begin() + (first - 1), ini.lines.begin() + last);
    return writeIni(file, ini);
}

} // namespace sonolux
