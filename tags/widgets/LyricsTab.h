#pragma once

#include "tags/CdDatabaseFile.h"
#include "tags/rtf/RichTextDocument.h"
#include "tags/widgets/TextPrompt.h"
#include "tags/widgets/TrackInfoPort.h"

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QTextEdit;
class QToolBar;

namespace sonolux {

class PropertiesPanel;

// The dialogs the lyrics tab opens; tests replace them.
struct LyricsDialogs
{
    std::function<bool(const QString& question, const QString& title)> askYesNo;
    std::function<void(const QString& text)> notify;
    TextPrompt prompt;
    std::function<void(const QString& text)> warn;        // a failure the user must know of
    std::function<QString(QWidget* parent)> chooseImport; // empty: Cancel
    // Opens a file with the program the desktop has for it; false when none did.
    std::function<bool(const QString& path)> openDocument;

    static LyricsDialogs standard();
};

// The "Paroles" tab: the track's lyrics in the rich text box rtfKarak, the
// lyrics tool bar tbrLyrics with the font list CboFonts, and the commands
// to format, import and save them.
class LyricsTab : public QWidget
{
    Q_OBJECT
public:
    LyricsTab(TrackInfoPort& port, CdDatabaseFile database, PropertiesPanel* properties,
              QWidget* parent = nullptr);

    void setDialogs(LyricsDialogs dialogs) { dialogs_ = std::move(dialogs); }
    // The alignment and style menus the tool bar's buttons 4 and 5 pop up
    // (the main window's own, when it has them).
    void setMenus(QMenu* alignment, QMenu* style);
    // The tool bar's tips in the current language.
    void relabel();

    // Lays the tab out and looks the current track's lyrics up. Large lyrics
    // files are read on a worker thread: the box says "please wait" until
    // they arrive, and a newer lookup makes an older one's result moot.
    void RefreshLyrics();
    // Shows "please wait" before a lookup that may take a while.
    void showWaiting();

    // The tool bar's commands, by button number 1 to 8.
    void runButton(int button);
    // Alignment (0 left, 1 centre, 2 right) and style (0 bold, 1 italic,
    // 2 underline) menu entries.
    void alignLyrics(int entry);
    void styleLyrics(int entry);
    void setLyricsFont(const QString& family);
    // Saves the box as RTF to the track's lyrics file; the path, or empty
    // after telling the user why nothing was saved. The box keeps its text
    // either way, and the not-found text is never saved as lyrics.
    QString saveLyrics();
    // Whether the box shows a text of ours rather than lyrics (nothing found,
    // please wait).
    bool showsPlaceholder() const;
    bool importLyrics(const QString& path);
    // A CD track's name for its lyrics and synchronisation files,
    // "[artist] - title": asks (over `dialogParent`) for the artist and the
    // title the properties panel lacks, stores the answers in the CD database
    // and makes the name the track's display name. Without an artist or an
    // album the playlist entry's text.
    QString nameCdTrack(QWidget* dialogParent);

    QTextEdit* rtfKarak() const { return rtfKarak_; }
    QToolBar* tbrLyrics() const { return tbrLyrics_; }
    QComboBox* cboFonts() const { return cboFonts_; }
    QAction* button(int number) const { return buttons_.value(number - 1); }
    QMenu* mnuKarCenter() const { return mnuKarCenter_; }
    QMenu* mnuKarStyle() const { return mnuKarStyle_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLyrics(const RichTextDocument& lyrics);
    void fillFonts();
    void updateBoxColour(bool focused);

    TrackInfoPort& port_;
    CdDatabaseFile database_;
    PropertiesPanel* properties_;
    LyricsDialogs dialogs_;
    QFrame* frameKar_;
    QTextEdit* rtfKarak_;
    QWidget* barParent2_;
    QToolBar* tbrLyrics_;
    QComboBox* cboFonts_;
    QList<QAction*> buttons_;
    QMenu* mnuKarCenter_;
    QMenu* mnuKarStyle_;
    int lookupGeneration_ = 0;
};

} // namespace sonolux
