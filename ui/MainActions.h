#pragma once

namespace sonolux {

// Every item of the main window's menus, the menu bar's and the pop-up
// menus'. The main window owns one action per item; a subsystem takes the
// ones it serves with Sono::action(), so a missing item is a compile error.
enum class MainAction
{
    // File
    NewList,
    OpenList,
    SaveList,
    ShortcutOnDesktop,
    ShortcutAtStartup,
    Stop,
    PauseResume,
    Play,
    Previous,
    Next,
    Quit,
    // Options
    Loop,
    Shuffle,
    OnTop,
    FileFormats,
    PlayerSetup,
    Preferences,
    MciSetup,
    SpeedSlow,
    SpeedNormal,
    SpeedFast,
    SpeedSlower,
    SpeedFaster,
    Mp3PriorityNormal,
    Mp3PriorityHigh,
    Mixer,
    MediaPropertiesWave,
    MediaPropertiesMidi,
    MediaPropertiesVideo,
    MediaPropertiesAdvanced,
    Associate,
    // The menu bar's own karaoke items
    Karaoke,
    KaraokeMaker,
    // External programs
    ExternalPrograms,
    // Language
    LanguageFrench,
    LanguageEnglish,
    // Help
    HelpContents,
    ScanVerb,
    RemovePreferences,
    About,
    // The playlist's pop-up menu
    RemoveSelection,
    CopySelectionToMedia,
    CopySelectionToFolder,
    MoveSelectionToMedia,
    MoveSelectionToFolder,
    TrashSelection,
    ListExternalPrograms,
    ListFolderProperties,
    ListSelectionSeparator,
    ListViewList,
    ListViewDetails,
    SortByName,
    SortByPath,
    SortBySize,
    SortByType,
    SortByDate,
    SortNot,
    SortAscending,
    SortDescending,
    ListSeparator,
    ListFind,
    // The browser's pop-up menu
    AddAll,
    AddSelection,
    ScanFolder,
    ScanDrive,
    BrowserFileFormats,
    BrowserViewList,
    BrowserViewDetails,
    BrowserSortByName,
    BrowserSortBySize,
    BrowserSortByType,
    BrowserSortByDate,
    BrowserFind,
    BrowserFolderProperties,
    BrowserHelp,
    // The lyrics pane's pop-up menu
    AlignLeft,
    AlignCentre,
    AlignRight,
    Bold,
    Italic,
    Underline,
    // The file operations' pop-up menus
    CopyToMedia,
    CopyToFolder,
    MoveToMedia,
    MoveToFolder,
    // The tray icon's menu
    Restore,
    // The tool bar's own items, in no menu: a scan from a chosen folder,
    // the current file and entry
    ScanFromFolder,
    RenameCurrentFile,
    TrashCurrentFile,
    RemoveCurrentEntry,
    // The menu bar's own items, shown only while the open track has a tag
    // to edit or is a CD track
    TagEditor,
    CdInformation,
    Count
};

// The menus and sub-menus of the main window.
enum class MainMenu
{
    File,
    Shortcut,
    Options,
    Setup,
    Speed,
    Mp3Priority,
    MediaProperties,
    ExternalPrograms,
    Language,
    Help,
    Uninstall,
    List,
    ListSelection,
    ListCopySelection,
    ListMoveSelection,
    ListExternalPrograms,
    ListView,
    ListSort,
    Add,
    AddWhat,
    Scan,
    BrowserView,
    BrowserSort,
    Lyrics,
    Copy,
    Move,
    Tray,
    Count
};

} // namespace sonolux
