#pragma once

#include <QString>
#include <QStringList>

namespace sonolux {

// The user's shortcut folders: short names and their folders, kept for the
// whole run and stored in shortcuts.ini of the program folder:
//   [total]     count=<n>
//   [shortcuts] short<i>=<name>|<folder>   for i from 0 to n-1
// Names are lower case; folders keep their case (file systems here tell
// "Music" from "music"). A value without '|' is a folder with an empty name.
struct ShortcutFolders
{
    QStringList names;
    QStringList paths;

    static QString fileName(); // <program folder>/shortcuts.ini
    // Reads the file (a missing or damaged file gives no shortcuts).
    static ShortcutFolders read(const QString& file = fileName());
    // Replaces the file with these pairs in one atomic write; false (and the
    // old file as it was) when it could not be written.
    bool write(const QString& file = fileName()) const;

    // The folder of the shortcut whose name equals name without regard to
    // case; empty when there is none.
    QString pathOf(const QString& name) const;
    // Adds or replaces the pair (the name is stored lower-cased).
    void set(const QString& name, const QString& path);
    void remove(const QString& name);
};

// The shortcuts of the run, read at start and again after the preferences
// are applied.
ShortcutFolders& shortcutFolders();

} // namespace sonolux
