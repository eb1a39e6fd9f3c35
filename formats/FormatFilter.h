#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace sonolux {

// Which file types the program offers (AvailableTypes) and which of them the
// browser, adding, scanning and dropping take into account (UsedTypes), the
// tracker-module types the MOD plug-in plays (ModExtensionTable) and whether
// MP2/MP3 files go to the MPEG audio library.
//
// Types are lower-case extensions without the dot. Both lists are kept in
// ascending order; the used list may hold a type the available list lacks
// (a saved set is taken as stored). Editing the used list touches nothing
// else until apply(); cancel() brings back the list of the last apply.
//
// Saved filter sets live under the Formats key of the settings store: the
// index values "0".."n-1" name the sets, the sub-key of each name holds
// Count and format0..format<Count-1>. The preference ATitle names the set
// used at start-up; empty means every available type.
class FormatFilter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSlotCount = 16;
    // The fixed type of each slot of the MOD extension table.
    static const std::array<const char*, kSlotCount> kSlotTypes;
    // The tracker-module types in the order they join the available list.
    static const std::array<const char*, kSlotCount> kModuleTypes;

    explicit FormatFilter(QObject* parent = nullptr);

    // Builds both lists, the MOD table and the switch from win.ini's
    // [mci extensions], the preferences and the saved sets.
    void LoadFormatFilter();

    const QStringList& AvailableTypes() const { return available_; }
    const QStringList& UsedTypes() const { return used_; }
    const QStringList& appliedTypes() const { return applied_; }
    const std::array<QString, kSlotCount>& ModExtensionTable() const { return modTable_; }
    bool mp3LibrarySwitch() const { return mp3Library_; }
    // True when the lower-cased extension is a used type.
    bool isUsed(const QString& lowerExtension) const;
    // The position of a lower-case extension in UsedTypes, or -1.
    int usedIndexOf(const QString& lowerExtension) const;

    // --- Editing the used list (no effect outside until apply) -------------
    void addUsed(const QStringList& types);
    void addAllAvailable();
    void removeUsed(const QStringList& types);
    void clearUsed();

    // --- Saved sets ----------------------------------------------------------
    const QStringList& savedSetNames() const { return setNames_; }
    // The index of a saved set whose name equals name without regard to
    // case, or -1.
    int findSet(const QString& name) const;
    // The used list := the types stored in the set (as stored).
    void chooseSet(const QString& name);
    // Stores the used list under name at the end of the index, replacing a
    // set of the same name (case ignored) first.
    void saveSet(const QString& name);
    // Removes the set and renumbers the index. The default set name stays.
    void deleteSet(const QString& name);
    // The set used at the next start (empty: every available type).
    QString defaultSetName() const { return defaultSet_; }
    void setDefaultSet(const QString& name);

    // Apply with the dialog's 16 check boxes and the MP3 library check box.
    // Refused (false, nothing changes) when the used list is empty. A slot
    // that changes closes the engine first when it is playing
    // (closeIfPlaying), then is written to the preference format<i>.
    bool apply(const std::array<bool, kSlotCount>& moduleChecks, bool mp3Library,
               const std::function<void()>& closeIfPlaying = {});
    // The used list := the applied copy.
    void cancel();

signals:
    // After a successful apply: the browser lists its folder again.
    void applied();

private:
    static void insertSorted(QStringList& list, const QString& type);
    QStringList readSet(const QString& name) const;
    void reloadSetNames();

    QStringList available_;
    QStringList used_;
    QStringList applied_;
    std::array<QString, kSlotCount> modTable_;
    bool mp3Library_ = true;
    QStringList setNames_;
    QString defaultSet_;
};

// The filter of the run, created on first use (not loaded).
FormatFilter& formatFilter();

} // namespace sonolux
