/*
 * Exercises the formats filter dialog, the MCI setup wizard and the formats installer through
 * their widgets, each test inside a FreshConfiguration so win.ini, system.ini and the settings
 * store are private to it. ScriptedDialogs replaces the question and message hooks of
 * formatsDialogs(), answering every prompt without a user and recording its text. texts and
 * selectTexts read and select list items by their text. The tests click buttons by object name,
 * emit list signals or send mouse events, then compare lists, labels, playback calls and stored
 * settings. Most tests call RegisterMciExtensions first so the MCI extension keys exist.
 */
#include "FormatsTestSupport.h"

#include "core/TextTable.h"
#include "formats/FormatFilter.h"
#include "formats/MciRegistrations.h"
#include "formats/widgets/FormatsDialogs.h"
#include "formats/widgets/FormatsInstaller.h"
#include "formats/widgets/FrmFiltre.h"
#include "formats/widgets/MCIsetup.h"
#include "media/mci/MciApi.h"
#include "platform/IniProfile.h"
#include "playback/PlaybackFormats.h"
#include "ui/Sono.h"

#include "tests/support/fakes/RecordingPlayback.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/WaveFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace sonolux;
using sonolux::test::FreshConfiguration;

namespace {

// Answers every question with `answer` and records the texts shown.
struct ScriptedDialogs
{
    // The lambdas capture this, so the hooks must be reset before the object goes away, as the
    // destructor does. A second live instance replaces the first one's hooks.
    explicit ScriptedDialogs(bool answer = true)
    {
        // Every question gets the same answer, and its text is appended so tests can check both
        // the wording and the number of prompts.
        formatsDialogs().question = [this, answer](QWidget*, const QString&, const QString& text) {
            questions.append(text);
            return answer;
        };
        // Icons go into a parallel list, so messages[i] and icons[i] come from the same call.
        formatsDialogs().message = [this](QWidget*, QMessageBox::Icon icon, const QString&,
                                          const QString& text) {
            messages.append(text);
            icons.append(icon);
        };
    }
    ~ScriptedDialogs() { ResetFormatsDialogs(); }
    QStringList questions;
    QStringList messages;
    QList<QMessageBox::Icon> icons;
};

// Returns item texts in display order, ready to compare with the filter's AvailableTypes() or
// UsedTypes().
QStringList texts(const QListWidget* list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

// The selection is cleared first so only the wanted items end up selected. Wanted texts that are
// absent from the list are silently ignored.
void selectTexts(QListWidget* list, const QStringList& wanted)
{
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        if (wanted.contains(list->item(i)->text()))
            list->item(i)->setSelected(true);
}

} // namespace

TEST(FrmFiltre, ArrowsDoubleClicksMenusAndTheApplyRefusal)
{
    FreshConfiguration config;
    RegisterMciExtensions();
    FormatFilter filter;
    filter.LoadFormatFilter();
    FrmFiltre dialog(filter);
    ScriptedDialogs dialogs;

    // A freshly loaded filter shows its own available and used types, the [All] set and all
    // sixteen module slots checked.
    EXPECT_EQ(texts(dialog.availableList()), filter.AvailableTypes());
    EXPECT_EQ(texts(dialog.usedList()), filter.UsedTypes());
    EXPECT_EQ(dialog.setCombo()->currentText(), QStringLiteral("[All]"));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(dialog.moduleCheck(i)->isChecked());

    dialog.button(QStringLiteral("cmdAddRem(3)"))->click(); // <<<
    EXPECT_EQ(dialog.usedList()->count(), 0);
    selectTexts(dialog.availableList(), {"wav", "mid"});
    // The used list reads mid, wav whatever order the texts were given in, because selectTexts
    // walks the list's own order.
    dialog.button(QStringLiteral("cmdAddRem(0)"))->click(); // >
    EXPECT_EQ(texts(dialog.usedList()), (QStringList{"mid", "wav"}));

    // A double click on an available type adds it, on a used type removes it.
    QListWidgetItem* ogg =
        dialog.availableList()->findItems(QStringLiteral("ogg"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(ogg);
    // The signal is emitted directly rather than simulating a double click, so no item geometry or
    // visible window is needed.
    emit dialog.availableList()->itemDoubleClicked(ogg);
    // ogg lands between mid and wav, so an added type is kept in sorted order rather than
    // appended.
    EXPECT_EQ(texts(dialog.usedList()), (QStringList{"mid", "ogg", "wav"}));
    // item(0) is mid here, the first entry of the sorted used list.
    emit dialog.usedList()->itemDoubleClicked(dialog.usedList()->item(0));
    EXPECT_EQ(texts(dialog.usedList()), (QStringList{"ogg", "wav"}));

    // The pop-up menu offers "Ajouter" on the available list, "Enlever" on the used one.
    dialog.show();
    // The dialog was shown just above so the menu can become visible. A right-button release on
    // either list's viewport opens the same shared menu. On the used list only the second action,
    // removal, is enabled.
    QTest::mouseRelease(dialog.usedList()->viewport(), Qt::RightButton);
    QMenu* menu = dialog.addRemoveMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());
    EXPECT_TRUE(menu->actions().at(1)->isEnabled());
    // The menu is hidden before the second release so its next opening is observed afresh. The
    // same QMenu object is reused for both lists.
    menu->hide();
    QTest::mouseRelease(dialog.availableList()->viewport(), Qt::RightButton);
    EXPECT_TRUE(menu->actions().at(0)->isEnabled());
    EXPECT_FALSE(menu->actions().at(1)->isEnabled());
    menu->hide();

    // Emptied, Apply is refused with the warning and the dialog stays.
    dialog.removeAll();
    // Command1(0) is Apply and Command1(1) is Cancel.
    dialog.button(QStringLiteral("Command1(0)"))->click();
    // Exactly one warning and nothing else is shown, so the refusal goes no further than the
    // message.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first(), LoadText(Text::ChooseAtLeastOneType));
    EXPECT_EQ(dialogs.icons.first(), QMessageBox::Warning);
    EXPECT_TRUE(dialog.isVisible());

    // Cancel brings the list of the last Apply back and hides the dialog.
    dialog.button(QStringLiteral("Command1(1)"))->click();
    EXPECT_FALSE(dialog.isVisible());
    // No Apply has succeeded, so the used list goes back to the state it was loaded in.
    EXPECT_EQ(texts(dialog.usedList()), filter.AvailableTypes());
}

// A changed MOD slot closes the open track only while it plays; a paused
// or stopped one stays as it is, and a change of the MP3 switch alone
// closes nothing.
TEST(FrmFiltre, AChangedModSlotClosesOnlyAPlayingTrack)
{
    FreshConfiguration config;
    RegisterMciExtensions();
    FormatFilter filter;
    filter.LoadFormatFilter();
    FrmFiltre dialog(filter);
    ScriptedDialogs dialogs;
    // Each case says whether the fake playback reports playing, whether MOD slot 3 is toggled, and
    // how many closeAll calls are expected.
    const struct
    {
        bool playing;
        bool changeSlot;
        int closes;
    } cases[] = {{false, true, 0}, {true, true, 1}, {true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "playing " << c.playing << ", slot " << c.changeSlot);
        // A new RecordingPlayback per case keeps call counts from carrying over between cases.
        test::RecordingPlayback playback;
        playback.playing = c.playing;
        // The same dialog is reopened for every case, so toggles build up. Slot 3 goes off in case
        // one and back on in case two, each a change from the last Apply. The MP3 switch flips in
        // all three cases, which lets case three check that it alone closes nothing.
        dialog.open();
        if (c.changeSlot)
            dialog.moduleCheck(3)->toggle();
        dialog.mp3Check()->toggle();
        dialog.button(QStringLiteral("Command1(0)"))->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(playback.closeAllCalls, c.closes);
    }
}

TEST(FrmFiltre, SaveDeleteAndDefaultAskFirst)
{
    FreshConfiguration config;
    FormatFilter filter;
    filter.LoadFormatFilter();
    FrmFiltre dialog(filter);
    {
        // Answering no leaves no saved set. The question is the title text followed by the typed
        // name and " ?".
        ScriptedDialogs no(false);
        dialog.setCombo()->setEditText(QStringLiteral("Jazz"));
        dialog.saveSetAs();
        EXPECT_EQ(no.questions,
                  QStringList{LoadText(Text::SaveSetUnderTitle) + QStringLiteral("Jazz ?")});
        EXPECT_TRUE(filter.savedSetNames().isEmpty());
    }
    ScriptedDialogs yes;
    // The set saved next holds only mp3.
    dialog.removeAll();
    filter.addUsed({"mp3"});
    dialog.setCombo()->setEditText(QStringLiteral("Jazz"));
    dialog.saveSetAs();
    // Saving JAZZ after Jazz is treated as the same name. The replace question is asked, the
    // stored name takes the new spelling, and one set and one combo entry remain.
    dialog.setCombo()->setEditText(QStringLiteral("JAZZ"));
    dialog.saveSetAs();
    EXPECT_EQ(yes.questions.last(), QStringLiteral("JAZZ") + LoadText(Text::AlreadyExistsReplace));
    EXPECT_EQ(filter.savedSetNames(), QStringList{"JAZZ"});
    EXPECT_EQ(dialog.setCombo()->count(), 1);

    // The default question names the set from the combo's edit text.
    dialog.setDefault();
    EXPECT_EQ(yes.questions.last(),
              LoadText(Text::DoYouWant) + QStringLiteral("JAZZ") + LoadText(Text::ToBeDefaultList));
    EXPECT_EQ(filter.defaultSetName(), QStringLiteral("JAZZ"));

    // [All] is not a saved set. Making it the default asks a different question and clears the
    // default name to an empty string.
    dialog.setCombo()->setEditText(QStringLiteral("[All]"));
    dialog.setDefault();
    EXPECT_EQ(yes.questions.last(), LoadText(Text::UseAllTypesByDefault));
    EXPECT_EQ(filter.defaultSetName(), QString());

    // Delete does nothing unless a saved set is named.
    const qsizetype asked = yes.questions.size();
    dialog.deleteSet();
    EXPECT_EQ(yes.questions.size(), asked);
    // Lower-case jazz still finds JAZZ, and the question quotes the text as typed.
    dialog.setCombo()->setEditText(QStringLiteral("jazz"));
    dialog.deleteSet();
    EXPECT_EQ(yes.questions.last(), LoadText(Text::DeleteTheTitle) + QStringLiteral("jazz ?"));
    EXPECT_TRUE(filter.savedSetNames().isEmpty());
    EXPECT_EQ(dialog.setCombo()->count(), 0);
}

TEST(MCIsetup, ListsDevicesDescribesDriversAndFlagsUnknownDevices)
{
    FreshConfiguration config;
    RegisterMciExtensions();
    // 000 points at a device with no driver in the [mci] section, while mpg points at a device
    // spelled in lower case.
    WriteIniString(config.winIni(), QStringLiteral("mci extensions"), QStringLiteral("000"),
                   QStringLiteral("ghostdevice"));
    WriteIniString(config.winIni(), QStringLiteral("mci extensions"), QStringLiteral("mpg"),
                   QStringLiteral("mpegvideo"));
    ScriptedDialogs dialogs;
    MCIsetup wizard;
    // fill() loads the extensions and selects the first row, which triggers the missing-driver
    // report at once.
    wizard.fill();

    // "000" sorts first: selected at opening, it is reported.
    ASSERT_GT(wizard.extensionList()->count(), 10);
    EXPECT_EQ(wizard.extensionList()->currentItem()->text(), QStringLiteral("000"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The message is the missing-driver text followed by the device name and ") !".
    EXPECT_EQ(dialogs.messages.first(),
              LoadText(Text::MciDriverMissing) + QStringLiteral("ghostdevice) !"));
    EXPECT_EQ(wizard.driverLabel()->text(),
              QStringLiteral("Attention : ghostdevice") + LoadText(Text::NotAnInstalledMciDriver));
    EXPECT_EQ(wizard.associationLabel()->text(), LoadText(Text::FilesOfType) +
                                                     QStringLiteral("000") +
                                                     LoadText(Text::NotCorrectlyConfigured));

    // A device type spelled in another case still finds its device.
    const auto row = [&wizard](const QString& text) {
        return wizard.extensionList()->row(
            wizard.extensionList()->findItems(text, Qt::MatchExactly).value(0));
    };
    // Changing the current row refreshes the combo and labels. The combo shows the registered
    // spelling MPEGVideo, and the association label shows the extension in upper case.
    wizard.extensionList()->setCurrentRow(row(QStringLiteral("mpg")));
    EXPECT_EQ(wizard.deviceCombo()->currentText(), QStringLiteral("MPEGVideo"));
    EXPECT_EQ(wizard.associationLabel()->text(),
              LoadText(Text::AssociatedWithFiles) + QStringLiteral("MPG"));
    EXPECT_EQ(wizard.driverLabel()->text(),
              QStringLiteral("mciqtz.drv") + MciDriverDescription(QStringLiteral("mciqtz.drv")));
    // Still one message: only the unknown device selected at opening was reported.
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST(MCIsetup, AChangedDeviceTypePlaysTheExtensionAtOnceAndAfterARestart)
{
    FreshConfiguration config;
    RegisterMciExtensions();
    sonolux::test::FixtureFolder folder;
    // A WAVE file under the karaoke extension: the sequencer cannot play it.
    const QString file = folder.write(QStringLiteral("tone.kar"),
                                      sonolux::test::MakeWave(sonolux::test::WaveTone{}));
    const QString open = QStringLiteral("open \"%1\" alias W").arg(file);
    // Before the change the open fails with a non-zero error, since kar is mapped to the
    // sequencer.
    ASSERT_NE(mciSendString(open), 0);

    ScriptedDialogs dialogs;
    MCIsetup wizard;
    wizard.fill();
    wizard.extensionList()->setCurrentItem(
        wizard.extensionList()->findItems(QStringLiteral("kar"), Qt::MatchExactly).value(0));
    // findText matches exactly and case-sensitively by default, so the device name must be spelled
    // as listed.
    wizard.deviceCombo()->setCurrentIndex(
        wizard.deviceCombo()->findText(QStringLiteral("waveaudio")));
    // The change is written only after the question, which ScriptedDialogs answers yes.
    wizard.applyChange();
    EXPECT_EQ(dialogs.questions.last(), LoadText(Text::ConfirmAssociation) + QStringLiteral("kar") +
                                            LoadText(Text::To) + QStringLiteral("waveaudio ?"));

    // At once: the audio engine opens it.
    ASSERT_EQ(mciSendString(open), 0);
    QString type;
    mciSendString(QStringLiteral("capability W device type"), &type);
    EXPECT_EQ(type, QStringLiteral("waveaudio"));
    // The alias is closed so the open after the restart can reuse W.
    mciSendString(QStringLiteral("close W"));
    // Only that key changed.
    EXPECT_EQ(
        ReadIniString(config.winIni(), QStringLiteral("mci extensions"), QStringLiteral("mid")),
        QStringLiteral("sequencer"));

    // After a restart: the registrations leave the choice alone.
    RegisterMciExtensions();
    ASSERT_EQ(mciSendString(open), 0);
    mciSendString(QStringLiteral("close W"));
}

TEST(FormatsInstaller, TheEngineChoosesItsDeviceFromTheAppliedFilter)
{
    FreshConfiguration config;
    Sono sono;
    // After installation formatsDialog() returns the dialog that the File Formats action opens.
    InstallFormats(sono);
    FrmFiltre* dialog = formatsDialog();
    ASSERT_TRUE(dialog);
    // Asks the engine which device would play an extension, given the current MOD extension table
    // and MP3 switch.
    const auto choice = [](const char* extension) {
        return ChooseDevice(QLatin1String(extension), playbackFormats().modExtensionTable(),
                            playbackFormats().mp3LibrarySwitch());
    };
    // With the default filter, mod goes to the plugin and mp3 to the library.
    EXPECT_EQ(choice("mod"), DeviceChoice::ModPlugin);
    EXPECT_EQ(choice("mp3"), DeviceChoice::Mp3Library);

    // The menu item opens the dialog; unchecking and applying changes the engine's choice.
    sono.action(MainAction::FileFormats)->trigger();
    EXPECT_TRUE(dialog->isVisible());
    // Slot 3 covers mod but not xm. After Apply, mod falls back to MCI while xm stays with the
    // plugin, and with the MP3 switch off mp3 goes to MCI with tag reading.
    dialog->moduleCheck(3)->setChecked(false);
    dialog->mp3Check()->setChecked(false);
    dialog->button(QStringLiteral("Command1(0)"))->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(choice("mod"), DeviceChoice::Mci);
    EXPECT_EQ(choice("xm"), DeviceChoice::ModPlugin);
    EXPECT_EQ(choice("mp3"), DeviceChoice::MciWithTag);
    // formatFilter() is shared beyond this test, so all sixteen slots are set back on, with true
    // as the second argument.
    formatFilter().apply(
        [] {
            std::array<bool, 16> all{};
            all.fill(true);
            return all;
        }(),
        true);
}
