#pragma once

#include "slxedit/SlxEditSession.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace sonolux::slxedit {

// SLXedit's window: the information area, the delete button with the search
// text beside it, and the playlist text. The controls carry their historical
// names as object names (text1, Command1, Text2, RTBox1, mnuOpen...), which is
// how tests find them. All editing logic lives in SlxEditSession.
class FrmSlx : public QMainWindow
{
    Q_OBJECT

public:
    explicit FrmSlx(QWidget* parent = nullptr);

    // The program's argument: a playlist path, possibly in double quotes. A
    // path whose extension is not "slx" is ignored.
    void openFromArgument(const QString& argument);

    // What Open does once its dialog has given a path: the file's text goes
    // into the editor and its folder into the search text. An unreadable file
    // is reported and changes nothing.
    bool openPlaylist(const QString& path);

    // What Save does once its dialog has given a path: the editor's text is
    // normalised and written. A failed write is reported and leaves the file
    // as it was.
    bool savePlaylistTo(const QString& path);

    int languageOffset() const { return session_.languageOffset(); }
    void setLanguageOffset(int offset);

    const SlxEditSession& session() const { return session_; }

protected:
    // The dialogs; an empty answer means cancelled. Tests replace them.
    virtual QString chooseOpenPath();
    virtual QString chooseSavePath();
    virtual void showError(const QString& message);

private:
    void buildMenus();
    void buildControls();
    void applyTexts();
    void takeEditorText();
    void showPlaylistText();
    void rememberFolderOf(const QString& path);

    void onOpen();
    void onSave();
    void onDelete();
    void onConvert();

    SlxEditSession session_;
    QString dialogFolder_;

    QMenu* mnuFile_ = nullptr;
    QMenu* mnuLang_ = nullptr;
    QMenu* mnuConvert_ = nullptr;
    QAction* mnuOpen_ = nullptr;
    QAction* mnuSave_ = nullptr;
    QAction* mnuQuit_ = nullptr;
    QAction* mnuConvertSlx_ = nullptr;
    QAction* mnuFrench_ = nullptr;
    QAction* mnuEnglish_ = nullptr;
    QActionGroup* languageGroup_ = nullptr;

    QTextEdit* text1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPlainTextEdit* rtBox1_ = nullptr;
};

} // namespace sonolux::slxedit
