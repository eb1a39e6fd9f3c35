#pragma once

// Names for the numbers of the text table, so a call site says which text it
// shows: LoadText(Text::NoSoundOutput). The numbers are those of the table and
// never change; the comment gives the English text.

namespace sonolux::Text {

inline constexpr int FileMenu = 1;                   // &File
inline constexpr int NewList = 2;                    // New
inline constexpr int Open = 3;                       // Open
inline constexpr int SaveAs = 4;                     // Save as...
inline constexpr int PlaceShortcut = 5;              // Place a Sonolux...
inline constexpr int OnDesktop = 6;                  // on desktop
inline constexpr int AtStartUp = 7;                  // at Windows start up
inline constexpr int Stop = 8;                       // Stop
inline constexpr int PauseOnOff = 9;                 // Pause On/Off
inline constexpr int Play = 10;                      // Play
inline constexpr int Previous = 11;                  // Previous
inline constexpr int Next = 12;                      // Next
inline constexpr int Restore = 13;                   // Restore
inline constexpr int About = 14;                     // About...
inline constexpr int Quit = 15;                      // Quit
inline constexpr int AlignLeft = 20;                 // &Left
inline constexpr int AlignCenter = 21;               // &Center
inline constexpr int AlignRight = 22;                // &Right
inline constexpr int Bold = 23;                      // &Bold
inline constexpr int Italic = 24;                    // &Italic
inline constexpr int Underline = 25;                 // &Underline
inline constexpr int SelectionMenu = 30;             // Selection
inline constexpr int RemoveFromList = 31;            // Remove from Sonolux
inline constexpr int CopyTo = 32;                    // Copy to...
inline constexpr int MediaFolder = 33;               // MEDIA folder
inline constexpr int PickFolder = 34;                // Pick folder
inline constexpr int MoveTo = 35;                    // Move to...
inline constexpr int SendToRecycleBin = 36;          // Send to recycled bin
inline constexpr int ViewMenu = 40;                  // View...
inline constexpr int ListView = 41;                  // List
inline constexpr int DetailsView = 42;               // Details
inline constexpr int SortBy = 43;                    // Sort by...
inline constexpr int ColumnName = 44;                // Name
inline constexpr int ColumnPath = 45;                // Path
inline constexpr int ColumnSize = 46;                // Size
inline constexpr int ColumnType = 47;                // Type
inline constexpr int ColumnDate = 48;                // Date
inline constexpr int DoNotSort = 49;                 // Do not sort
inline constexpr int SortForward = 50;               // Forward
inline constexpr int SortReverse = 51;               // Reverse
inline constexpr int Find = 52;                      // Find
inline constexpr int LoopMode = 60;                  // Loop mode
inline constexpr int ShuffleMode = 61;               // Shuffle mode
inline constexpr int FileFormats = 62;               // File formats
inline constexpr int PlayerSetup = 63;               // Player setup
inline constexpr int MciWizard = 65;                 // MCI Wizard
inline constexpr int Speed = 66;                     // Speed
inline constexpr int SpeedSlow = 67;                 // Slow
inline constexpr int SpeedNormal = 68;               // Normal
inline constexpr int SpeedFast = 69;                 // Fast
inline constexpr int SpeedSlower = 70;               // Slower (Ctrl + MINUS)
inline constexpr int SpeedFaster = 71;               // Faster (Ctrl + PLUS)
inline constexpr int Mp3Priority = 72;               // MP3 priority level
inline constexpr int PriorityNormal = 73;            // Normal
inline constexpr int PriorityHigh = 74;              // High
inline constexpr int Mixer = 75;                     // Mixer
inline constexpr int MultimediaProperties = 76;      // Multimedia properties
inline constexpr int AdvancedMedia = 77;             // Advanced
inline constexpr int Add = 80;                       // Add
inline constexpr int All = 81;                       // All
inline constexpr int Selection = 82;                 // Selection
inline constexpr int Scan = 83;                      // Scan
inline constexpr int SelectedFolder = 84;            // Selected folder
inline constexpr int CurrentDrive = 85;              // Current drive
inline constexpr int AdvancedProperties = 90;        // Advanced properties
inline constexpr int HelpMenu = 91;                  // Help
inline constexpr int HelpSummary = 92;               // Help Summary
inline constexpr int Continue = 200;                 // Continue
inline constexpr int AddToList = 201;                // Add to Sonolux
inline constexpr int LoadingList = 202;              // Loading Sonolux...
inline constexpr int Delete = 203;                   // Delete
inline constexpr int Available = 204;                // Available
inline constexpr int Used = 205;                     // Used
inline constexpr int Cancel = 206;                   // Cancel
inline constexpr int Apply = 207;                    // Apply
inline constexpr int UseIncludedMp3Player = 208;     // Use included MP3 player
inline constexpr int Title = 209;                    // Title
inline constexpr int Artist = 210;                   // Artist
inline constexpr int Year = 211;                     // Year
inline constexpr int Genre = 212;                    // Genre
inline constexpr int Comment = 213;                  // Comment
inline constexpr int Close = 214;                    // Close
inline constexpr int Duration = 215;                 // Duration
inline constexpr int DoubleClickToRenameTrack = 216; // Double-click to change track's title
inline constexpr int CdAudioInformation = 217;       // CD-Audio informations
inline constexpr int PleaseWait = 218;               // Please wait...
inline constexpr int PreferencesTitle = 219;         // Orvane Sonolux preferences
inline constexpr int GeneralPage = 220;              // General
inline constexpr int AppearancePage = 221;           // Appearence
inline constexpr int OtherPage = 222;                // Other
inline constexpr int DoNotSortByDefault = 223;       // Do not sort (by default)
inline constexpr int ShowInTaskBar = 224;            // Show in TaskBar
inline constexpr int ShowVuMeter = 225;              // Show vu-meter
inline constexpr int ShowStatusBar = 226;            // Show status bar
inline constexpr int ShowLastListsAtStart = 227;     // At start up, show last 5 Sonolux
inline constexpr int AndMinimise = 228;              // ... and minimize
inline constexpr int AutoStartList = 229;            // Sonolux auto-start
inline constexpr int VideoFiles = 230;               // Video files
inline constexpr int CentreDisplayWindow = 231;      // Center display window
inline constexpr int ShowCommandBar = 232;           // show command bar
inline constexpr int WindowAlwaysOnTop = 233;        // Always on top
inline constexpr int SelectWallpaper = 235;          // Select a wallpaper
inline constexpr int TransparentWallpaper = 236;     // Transparent wallpaper
inline constexpr int SelectExternalApps = 237;       // Select external applications
inline constexpr int SelectShortcutFolders = 238;    // Select shortcut-folders
inline constexpr int WelcomeTo = 239;                // Welcome to...
inline constexpr int VuBandCount = 240;              // Number of bands
inline constexpr int VuGradientTo = 241;             // Gradient : black to
inline constexpr int VuMeterKind = 242;              // Vu-meter type
inline constexpr int VuChangePicture = 243;          // Change picture
inline constexpr int Browse = 244;                   // Browse
inline constexpr int VuStretched = 245;              // Stretched
inline constexpr int VuTruncated = 246;              // Truncated
inline constexpr int WaitWhileScanning = 247;        // Wait while scanning...
inline constexpr int WaveRecorder = 249;             // Save to WAVE format
inline constexpr int Lyrics = 251;                   // Lyrics
inline constexpr int Properties = 252;               // Properties
inline constexpr int AssociatedWithFiles = 253;      // associated with files *.
inline constexpr int ApplyChanges = 254;             // Apply changes
inline constexpr int DecoderPriority = 256;          // Decoder priority
inline constexpr int AudioOutputPriority = 257;      // Audio output priority
inline constexpr int DecoderPriorityAdvice =
    258; // A higher decoder priority avoids sound gaps on slow computers.
inline constexpr int MciWizardAdvice =
    255; // If you click on a file type in the list, the matching MCI...
inline constexpr int ClickToReadReadme = 259; // Click to read README.RTF file
inline constexpr int LoadingPleaseWait = 264; // Loading : please wait...
inline constexpr int ScanningFolders = 265;   // Scanning folders...
inline constexpr int FilesCouldNotBeOpened =
    300; // One or more files could not be open. They might have been...
inline constexpr int ListDeleted = 301; // Sonolux has been deleted !
inline constexpr int ChooseAtLeastOneType =
    302; // You must specify at least one type of file to be used.
inline constexpr int AlreadyExistsReplace = 303; // already exists. Do you wish to replace it ?
inline constexpr int SaveSetUnderTitle = 304;    // Save configuration under the title
inline constexpr int DeleteTheTitle = 305;       // Delete the title
inline constexpr int EnterTrackTitle = 306;      // Enter the track's title
inline constexpr int EnterArtistName = 307;      // Enter the artist's name
inline constexpr int EnterAlbumTitle = 308;      // Enter the album's title
inline constexpr int TrackName = 309;            // Track Name
inline constexpr int TrackTitle = 310;           // Track Title
inline constexpr int AssociatePicture = 311;     // Associate picture
inline constexpr int KaraokeFormatNotRecognised =
    312; // The karaoke format was not directly recognized. The progr...
inline constexpr int LyricsNotFound =
    313; // Lyrics could not be found. To create new lyrics, click be...
inline constexpr int ChooseShortcutFolder =
    314; // Select the folder you want to associate with a shortcut.
inline constexpr int EnterShortcutCodeFor = 315; // Enter a code that will be your shortcut to reach
inline constexpr int ShortcutMediaHint =
    316; // MEDIA = OV Sonolux Media folder WINMEDIA = Windows 95 Media folder
inline constexpr int EnterShortcutName = 317; // Enter the shortcut's name
inline constexpr int ShortcutExistsReplace =
    318; // This shortcut already exists. Do you wish to replace it ?
inline constexpr int DoYouWishToDelete = 319; // Do you wish to delete
inline constexpr int DriveNotAvailable =
    320; // Selected drive is not available. If it is a removable dri...
inline constexpr int SelectPicture = 321; // Select a picture (125*97)
inline constexpr int Deleted = 322;       // (deleted)
inline constexpr int SlideshowSecondsPrompt =
    323; // Display pictures for how many seconds ? (Type 0 to stop t...
inline constexpr int SlideshowDelay = 324;  // Pictures display delay
inline constexpr int ColourWhite = 325;     // white
inline constexpr int ColourRed = 326;       // red
inline constexpr int ColourGreen = 327;     // green
inline constexpr int ColourBlue = 328;      // blue
inline constexpr int SelectVuPicture = 329; // Select a picture (57*26 max advised)
inline constexpr int MciDriverMissing =
    330; // Error : the file is associated with a MCI driver not pres...
inline constexpr int NotAnInstalledMciDriver = 331; // is not an installed MCI driver !
inline constexpr int NotCorrectlyConfigured = 332;  // ) not correctly configured !
inline constexpr int FilesOfType = 333;             // Files (*.
inline constexpr int ConfirmAssociation = 334;      // Do you confirm association for files *.
inline constexpr int To = 335;                      // to
inline constexpr int UnknownAuthor = 337;           // Unknown author
inline constexpr int FullScreenWarning =
    340; // Fullscreen mode is not supported by every video driver an...
inline constexpr int AllowFullScreen = 341;         // Allow fullscreen
inline constexpr int FileWord = 342;                // File
inline constexpr int AlreadyRunning = 343;          // Orvane Sonolux is already open !
inline constexpr int Opening = 345;                 // Opening...
inline constexpr int HintFilePath = 346;            // 0File path
inline constexpr int HintFileName = 347;            // 0File name
inline constexpr int HintModPluginSetup = 348;      // 1[LEFT] MOD Plugin Setup
inline constexpr int HintChangeArtist = 349;        // 1[LEFT] Change artist's name
inline constexpr int HintChangeTrackName = 350;     // 1[LEFT] Change track's name
inline constexpr int HintChangeAlbum = 351;         // 1[LEFT] Change Album's name
inline constexpr int HintChangeCdInformation = 352; // 1[LEFT] Change CD-Audio Informations
inline constexpr int HintTrackOrFileName = 353;     // 0Track's name or Filename
inline constexpr int HintArtistName = 354;          // 0Artist's name
inline constexpr int HintConfigureMpeg = 355;       // 1[LEFT] Configure MPEG Audio playing
inline constexpr int HintMpegLayer = 356;           // 0MPEG and layer type
inline constexpr int HintFrequencyBitsMode = 357;   // 0Frequency in Hz / Bits / Mode
inline constexpr int HintEditId3Tag = 358;          // 1Edit ID3 Tag informations
inline constexpr int ErrorPrefix = 359;             // [Error]
inline constexpr int Compressed = 360;              // Compressed
inline constexpr int HintFileType = 361;            // 0File type
inline constexpr int HintOutputName = 362;          // 0Output name
inline constexpr int HintChangeTempo = 363;         // 1Change BMP tempo
inline constexpr int HintSystemProperties = 365;    // [LEFT] Windows standard properties
inline constexpr int HintListContents = 366;        // Ze Sonolux - [RIGHT] = more options [TOTAL] =
inline constexpr int HintTitleBox = 367;            // [LEFT] = Show file [RIGHT] = Scrolling ON/OFF
inline constexpr int HintLoop = 368;                // Loop mode ON/OFF
inline constexpr int HintShuffle = 369;             // Shuffle mode ON/OFF
inline constexpr int HintFilesToAdd = 370;          // Files to add - [RIGHT] = more options
inline constexpr int EnterNewTempo = 371;           // Enter the new tempo of the sequence
inline constexpr int ChangeMidiTempo = 372;         // Change the tempo of a MIDI sequence
inline constexpr int ElapsedTime = 373;             // Elapsed time
inline constexpr int TotalTime = 374;               // Total time
inline constexpr int EnterFileNameToFind = 383;     // Enter filename to look for...
inline constexpr int FindTitleInList = 384;         // Find a title in Sonolux
inline constexpr int NoMatchingFile = 385;          // No file correponding !
inline constexpr int FileNotFound = 386;            // File not found
inline constexpr int NoCurrentFile = 390;           // There is no current file !
inline constexpr int OpenList = 396;                // Open a Sonolux
inline constexpr int SaveList = 400;                // Save a Sonolux
inline constexpr int Saving = 401;                  // Saving...
inline constexpr int SelectList = 402;              // Select a Sonolux
inline constexpr int RemoveSelectionFromList = 403; // Remove selection from Sonolux
inline constexpr int DisplayLyrics = 404;           // Display lyrics
inline constexpr int LyricsPleaseWait = 405;        // Please wait...
inline constexpr int SelectFolderToScan = 406;      // Select a folder from which you want to scan
inline constexpr int EnterTitleBeforeSavingLyrics =
    407;                                 // To save lyrics, you must first enter the track's title
inline constexpr int SaveCdLyrics = 408; // Save lyrics - CD-Audio
inline constexpr int ImportLyricsTitle = 409; // Import lyrics
inline constexpr int LyricsFileFilter =
    410; // Lyrics (*.rtf;*.doc;*.txt;*.doc;*.diz;*.nfo;*.txk)|*.rtf;...
inline constexpr int EnterArtistBeforeSavingLyrics =
    411;                                  // To save lyrics, you must first enter the artist's name
inline constexpr int SaveLyricsFor = 412; // Save lyrics for
inline constexpr int SaveLyrics = 413;    // Save lyrics
inline constexpr int SeekInFile = 414;    // Go forward/backward in file
inline constexpr int PlayF2 = 418;        // Play (F2)
inline constexpr int PreviousF3 = 419;    // Previous (F3)
inline constexpr int NextF4 = 420;        // Next (F4)
inline constexpr int CaptureFrame = 421;  // Capture to BMP format (Ctrl + X)
inline constexpr int StopEsc = 422;       // Stop (Esc)
inline constexpr int SaveToWave = 423;    // Save to WAVE format
inline constexpr int AddSelectionToList = 435;      // Add selection to Sonolux
inline constexpr int AddAllToList = 436;            // Add all to Sonolux
inline constexpr int ScanFrom = 440;                // Scan from...
inline constexpr int RenameCurrentFile = 445;       // Rename current file
inline constexpr int TrashCurrentFile = 446;        // Send current file to recycled bin
inline constexpr int RemoveCurrentFile = 447;       // Remove current file from Sonolux
inline constexpr int AboutProgram = 448;            // About Orvane Sonolux
inline constexpr int DisplayType = 451;             // Display type
inline constexpr int SortOrder = 452;               // Sort order
inline constexpr int FindFile = 453;                // Find a file
inline constexpr int Commands = 454;                // Commands
inline constexpr int Screenshot = 455;              // Screenshot
inline constexpr int VideoSize = 456;               // Size
inline constexpr int SizeHalf = 457;                // Half
inline constexpr int SizeQuarterScreen = 458;       // 1/4 screen
inline constexpr int SizeHalfScreen = 459;          // 1/2 screen
inline constexpr int SizeMaximised = 460;           // Maximized
inline constexpr int SizeFullScreen = 461;          // Fullscreen
inline constexpr int SizeCustom = 462;              // Custom
inline constexpr int VideoSpeed = 463;              // Speed
inline constexpr int SpeedSlowest = 464;            // Slowest
inline constexpr int SpeedFastest = 465;            // Fastest
inline constexpr int ControlBar = 466;              // Control bar
inline constexpr int CenterWindow = 467;            // Center
inline constexpr int OnTop = 468;                   // On top
inline constexpr int UnknownKaraokeFormat = 469;    // Unknown karaoke format
inline constexpr int ImportLyrics = 470;            // Import lyrics
inline constexpr int DeleteLyrics = 471;            // Delete lyrics
inline constexpr int Remove = 474;                  // Remove
inline constexpr int DisplayMode = 476;             // Display
inline constexpr int Colours = 477;                 // Colors
inline constexpr int Gradient = 478;                // Gradient
inline constexpr int Wallpaper = 479;               // Wallpaper
inline constexpr int ChoosePicture = 480;           // Choose picture
inline constexpr int AssociatedPicture = 481;       // Associated picture
inline constexpr int SelectBackgroundPicture = 482; // Select a background picture
inline constexpr int UpdateInformation = 483;       // Update informations
inline constexpr int PrepareSyllables = 484;        // 1. Prepare syllables
inline constexpr int StartPlaying = 485;            // 2. Start playing
inline constexpr int StopStep = 486;                // 4. Stop
inline constexpr int SyllableAdvice =
    487; // It is advised to separate all syllables with the characte...
inline constexpr int SaveSyncFile = 488;     // Save synchronization file
inline constexpr int TestSyncFile = 489;     // Test synchronization file
inline constexpr int SyncFileNotFound = 490; // Synchronization file not found
inline constexpr int SaveSyncFileBeforeTest =
    491; // You must save the synchronization file before you can tes...
inline constexpr int SyncFileNotSaved =
    492; // Warning ! The synchronization file has not been saved. Do...
inline constexpr int NoSoundOutput =
    499; // No sound output could be opened: Sonolux plays without so...
inline constexpr int SelectExternalPrograms = 500; // Select external programs
inline constexpr int LaunchWith = 501;             // Launch with...
inline constexpr int FileAssociation = 505;        // File association
inline constexpr int SetDefault = 506;             // Set default
inline constexpr int UseAllTypesByDefault =
    507;                                    // Do you want to use, by default, all supported files ?
inline constexpr int DoYouWant = 508;       // Do you want
inline constexpr int ToBeDefaultList = 509; // to be the default list ?
inline constexpr int ConfirmRemovePreferences =
    513; // This will delete all previously saved preferences. Contin...
inline constexpr int Uninstall = 516;         // Uninstall
inline constexpr int AddRemove = 517;         // Add/remove
inline constexpr int RemovePreferences = 518; // Remove preferences

} // namespace sonolux::Text
