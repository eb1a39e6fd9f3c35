#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace sonolux {

// Profile (INI) files with the usual semantics: sections and keys compared
// without regard to case, other lines and comments kept as they are, the file
// replaced atomically on every write. A file that is not valid UTF-8 is read
// as Windows-1252 and written back in that code page, so files made by other
// programs keep their bytes.

// The value of key in section, with surrounding blanks removed and one pair
// of enclosing double quotes taken off; the default when missing.
QString ReadIniString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultText = QString());

// Sets key=value in section (section and file created when missing).
// Returns false when the file could not be written.
bool WriteIniString(const QString& file, const QString& section, const QString& key,
                    const QString& value);

// Key and value pairs, in file order.
using IniEntries = QList<QPair<QString, QString>>;

// Sets every key=value of entries in section with one rewrite of the file
// (what WriteIniString does for each, for lists that would otherwise
// rewrite the file once a key). An entry WriteIniString would refuse is left
// out, and the result is then false.
bool WriteIniStrings(const QString& file, const QString& section, const IniEntries& entries);

// One section of a whole file: its name and its entries in file order.
struct IniSection
{
    QString name;
    IniEntries entries;
};

// Replaces the whole file with these sections in one atomic write, so there
// is never a moment without the file and nothing of the old one is kept. A
// value with blanks at either end, or itself enclosed in double quotes, is
// written quoted so that it reads back as given. False, and the old file
// untouched, when an entry cannot be written (a line feed anywhere, '=' in a
// key) or the write fails.
bool WriteIniFile(const QString& file, const QList<IniSection>& sections);

// Every key=value of a section in one read, in file order, keys as written,
// values as ReadIniString gives them. A key written twice appears twice;
// ReadIniString answers with the first.
IniEntries ReadIniSection(const QString& file, const QString& section);

// Every section of a file in one read, in file order, each with its entries
// as ReadIniSection gives them. A section named twice appears twice (the
// other functions answer from the first); lines before the first section
// belong to none and are left out.
QList<IniSection> ReadIniFile(const QString& file);

// The key names of a section, in file order, as written.
QStringList IniKeyNames(const QString& file, const QString& section);

// The section names of a file, in file order.
QStringList IniSectionNames(const QString& file);

bool DeleteIniKey(const QString& file, const QString& section, const QString& key);
bool DeleteIniSection(const QString& file, const QString& section);

} // namespace sonolux
