/*
 * Drives the playlist editor window through its real menus, buttons and text boxes, finding each
 * control by object name. ScriptedFrmSlx overrides the open and save dialogs and the error box, so
 * a test sets answers beforehand and then reads back what was asked and reported. Each test gets a
 * fresh window and its own fixture folder for the playlists it writes and saves.
 */
#include "slxedit/FrmSlx.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace sonolux::slxedit {
namespace {

// Gives marker bytes when the file cannot be opened, so a comparison fails showing that value
// instead of matching an empty expectation.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Menu texts carry '&' mnemonic markers; every '&' is removed so only the visible words are
// compared.
QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The window with its dialogs and message boxes replaced by answers given in
// advance, so the menu commands run as the user would run them.
class ScriptedFrmSlx : public FrmSlx
{
public:
    // Path that the open dialog returns.
    QString openAnswer;
    // Path that the save dialog returns; an empty string acts as a cancelled dialog.
    QString saveAnswer;
    // Every message that would have gone to an error box, in order.
    QStringList errors;
    int saveDialogs = 0;
    QString textWhenSaveDialogOpened;

protected:
    QString chooseOpenPath() override { return openAnswer; }
    // Records the editor text at the moment the dialog would appear, so a test can see what the
    // window did to the text before asking for a path.
    QString chooseSavePath() override
    {
        ++saveDialogs;
        textWhenSaveDialogOpened =
            findChild<QPlainTextEdit*>(QStringLiteral("RTBox1"))->toPlainText();
        return saveAnswer;
    }
    void showError(const QString& message) override { errors.append(message); }
};

class SlxeditWindow : public ::testing::Test
{
protected:
    // Records a non-fatal failure naming any control that is missing.
    template <typename T> T* control(const char* name)
    {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* action(const char* name) { return control<QAction>(name); }

    test::FixtureFolder folder;
    ScriptedFrmSlx window;
};

TEST_F(SlxeditWindow, StartsInEnglishAndSwitchesLanguage)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orvane SonoEdit"));
    EXPECT_EQ(control<QPushButton>("Command1")->text(),
              QStringLiteral("Click to find and delete :"));
    EXPECT_EQ(withoutMnemonic(control<QMenu>("mnuFile")->title()), QStringLiteral("File"));
    EXPECT_EQ(withoutMnemonic(action("mnuOpen")->text()), QStringLiteral("Open"));
    EXPECT_EQ(action("mnuOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(action("mnuSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(control<QTextEdit>("text1")->toPlainText().startsWith(
        QStringLiteral("Orvane Sonolux save in SLX files")));
    EXPECT_TRUE(control<QTextEdit>("text1")->isReadOnly());
    EXPECT_FALSE(control<QMenu>("mnuConvert")->menuAction()->isVisible());

    // mnuLang2_0 switches to French and mnuLang2_1 back to English.
    action("mnuLang2_0")->trigger();
    EXPECT_EQ(window.languageOffset(), kFrenchOffset);
    EXPECT_EQ(control<QPushButton>("Command1")->text(),
              QStringLiteral("Cliquez ici pour chercher et supprimer :"));
    EXPECT_EQ(withoutMnemonic(control<QMenu>("mnuFile")->title()), QStringLiteral("Fichier"));
    EXPECT_EQ(withoutMnemonic(action("mnuSave")->text()), QStringLiteral("Enregistrer"));
    EXPECT_EQ(withoutMnemonic(action("mnuQuit")->text()), QStringLiteral("Quitter"));
    EXPECT_EQ(withoutMnemonic(control<QMenu>("mnuConvert")->title()), QStringLiteral("Convertir"));
    EXPECT_TRUE(control<QTextEdit>("text1")->toPlainText().startsWith(
        QStringLiteral("Orvane Sonolux sauve")));

    action("mnuLang2_1")->trigger();
    EXPECT_EQ(withoutMnemonic(action("mnuQuit")->text()), QStringLiteral("Quit"));
}

TEST_F(SlxeditWindow, OpenDeleteAndSaveThroughTheMenusAndTheButton)
{
    const QString music = folder.path() + QStringLiteral("/music/");
    const QString playlist =
        folder.write(QStringLiteral("music/list.slx"),
                     (music + QStringLiteral("a.mp3\r\n\r\n") + music +
                      QStringLiteral("b.mp3\r\n") + QStringLiteral("/elsewhere/c.mp3\r\n"))
                         .toUtf8());

    window.openAnswer = playlist;
    action("mnuOpen")->trigger();
    // The search box is filled with the playlist's folder, trailing slash included.
    EXPECT_EQ(control<QLineEdit>("Text2")->text(), music);
    EXPECT_TRUE(control<QPlainTextEdit>("RTBox1")->toPlainText().startsWith(music + "a.mp3\n"));

    // Removes the folder from the start of each line; the blank line is dropped and the lines are
    // joined by single line feeds, with none at the end.
    control<QPushButton>("Command1")->click();
    EXPECT_EQ(control<QPlainTextEdit>("RTBox1")->toPlainText(),
              QStringLiteral("a.mp3\nb.mp3\n/elsewhere/c.mp3"));

    // Undo brings the text back as it was before the deletion.
    control<QPlainTextEdit>("RTBox1")->undo();
    EXPECT_TRUE(control<QPlainTextEdit>("RTBox1")->toPlainText().startsWith(music + "a.mp3\n"));
    control<QPushButton>("Command1")->click();

    // Saving normalises before the dialog opens, also when it is cancelled.
    window.saveAnswer.clear();
    action("mnuSave")->trigger();
    EXPECT_EQ(window.saveDialogs, 1);
    // Normalised before the dialog: each line now ends in a line feed inside the editor.
    EXPECT_EQ(window.textWhenSaveDialogOpened, QStringLiteral("a.mp3\nb.mp3\n/elsewhere/c.mp3\n"));
    // The cancelled save left the file as written: it still starts with the absolute folder.
    EXPECT_EQ(readAll(playlist).left(music.size()), music.toUtf8());

    window.saveAnswer = folder.file(QStringLiteral("music/relative.slx"));
    action("mnuSave")->trigger();
    // On disk each line ends in CR LF.
    EXPECT_EQ(readAll(window.saveAnswer), QByteArray("a.mp3\r\nb.mp3\r\n/elsewhere/c.mp3\r\n"));
    EXPECT_TRUE(window.errors.isEmpty());
}

// Lines the user appends and a search text typed over the proposed one are both used.
TEST_F(SlxeditWindow, UserEditsAndTypedSearchTextAreUsed)
{
    const QString playlist = folder.write(QStringLiteral("list.slx"),
                                          "D:\\music\\a.mp3\r\nd:\\music\\b.mp3\r\nE:\\c.mp3\r\n");
    ASSERT_TRUE(window.openPlaylist(playlist));
    control<QPlainTextEdit>("RTBox1")->appendPlainText(QStringLiteral("D:\\music\\typed.mp3"));
    control<QLineEdit>("Text2")->setText(QStringLiteral("D:"));
    // The search "D:" also removes "d:", while "E:" is kept.
    control<QPushButton>("Command1")->click();
    action("mnuConvertSLX")->trigger();
    EXPECT_EQ(control<QPlainTextEdit>("RTBox1")->toPlainText(),
              QStringLiteral("\\music\\a.mp3\n\\music\\b.mp3\nE:\\c.mp3\n\\music\\typed.mp3\n"));

    const QString saved = folder.file(QStringLiteral("out.slx"));
    ASSERT_TRUE(window.savePlaylistTo(saved));
    EXPECT_EQ(
        readAll(saved),
        QByteArray("\\music\\a.mp3\r\n\\music\\b.mp3\r\nE:\\c.mp3\r\n\\music\\typed.mp3\r\n"));
}

TEST_F(SlxeditWindow, WindowsPlaylistBytesSurviveTheEditor)
{
    // The bytes are not valid UTF-8, so they are read as Windows-1252 and must be written back
    // byte for byte.
    const QByteArray original("D:\\Musique\\\xE9t\xE9\xA0"
                              "1.mp3\r\nD:\\f\x81te.mp3\r\n");
    const QString playlist = folder.write(QStringLiteral("win.slx"), original);
    ASSERT_TRUE(window.openPlaylist(playlist));
    ASSERT_TRUE(window.savePlaylistTo(playlist));
    EXPECT_EQ(readAll(playlist), original);
}

TEST_F(SlxeditWindow, CommandLineOpensOnlySlxFilesAndReportsUnreadableOnes)
{
    const QString playlist = folder.write(QStringLiteral("my list.slx"), "/a/b.mp3\r\n");
    const QString other = folder.write(QStringLiteral("my list.m3u"), "/a/c.mp3\r\n");

    // An argument naming a file that does not end in .slx is ignored without an error: the editor
    // stays empty.
    window.openFromArgument(QLatin1Char('"') + other + QLatin1Char('"'));
    EXPECT_TRUE(control<QPlainTextEdit>("RTBox1")->toPlainText().isEmpty());

    window.openFromArgument(QLatin1Char('"') + playlist + QLatin1Char('"'));
    EXPECT_EQ(control<QPlainTextEdit>("RTBox1")->toPlainText(), QStringLiteral("/a/b.mp3\n"));
    // The search text is the playlist's folder followed by '/'.
    EXPECT_EQ(control<QLineEdit>("Text2")->text(), folder.path() + QLatin1Char('/'));
    EXPECT_TRUE(window.errors.isEmpty());

    // An unquoted path to a missing .slx file reports one error and keeps the text already loaded.
    window.openFromArgument(folder.file(QStringLiteral("gone.slx")));
    ASSERT_EQ(window.errors.size(), 1);
    EXPECT_TRUE(window.errors.first().startsWith(QStringLiteral("Cannot read the file:")));
    EXPECT_EQ(control<QPlainTextEdit>("RTBox1")->toPlainText(), QStringLiteral("/a/b.mp3\n"));
}

TEST_F(SlxeditWindow, FailedSaveIsReported)
{
    control<QPlainTextEdit>("RTBox1")->setPlainText(QStringLiteral("a.mp3"));
    // The folder does not exist, so the save returns false and reports exactly one error.
    EXPECT_FALSE(window.savePlaylistTo(folder.file(QStringLiteral("missing/dir/x.slx"))));
    ASSERT_EQ(window.errors.size(), 1);
    EXPECT_TRUE(window.errors.first().startsWith(QStringLiteral("Cannot save the file:")));
}

} // namespace
} // namespace sonolux::slxedit
