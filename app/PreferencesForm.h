#pragma once

#include "browser/ShortcutFolders.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace sonolux {

// The check boxes of the preferences dialog, each over one Boolean
// preference, in the order "OK" and "Appliquer" store them.
enum class PrefCheck
{
    Start,
    StartLaunch,
    StartMinimize,
    SonoNoSort,
    VideoCenter,
    VideoShowBar,
    ShowTaskBar,
    VidOnTop,
    VuMetre,
    ShowStatus,
    ShowTrans,
    Count
};

struct PrefCheckInfo
{
    PrefCheck check;
    const char* preference;
    bool defaultValue;
    int textNumber;
    const char* controlName;
};

// Every check box with its preference, its default, its caption and its
// control; indexed by PrefCheck.
const std::array<PrefCheckInfo, static_cast<std::size_t>(PrefCheck::Count)>& PrefChecks();
const PrefCheckInfo& PrefCheckOf(PrefCheck check);
// The page "Général" from top to bottom; PrefCheck::Count stands for the
// heading of the video files.
const std::array<PrefCheck, 11>& GeneralPageOrder();

// What the shortcut editing asks the user. Each returns what the user
// answered; a missing function counts as "cancelled" / "No".
struct PreferencesQuestions
{
    // A folder (without a trailing '/' unless it is the root); empty when cancelled.
    std::function<QString(const QString& title)> chooseFolder;
    // An input box with a proposed answer; nullopt when cancelled.
    std::function<std::optional<QString>(const QString& title, const QString& prompt,
                                         const QString& proposed)>
        askText;
    // A Yes/No question; true for Yes.
    std::function<bool(const QString& text)> askYesNo;
};

// What applying the preferences changes in the running program. A missing
// function is skipped.
struct PreferencesEffects
{
    // Makes the picture the main window's wallpaper; false when it does not load.
    std::function<bool(const QString& picture)> setWallpaper;
    // The flags AppState holds were copied: the status bar and the layout follow.
    std::function<void()> flagsApplied;
    // The run's shortcut folders changed: the browser's drop-down follows.
    std::function<void()> shortcutsApplied;
    // The shortcut file could not be replaced (the run keeps the edited list).
    std::function<void(const QString& file)> shortcutsNotSaved;
};

// The preferences dialog without its widgets: the values it shows, the
// shortcut list it edits, and what "OK" / "Appliquer" store and change.
class PreferencesForm
{
public:
    static constexpr int kProgramCount = 10;
    static constexpr const char* kProposedShortcutName = "MyShortCut";

    explicit PreferencesForm(PreferencesQuestions questions = {}, PreferencesEffects effects = {},
                             QString shortcutFile = ShortcutFolders::fileName());

    // Reads every value the dialog shows: the check boxes, the external
    // programs, the run's shortcut folders; forgets a chosen picture.
    void load();

    bool checked(PrefCheck check) const;
    void setChecked(PrefCheck check, bool on);
    // "... et minimiser" only makes sense with "Au démarrage, afficher...".
    bool enabled(PrefCheck check) const;

    // The path shown for external program `index` (0 to 9).
    QString programLabel(int index) const;
    // Stores external program `index` at once, whatever happens to the dialog.
    void setProgram(int index, const QString& path);

    // The wallpaper picked on the page "Apparence" in this opening.
    void choosePicture(const QString& path) { chosenPicture_ = path; }
    QString chosenPicture() const { return chosenPicture_; }

    const ShortcutFolders& shortcuts() const { return shortcuts_; }
    int selectedShortcut() const { return selected_; }
    void selectShortcut(int index);
    QString selectedShortcutPath() const;
    // "Ajouter": a folder, its name, and the replace question when the name
    // is taken. True when the list changed.
    bool addShortcut();
    // "Supprimer": the selected name after the question. True when removed.
    bool removeShortcut();

    // "OK" and "Appliquer": the picture, the check boxes, the shortcut folders.
    void apply();
    // "Annuler": the chosen picture is forgotten; what was stored stays.
    void cancel() { chosenPicture_.clear(); }

private:
    PreferencesQuestions questions_;
    PreferencesEffects effects_;
    QString shortcutFile_;
    std::array<bool, static_cast<std::size_t>(PrefCheck::Count)> checks_{};
    std::array<QString, kProgramCount> programs_;
    QString chosenPicture_;
    ShortcutFolders shortcuts_;
    int selected_ = -1;
};

} // namespace sonolux
