/*
 * Keeps the program's file-type filter. LoadFormatFilter builds the available list from win.ini's
 * [mci extensions], the module types and mp2/mp3, reads the MOD slot table from the preferences,
 * and starts the used list from the default saved set. Dialog edits change only the used list.
 * apply writes the changed slots and the MP3 switch, then copies used to applied; cancel copies
 * applied back to used. Construction fills only the MOD table, so the lists stay empty until
 * LoadFormatFilter runs.
 */
#include "formats/FormatFilter.h"

#include "core/AppState.h"
#include "core/Preferences.h"
#include "platform/Folders.h"
#include "platform/IniProfile.h"
#include "platform/Registry.h"

#include <algorithm>

namespace sonolux {
namespace {

QString setKey(const QString& name)
{
    return kFormatsKey + QLatin1Char('\\') + name;
}

QString slotPref(int slot)
{
    return QStringLiteral("format%1").arg(slot);
}

} // namespace

// Holds the same sixteen types as kModuleTypes, in slot order. Slot i is stored under the
// preference format<i>.
const std::array<const char*, FormatFilter::kSlotCount> FormatFilter::kSlotTypes = {
    "xm",  "s3m", "it",  "mod", "nst", "wow", "stm", "669",
    "mtm", "med", "far", "okt", "xmz", "s3z", "itz", "mdz"};

const std::array<const char*, FormatFilter::kSlotCount> FormatFilter::kModuleTypes = {
    "mod", "nst", "wow", "s3m", "stm", "669", "mtm", "xm",
    "it",  "med", "far", "okt", "xmz", "s3z", "itz", "mdz"};

FormatFilter::FormatFilter(QObject* parent) : QObject(parent)
{
    for (int i = 0; i < kSlotCount; ++i)
        modTable_[static_cast<std::size_t>(i)] =
            QLatin1String(kSlotTypes[static_cast<std::size_t>(i)]);
}

void FormatFilter::insertSorted(QStringList& list, const QString& type)
{
    // The binary search needs an ascending list, and each call keeps the list that way. For
    // example, "it" goes into [mod, xm] to give [it, mod, xm], and a second "it" is skipped. The
    // comparison is case-sensitive, so callers lower-case the type first.
    const auto at = std::lower_bound(list.begin(), list.end(), type);
    if (at == list.end() || *at != type)
        list.insert(at, type);
}

void FormatFilter::LoadFormatFilter()
{
    available_.clear();
    const QString winIni = WindowsFolder() + QStringLiteral("win.ini");
    for (const QString& name : IniKeyNames(winIni, QStringLiteral("mci extensions"))) {
        const QString type = name.trimmed().toLower();
        if (!type.isEmpty())
            insertSorted(available_, type);
    }
    for (const char* type : kModuleTypes)
        insertSorted(available_, QLatin1String(type));
    for (int i = 0; i < kSlotCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // Reads what apply last wrote for slot i: the slot's type, or an empty string if it was
        // unchecked. The slot's fixed type is the default.
        modTable_[slot] =
            ReadPref(slotPref(i), QLatin1String(kSlotTypes[slot])).trimmed().toLower();
    }
    insertSorted(available_, QStringLiteral("mp2"));
    insertSorted(available_, QStringLiteral("mp3"));

    mp3Library_ = appState().Mp3Dll;
    reloadSetNames();

    defaultSet_ = ReadPref(QStringLiteral("ATitle"), QString());
    used_.clear();
    // A default naming a set that was deleted since (deleting a set leaves
    // ATitle alone) falls back to every available type rather than to an
    // empty list that would hide every file.
    if (!defaultSet_.isEmpty() &&
        RegistryStore::instance().keyExists(RegRoot::CurrentUser, setKey(defaultSet_)) &&
        !ReadRegString(RegRoot::CurrentUser, setKey(defaultSet_), QStringLiteral("Count"), {})
             .isEmpty()) {
        for (const QString& type : readSet(defaultSet_))
            insertSorted(used_, type);
    } else {
        used_ = available_;
    }
    // Starting applied_ equal to used_ means a cancel before any apply returns to the start-up
    // list.
    applied_ = used_;
}

bool FormatFilter::isUsed(const QString& lowerExtension) const
{
    return usedIndexOf(lowerExtension) >= 0;
}

int FormatFilter::usedIndexOf(const QString& lowerExtension) const
{
    // Searches linearly despite the sorted order; an absent type gives -1.
    return static_cast<int>(used_.indexOf(lowerExtension));
}

void FormatFilter::addUsed(const QStringList& types)
{
    for (const QString& type : types) {
        const QString lower = type.trimmed().toLower();
        if (!lower.isEmpty())
            insertSorted(used_, lower);
    }
}

void FormatFilter::addAllAvailable()
{
    addUsed(available_);
}

void FormatFilter::removeUsed(const QStringList& types)
{
    for (const QString& type : types)
        used_.removeAll(type.toLower());
}

void FormatFilter::clearUsed()
{
    used_.clear();
}

QStringList FormatFilter::readSet(const QString& name) const
{
    QStringList types;
    const QString key = setKey(name);
    bool ok = false;
    // A missing or non-numeric Count gives an empty list. Empty formatN values are skipped, so the
    // list can be shorter than Count. The result is neither sorted nor de-duplicated here.
    const int count =
        ReadRegString(RegRoot::CurrentUser, key, QStringLiteral("Count"), {}).trimmed().toInt(&ok);
    if (!ok)
        return types;
    for (int i = 0; i < count; ++i) {
        const QString type =
            ReadRegString(RegRoot::CurrentUser, key, QStringLiteral("format%1").arg(i), {})
                .trimmed()
                .toLower();
        if (!type.isEmpty())
            types.append(type);
    }
    return types;
}

void FormatFilter::reloadSetNames()
{
    setNames_.clear();
    // Reads index values "0", "1", … up to the first empty one, so any names after a gap are not
    // seen.
    for (int i = 0;; ++i) {
        const QString name =
            ReadRegString(RegRoot::CurrentUser, kFormatsKey, QString::number(i), {});
        if (name.isEmpty())
            break;
        setNames_.append(name);
    }
}

int FormatFilter::findSet(const QString& name) const
{
    for (int i = 0; i < setNames_.size(); ++i)
        if (setNames_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void FormatFilter::chooseSet(const QString& name)
{
    used_.clear();
    // insertSorted sorts and de-duplicates the stored types as they enter the used list.
    for (const QString& type : readSet(name))
        insertSorted(used_, type);
}

void FormatFilter::saveSet(const QString& name)
{
    if (name.isEmpty())
        return;
    // Deleting a same-name set renumbers the index first. For example, with [A, B, C], saving "b"
    // removes B to give [A, C], then writes "b" at index 2.
    const int found = findSet(name);
    if (found >= 0)
        deleteSet(setNames_.at(found));
    WriteRegString(RegRoot::CurrentUser, kFormatsKey, QString::number(setNames_.size()), name);
    const QString key = setKey(name);
    WriteRegString(RegRoot::CurrentUser, key, QStringLiteral("Count"),
                   QString::number(used_.size()));
    for (int i = 0; i < used_.size(); ++i)
        WriteRegString(RegRoot::CurrentUser, key, QStringLiteral("format%1").arg(i), used_.at(i));
    reloadSetNames();
}

void FormatFilter::deleteSet(const QString& name)
{
    const int found = findSet(name);
    if (found < 0)
        return;
    // Clears every index value before rewriting the survivors from 0, so the old last number does
    // not linger. For example, deleting B from [A, B, C] leaves 0=A and 1=C with no value 2.
    for (int i = 0; i < setNames_.size(); ++i)
        DeleteRegValue(RegRoot::CurrentUser, kFormatsKey, QString::number(i));
    // The key comes from the stored spelling of the name, which may differ in case from the
    // argument.
    DeleteRegKey(RegRoot::CurrentUser, setKey(setNames_.at(found)));
    setNames_.removeAt(found);
    for (int i = 0; i < setNames_.size(); ++i)
        WriteRegString(RegRoot::CurrentUser, kFormatsKey, QString::number(i), setNames_.at(i));
}

void FormatFilter::setDefaultSet(const QString& name)
{
    defaultSet_ = name;
    WritePref(QStringLiteral("ATitle"), name);
}

bool FormatFilter::apply(const std::array<bool, kSlotCount>& moduleChecks, bool mp3Library,
                         const std::function<void()>& closeIfPlaying)
{
    if (used_.isEmpty())
        return false;
    for (int i = 0; i < kSlotCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const QString type = QLatin1String(kSlotTypes[slot]);
        // A checked slot takes its fixed type and an unchecked one an empty string. Slots that
        // already match are skipped, so closeIfPlaying runs once for each slot that changes.
        const QString wanted = moduleChecks[slot] ? type : QString();
        if (modTable_[slot] == wanted)
            continue;
        if (closeIfPlaying)
            closeIfPlaying();
        modTable_[slot] = wanted;
        WritePref(slotPref(i), wanted);
    }
    // The MP3 switch is written to the field, the app state and the preference on every successful
    // apply, whether or not it changed.
    mp3Library_ = mp3Library;
    appState().Mp3Dll = mp3Library;
    WritePrefBool(QStringLiteral("Mp3Dll"), mp3Library);
    applied_ = used_;
    emit applied();
    return true;
}

void FormatFilter::cancel()
{
    used_ = applied_;
}

FormatFilter& formatFilter()
{
    // Allocated once, with no parent and never deleted, so it lives until the process ends.
    static FormatFilter* filter = new FormatFilter;
    return *filter;
}

} // namespace sonolux
