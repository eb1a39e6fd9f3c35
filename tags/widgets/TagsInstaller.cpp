#include "tags/widgets/TagsInstaller.h"

#include "core/CdTrackLookup.h"
#include "core/PlayerSetupWindow.h"
#include "core/Seam.h"
#include "core/TagReader.h"
#include "media/cdaudio/CdTrackFileWatcher.h"
#include "playback/PlaybackEngine.h"
#include "playback/TrackDisplay.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "playlist/Playlist.h"
#include "tags/CdDatabaseFile.h"
#include "tags/CurrentTag.h"
#include "tags/TagBlock.h"
#include "tags/TagWriteJournal.h"
#include "tags/widgets/FilePropertiesSheet.h"
#include "tags/widgets/FrmIDTag.h"
#include "tags/widgets/FrmInfoCD.h"
#include "tags/widgets/LyricsTab.h"
#include "tags/widgets/PropertiesPanel.h"
#include "ui/Sono.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>

namespace sonolux {
namespace {

// The tag of a file as the engine shows it. The engine reads the tag of the
// track it opens: that is the current tag.
std::optional<TagFields> readTagForEngine(const QString& path)
{
    bool error = false;
    const QByteArray text = ReadTagBlock(path, &error);
    if (error)
        return std::nullopt;
    const TagRecord record = ParseTagRecord(text);
    CurrentTag() = record;
    if (text.isEmpty())
        return std::nullopt;
    TagFields fields;
    fields.title = record.Title;
    fields.artist = record.Artist;
    fields.album = record.Album;
    fields.year = QString::number(record.Year);
    fields.comment = record.Comment;
    fields.genre = record.GenreName;
    // One character per byte, so the genre byte keeps its value.
    fields.rawText = QString::fromLatin1(text);
    return fields;
}

// The engine's two seams into the tags subsystem: the tag of the track it
// opens, and the CD database's names of a disc's track.
class TagSeams : public QObject, public TagReader, public CdTrackLookup
{
public:
    using QObject::QObject;
    std::optional<TagFields> readTag(const QString& path) override
    {
        return readTagForEngine(path);
    }
    CdTrackNames lookUp(const QString& identityHex, int trackIndex) override
    {
        const CdDatabaseFile database;
        return {database.artist(identityHex), database.title(identityHex),
                database.trackTitle(identityHex, trackIndex)};
    }

private:
    SeamProvision<TagReader> tags_{this};
    SeamProvision<CdTrackLookup> cd_{this};
};

// The track information windows' view of the engine and the main window.
class EngineTrackInfo : public QObject, public TrackInfoPort
{
public:
    EngineTrackInfo(Sono& sono, PlaybackEngine* engine)
        : QObject(engine), sono_(sono), engine_(engine)
    {}

    QString deviceKind() const override { return engine_->deviceKind(); }
    QString currentPath() const override { return engine_->CurrentPath(); }
    QString cdSection() const override
    {
        return CdDatabaseFile::SectionOf(engine_->trackInfo().cdIdentity);
    }
    int cdTrackCount() const override { return engine_->trackInfo().cdTrackCount; }
    int cdTrack() const override { return engine_->trackInfo().cdTrack; }
    QString query(const QString& command, const QString& item) override
    {
        return engine_->QueryCommand(command, item);
    }
    void send(const QString& command, const QString& parameters) override
    {
        engine_->SendCommand(command, parameters);
    }
    void closeMedia() override { engine_->CloseAll(); }
    // The player setup window is playback's, reached through its seam.
    void openPlayerSetup(int tab) override
    {
        if (PlayerSetupWindow* setup = Seam<PlayerSetupWindow>::provider())
            setup->openPlayerSetup(PlayerSetupTab(tab));
    }
    // The karaoke maker is the karaoke subsystem's; its menu item opens it.
    void openKaraokeMaker() override { sono_.action(MainAction::KaraokeMaker)->trigger(); }
    void showHint(const QString& hint) override { sono_.setHint(hint); }
    QString displayName() const override { return engine_->display().title(); }
    void setDisplayName(const QString& name) override
    {
        TrackDisplay& display = engine_->display();
        display.setTitle(name);
        display.setCaption(QStringLiteral("Orvane Sonolux : ") + name);
        display.setTrayTip(name.left(63));
    }
    QString entryText() const override { return engine_->entryTitle(); }
    bool playlistEmpty() const override { return engine_->playlist().count() == 0; }
    // A module without lyrics shows its own text, which often holds them.
    QString moduleInfo() override
    {
        QString text;
        engine_->modPlug().ModPlug_GetInfos(text, 32768);
        return text;
    }

private:
    Sono& sono_;
    PlaybackEngine* engine_;
};

// Keeps one caption of the engine's track display, so that the next refresh
// of the panel shows what the user just stored.
void setDisplayCaption(PlaybackEngine* engine, int index, const QString& caption)
{
    TrackProperties p = engine->display().properties();
    p.captions[index] = caption;
    engine->display().setProperties(p);
}

} // namespace

InstalledTags InstallTags(Sono& sono, const InstalledPlayback& playback)
{
    PlaybackEngine* engine = playback.engine;
    // A tag write the last run did not live to finish is undone before any
    // file is read or written again.
    UndoUnfinishedTagWrites();
    new TagSeams(engine);
    // The CD's tracks appear as files while a disc (or the disc image) is there.
    new CdTrackFileWatcher(3000, &sono);

    auto* port = new EngineTrackInfo(sono, engine);
    auto* properties = new PropertiesPanel(*port, CdDatabaseFile(), &sono);
    auto* lyrics = new LyricsTab(*port, CdDatabaseFile(), properties, &sono);
    QObject::connect(&sono, &Sono::languageChanged, lyrics, &LyricsTab::relabel);
    QTabWidget* tabs = sono.leftTabs();
    sono.setTabPane(LeftTab::Lyrics, lyrics);
    sono.setTabPane(LeftTab::Properties, properties);

    // The panel shows the engine's track display.
    auto showProperties = [engine, properties] {
        const TrackProperties& p = engine->display().properties();
        properties->setProperties(p.captions, p.hints);
    };
    QObject::connect(&engine->display(), &TrackDisplay::changed, properties, showProperties);
    showProperties();
    QObject::connect(properties, &PropertiesPanel::cdEntryWritten, properties,
                     [engine, properties](const QString&, const QString&) {
                         // All three at once: the display's change refills the panel.
                         TrackProperties p = engine->display().properties();
                         for (int i = 0; i < 3; ++i)
                             p.captions[i] = properties->caption(i);
                         engine->display().setProperties(p);
                     });
    QObject::connect(properties, &PropertiesPanel::propertiesRequested, properties,
                     [&sono](const QString& path) { ShowFileProperties(&sono, path); });

    // The tag editor, one for the run, hidden when closed.
    auto* editor = new FrmIDTag(&sono);
    editor->setWindowFlag(Qt::Window);
    auto openEditor = [engine, editor] { editor->OpenTagEditor(engine->CurrentPath()); };
    QObject::connect(properties, &PropertiesPanel::tagEditorRequested, editor, openEditor);
    QObject::connect(editor, &FrmIDTag::applied, editor,
                     [engine](const QString& title, const QString& artist, const QString& albumYear,
                              const QString& genreComment) {
                         TrackProperties p = engine->display().properties();
                         p.captions[1] = title;
                         p.captions[2] = artist;
                         p.captions[6] = albumYear;
                         p.captions[7] = genreComment;
                         engine->display().setProperties(p);
                     });

    // The CD information window lives while a CD track is open.
    auto info = std::make_shared<QPointer<FrmInfoCD>>();
    QObject::connect(properties, &PropertiesPanel::cdInformationRequested, properties,
                     [&sono, engine, port, info, properties] {
                         if (*info) {
                             (*info)->raise();
                             (*info)->activateWindow();
                             return;
                         }
                         auto* window = new FrmInfoCD(*port, CdDatabaseFile(), &sono);
                         window->setAttribute(Qt::WA_DeleteOnClose);
                         QObject::connect(
                             window, &FrmInfoCD::entryWritten, properties,
                             [engine, port, properties](const QString& key, const QString& value) {
                                 int label = -1;
                                 if (key == QLatin1String("artist"))
                                     label = 0;
                                 else if (key == QLatin1String("title"))
                                     label = 1;
                                 else if (key == CdDatabaseFile::TrackKey(port->cdTrack()))
                                     label = 2;
                                 if (label < 0)
                                     return;
                                 properties->setCaption(label, value);
                                 setDisplayCaption(engine, label, value);
                             });
                         *info = window;
                         window->show();
                     });
    QObject::connect(engine, &PlaybackEngine::cdInformationUnloadRequested, properties, [info] {
        if (*info)
            (*info)->close();
    });

    // Menu-bar items of their own, offered while the open track has a tag to
    // edit or is a CD track.
    QAction* id3Item = sono.action(MainAction::TagEditor);
    QAction* cdItem = sono.action(MainAction::CdInformation);
    QObject::connect(id3Item, &QAction::triggered, editor, openEditor);
    QObject::connect(cdItem, &QAction::triggered, properties,
                     &PropertiesPanel::cdInformationRequested);
    QObject::connect(engine, &PlaybackEngine::trackMenusChanged, id3Item,
                     [id3Item, cdItem](bool, bool id3Edit, bool cdInfo) {
                         id3Item->setVisible(id3Edit);
                         id3Item->setEnabled(id3Edit);
                         cdItem->setVisible(cdInfo);
                         cdItem->setEnabled(cdInfo);
                     });

    // The lyrics tab follows the open track while it is shown.
    auto lyricsShown = [tabs, lyrics] {
        return tabs->currentWidget() == lyrics || tabs->currentWidget()->isAncestorOf(lyrics);
    };
    QObject::connect(tabs, &QTabWidget::currentChanged, lyrics, [engine, lyrics, lyricsShown](int) {
        if (!lyricsShown())
            return;
        if (engine->playlist().count() > 0)
            lyrics->showWaiting();
        lyrics->RefreshLyrics();
    });
    QObject::connect(engine, &PlaybackEngine::opened, lyrics, [lyrics, lyricsShown] {
        if (lyricsShown())
            lyrics->RefreshLyrics();
    });

    // The main window's lyrics menu pops up over the box and formats it.
    QMenu* menu = sono.menu(MainMenu::Lyrics);
    lyrics->rtfKarak()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        lyrics->rtfKarak(), &QWidget::customContextMenuRequested, lyrics,
        [lyrics, menu](const QPoint& at) { menu->popup(lyrics->rtfKarak()->mapToGlobal(at)); });
    const std::pair<MainAction, std::function<void()>> items[] = {
        {MainAction::AlignLeft, [lyrics] { lyrics->alignLyrics(0); }},
        {MainAction::AlignCentre, [lyrics] { lyrics->alignLyrics(1); }},
        {MainAction::AlignRight, [lyrics] { lyrics->alignLyrics(2); }},
        {MainAction::Bold, [lyrics] { lyrics->styleLyrics(0); }},
        {MainAction::Italic, [lyrics] { lyrics->styleLyrics(1); }},
        {MainAction::Underline, [lyrics] { lyrics->styleLyrics(2); }},
    };
    for (const auto& [which, run] : items) {
        QAction* action = sono.action(which);
        action->setCheckable(false);
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, lyrics, run);
    }

    return {properties, lyrics};
}

} // namespace sonolux
