/*
 * Holds the preferences dialog's state apart from its widgets. A table maps each PrefCheck to its
 * stored key, default, caption text and control name. PreferencesForm reads those values in
 * load(), lets callers change them, and writes them back in apply(). Questions to the user and
 * effects on the running program go through injected function objects, and any of these may be
 * empty. load() must run before the values are shown, because the constructor leaves the checks
 * false and the programs empty. apply() stores the checks, copies six of them into AppState, then
 * writes the shortcut file and replaces the run's shortcut folders.
 */
#include "app/PreferencesForm.h"

#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "platform/PathHelpers.h"

namespace sonolux {
namespace {

using C = PrefCheck;

// Turns a PrefCheck into an index into checks_ and PrefChecks(). Callers must keep the value below
// Count: checked() and setChecked() test for this, and PrefCheckOf throws on it.
std::size_t at(PrefCheck check)
{
    return static_cast<std::size_t>(check);
}

// Keys are one-based: index 0 gives "Program1" and index 9 gives "Program10".
QString programPreference(int index)
{
    return QStringLiteral("Program%1").arg(index + 1);
}

} // namespace

const std::array<PrefCheckInfo, static_cast<std::size_t>(PrefCheck::Count)>& PrefChecks()
{
    // Entries appear in PrefCheck order, so an entry's position equals its enum value. PrefCheckOf
    // relies on this, because it indexes by position.
    static const std::array<PrefCheckInfo, static_cast<std::size_t>(PrefCheck::Count)> checks = {{
        {C::Start, "Start", false, Text::ShowLastListsAtStart, "Check1(0)"},
        {C::StartLaunch, "StartLaunch", true, Text::AutoStartList, "Check1(1)"},
        {C::StartMinimize, "StartMinimize", false, Text::AndMinimise, "Check1(2)"},
        {C::SonoNoSort, "SonoNoSort", true, Text::DoNotSortByDefault, "Check1(3)"},
        {C::VideoCenter, "VideoCenter", true, Text::CentreDisplayWindow, "Check1(4)"},
        {C::VideoShowBar, "VideoShowBar", true, Text::ShowCommandBar, "Check1(5)"},
        {C::ShowTaskBar, "ShowTaskBar", true, Text::ShowInTaskBar, "Check1(6)"},
        {C::VidOnTop, "VidOnTop", false, Text::WindowAlwaysOnTop, "Check1(7)"},
        {C::VuMetre, "VuMetre", true, Text::ShowVuMeter, "Check1(8)"},
        {C::ShowStatus, "ShowStatus", true, Text::ShowStatusBar, "Check1(9)"},
        {C::ShowTrans, "ShowTrans", false, Text::TransparentWallpaper, "chkTrans"},
    }};
    return checks;
}

const PrefCheckInfo& PrefCheckOf(PrefCheck check)
{
    // std::array::at throws std::out_of_range for PrefCheck::Count.
    return PrefChecks().at(at(check));
}

const std::array<PrefCheck, 11>& GeneralPageOrder()
{
    // The eleven entries hold ten check boxes and the Count marker. ShowTrans is absent because it
    // sits on another page.
    static const std::array<PrefCheck, 11> order = {
        C::SonoNoSort,  C::ShowTaskBar,   C::VuMetre,     C::ShowStatus,
        C::Start,       C::StartMinimize, C::StartLaunch, C::Count,
        C::VideoCenter, C::VideoShowBar,  C::VidOnTop};
    return order;
}

PreferencesForm::PreferencesForm(PreferencesQuestions questions, PreferencesEffects effects,
                                 QString shortcutFile)
    : questions_(std::move(questions)), effects_(std::move(effects)),
      shortcutFile_(std::move(shortcutFile))
{}

void PreferencesForm::load()
{
    // A stored text that is no Boolean shows its box checked.
    for (const PrefCheckInfo& info : PrefChecks())
        checks_[at(info.check)] =
            ReadPrefBool(QLatin1String(info.preference), info.defaultValue, true);
    // Only the shown label is shortened by ShortPathOf. The stored preference text is left as it
    // is.
    for (int i = 0; i < kProgramCount; ++i)
        programs_[static_cast<std::size_t>(i)] =
            ShortPathOf(ReadPref(programPreference(i), QString()));
    shortcuts_ = shortcutFolders();
    // Reloading drops the selection and any picture not yet applied, so each opening starts with
    // nothing selected.
    selected_ = -1;
    chosenPicture_.clear();
}

bool PreferencesForm::checked(PrefCheck check) const
{
    // Count, or any value beyond it, reads as unchecked instead of indexing past the array.
    return check < PrefCheck::Count && checks_[at(check)];
}

void PreferencesForm::setChecked(PrefCheck check, bool on)
{
    if (check < PrefCheck::Count)
        checks_[at(check)] = on;
}

bool PreferencesForm::enabled(PrefCheck check) const
{
    // Only StartMinimize depends on another box, and it is enabled exactly when Start is checked.
    // Every other check is always enabled.
    return check != PrefCheck::StartMinimize || checked(PrefCheck::Start);
}

QString PreferencesForm::programLabel(int index) const
{
    return index >= 0 && index < kProgramCount ? programs_[static_cast<std::size_t>(index)]
                                               : QString();
}

void PreferencesForm::setProgram(int index, const QString& path)
{
    // An empty path, as from a cancelled chooser, leaves the stored program untouched. An index
    // outside 0 to 9 is ignored.
    if (index < 0 || index >= kProgramCount || path.isEmpty())
        return;
    // Paths keep their case: the file system tells "Tool" from "tool".
    programs_[static_cast<std::size_t>(index)] = ShortPathOf(path);
    // The full path is written, while programs_ keeps only its shortened form for display.
    WritePref(programPreference(index), path);
}

void PreferencesForm::selectShortcut(int index)
{
    // Any index outside the names clears the selection, including -1 from an emptied combo box.
    selected_ = index >= 0 && index < shortcuts_.names.size() ? index : -1;
}

QString PreferencesForm::selectedShortcutPath() const
{
    // value() yields an empty string when paths has no entry at that index.
    return selected_ >= 0 ? shortcuts_.paths.value(selected_) : QString();
}

bool PreferencesForm::addShortcut()
{
    // Without both functions the add counts as cancelled, so nothing changes.
    if (!questions_.chooseFolder || !questions_.askText)
        return false;
    const QString folder = questions_.chooseFolder(LoadText(Text::ChooseShortcutFolder));
    // A line feed in a folder's name cannot be kept in the shortcut file.
    if (folder.isEmpty() || folder.contains(QLatin1Char('\n')) ||
        folder.contains(QLatin1Char('\r')))
        return false;
    const std::optional<QString> answer =
        questions_.askText(LoadText(Text::EnterShortcutName),
                           LoadText(Text::EnterShortcutCodeFor) + folder + QStringLiteral("\n\n") +
                               LoadText(Text::ShortcutMediaHint),
                           QLatin1String(kProposedShortcutName));
    // The file separates the name from the folder with the first '|': a
    // name holding one would give its rest to the folder.
    QString name = answer.value_or(QString()).toLower();
    name.remove(QLatin1Char('|'));
    name = name.trimmed();
    if (name.isEmpty())
        return false;
    // A taken name must be confirmed first. Its old entry is then removed and the new one
    // appended, so a replaced shortcut moves to the end of the list.
    const qsizetype existing = shortcuts_.names.indexOf(name);
    if (existing >= 0) {
        if (!questions_.askYesNo || !questions_.askYesNo(LoadText(Text::ShortcutExistsReplace)))
            return false;
        shortcuts_.names.removeAt(existing);
        shortcuts_.paths.removeAt(existing);
    }
    shortcuts_.names.append(name);
    shortcuts_.paths.append(folder);
    // The added entry is always the last one, and it becomes the selection.
    selected_ = static_cast<int>(shortcuts_.names.size()) - 1;
    return true;
}

bool PreferencesForm::removeShortcut()
{
    if (selected_ < 0 || !questions_.askYesNo)
        return false;
    const QString name = shortcuts_.names.value(selected_);
    if (!questions_.askYesNo(LoadText(Text::DoYouWishToDelete) + name + QStringLiteral(" ?")))
        return false;
    // names and paths are parallel lists. Removing from both at the same index keeps them aligned.
    shortcuts_.names.removeAt(selected_);
    shortcuts_.paths.removeAt(selected_);
    selected_ = -1;
    return true;
}

void PreferencesForm::apply()
{
    // The picture is stored even when it does not load: the next start tries again.
    if (!chosenPicture_.isEmpty()) {
        // The result of setWallpaper is not looked at: the picture is stored whether or not it
        // loaded.
        if (effects_.setWallpaper)
            effects_.setWallpaper(chosenPicture_);
        WritePref(QStringLiteral("Picture"), chosenPicture_);
    }

    // Every check is written, including those whose effect only appears at the next start.
    for (const PrefCheckInfo& info : PrefChecks())
        WritePrefBool(QLatin1String(info.preference), checks_[at(info.check)]);
    // The rest waits for the next start (sorting, start-up, the video window
    // reads its own when it opens).
    AppState& app = appState();
    // Only these six flags take effect in the running program. StartMinimize, SonoNoSort and the
    // video-window checks are not copied.
    app.StartLaunch = checked(C::StartLaunch);
    app.ShowTaskBar = checked(C::ShowTaskBar);
    app.VidOnTop = checked(C::VidOnTop);
    app.VuMetre = checked(C::VuMetre);
    app.ShowStatus = checked(C::ShowStatus);
    app.ShowTrans = checked(C::ShowTrans);
    if (effects_.flagsApplied)
        effects_.flagsApplied();

    // After a successful write, the run's list is re-read from the file, so the run uses what the
    // file now holds.
    if (shortcuts_.write(shortcutFile_)) {
        shortcutFolders() = ShortcutFolders::read(shortcutFile_);
    } else {
        // The run goes on with what the user chose; the old file stays as it was.
        shortcutFolders() = shortcuts_;
        if (effects_.shortcutsNotSaved)
            effects_.shortcutsNotSaved(shortcutFile_);
    }
    // This runs in both branches. When the write failed, it follows shortcutsNotSaved.
    if (effects_.shortcutsApplied)
        effects_.shortcutsApplied();
}

} // namespace sonolux
