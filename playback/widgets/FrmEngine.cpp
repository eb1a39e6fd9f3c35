/*
 * Builds and runs the player setup dialog, whose three tabs set the MP3 decoding priorities, the
 * MOD plug-in's output options and the VU meter's look. load fills every control from stored
 * preferences and clears the change marks, and each control marks its tab when the user touches
 * it. apply saves or applies only the marked tabs, each through its own method that emits
 * tabApplied, and then clears the marks. The two decoder tabs also carry a button that opens a box
 * about the outside libraries.
 */
#include "playback/widgets/FrmEngine.h"

#include "core/Preferences.h"
#include "core/TextNumbers.h"
#include "core/TextTable.h"
#include "media/libraries/OutsideLibraries.h"
#include "media/modplug/ModPlugin.h"
#include "media/modplug/ModSettings.h"
#include "media/mp3/Mp3Library.h"
#include "platform/widgets/WorkArea.h"
#include "playback/DeviceKind.h"
#include "playback/ModBackend.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playback/VuMeterSetup.h"
#include "playback/widgets/VuMeterView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sonolux {
namespace {

// Five captions shared by both MP3 lists. An item's index is what gets stored, and that index less
// two is what goes to the decoder library.
const QStringList kPriorityCaptions = {QStringLiteral("Minimum"), QStringLiteral("Low"),
                                       QStringLiteral("Normal"), QStringLiteral("High"),
                                       QStringLiteral("Maximum")};
const char* const kModBoxCaptions[] = {"Stereo", "16 bits", "Surround", "Oversampling Off",
                                       "Loudness"};

// A box with a raised edge around a group of controls.
QFrame* RaisedBox(QWidget* parent, const char* name)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(name));
    box->setFrameStyle(QFrame::Panel | QFrame::Raised);
    box->setLineWidth(1);
    return box;
}

QLabel* Caption(const QString& text, QWidget* parent, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The list's item stored under `name`, or `fallback` when the stored number
// names no item.
int StoredItem(const char* name, int fallback, int count)
{
    // A stored number outside 0..count-1 falls back: with a count of 5, a stored 7 or -1 gives the
    // fallback.
    const int item = ReadPrefInt(QLatin1String(name), fallback, fallback);
    return item >= 0 && item < count ? item : fallback;
}

QString LibraryHtml(const OutsideLibrary& l)
{
    // Every field is HTML-escaped before it goes into the rich-text box.
    return QStringLiteral("<p><b>%1</b> %2<br>%3<br>Licence: %4</p>")
        .arg(l.name.toHtmlEscaped(), l.version.toHtmlEscaped(), l.role.toHtmlEscaped(),
             l.licence.toHtmlEscaped());
}

} // namespace

FrmEngine::FrmEngine(VuMeterView& meter, PlaybackEngine& engine, Transport& transport,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      meter_(meter), engine_(engine), transport_(transport)
{
    setObjectName(QStringLiteral("frmEngine"));
    setWindowTitle(QStringLiteral("Player Setup"));
    // Closing the dialog deletes it, so the Close button ends the object's life.
    setAttribute(Qt::WA_DeleteOnClose);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    tabs_->setAccessibleName(QStringLiteral("Player Setup"));
    // showTab and currentTab cast PlayerSetupTab to and from the tab index directly, so the order
    // the tabs are added in must match that enum.
    tabs_->addTab(buildMp3Tab(), QStringLiteral("MP3"));
    tabs_->addTab(buildModTab(), QStringLiteral("MOD Plugin"));
    tabs_->addTab(buildVuTab(), QStringLiteral("Vu-meter"));

    cmdApply_ = new QPushButton(QLatin1Char('&') + LoadText(Text::Apply), this);
    cmdApply_->setObjectName(QStringLiteral("cmdApply"));
    cmdClose_ = new QPushButton(QLatin1Char('&') + LoadText(Text::Close), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    // With auto-default off, pressing Enter in a list does not press either button.
    cmdApply_->setAutoDefault(false);
    cmdClose_->setAutoDefault(false);
    connect(cmdApply_, &QPushButton::clicked, this, &FrmEngine::apply);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdApply_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    // The fixed-size constraint gives the dialog its layout's size and keeps it from being
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // load runs last, once every control it fills exists.
    load();
}

// A decoder's tab: its library's name with the "..." button that tells about
// it, above the tab's settings box.
QWidget* FrmEngine::libraryPage(QWidget* page, QWidget* box, const QString& caption,
                                const QString& captionName, int which, const QString& library)
{
    auto* name = Caption(caption, page, captionName);
    auto* info = new QPushButton(QStringLiteral("..."), page);
    info->setObjectName(QStringLiteral("cmdInfo(%1)").arg(which));
    info->setToolTip(library);
    info->setAccessibleName(library);
    info->setFixedWidth(32);
    info->setAutoDefault(false);
    // The which index picks the slot in cmdInfo_ and, later, the library shown first: 0 for the
    // MP3 tab and 1 for the MOD tab.
    cmdInfo_[std::size_t(which)] = info;
    connect(info, &QPushButton::clicked, this, [this, which] { showLibraryInformation(which); });

    auto* head = new QHBoxLayout;
    head->addWidget(name, 1);
    head->addWidget(info);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(head);
    layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

QWidget* FrmEngine::buildMp3Tab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("picFrame(0)"));
    auto* box = RaisedBox(page, "picMP3");
    auto* grid = new QGridLayout(box);
    const int texts[] = {Text::DecoderPriority, Text::AudioOutputPriority};
    for (int i = 0; i < 2; ++i) {
        auto* label = Caption(LoadText(texts[i]), box, QStringLiteral("lblMP3(%1)").arg(i));
        auto* list = new QComboBox(box);
        list->setObjectName(QStringLiteral("cboMP3(%1)").arg(i));
        list->addItems(kPriorityCaptions);
        list->setAccessibleName(label->text());
        label->setBuddy(list);
        cboMp3_[std::size_t(i)] = list;
        grid->addWidget(label, i, 0);
        grid->addWidget(list, i, 1);
        // activated fires only on the user's choices and not on setCurrentIndex, so load does not
        // mark the tab.
        connect(list, &QComboBox::activated, this, [this] { mark(PlayerSetupTab::Mp3); });
    }
    auto* advice = Caption(LoadText(Text::DecoderPriorityAdvice), box, QStringLiteral("lblMP3(2)"));
    advice->setWordWrap(true);
    grid->addWidget(advice, 2, 0, 1, 2);

    return libraryPage(page, box, QStringLiteral("MP3 (libmpg123)"), QStringLiteral("lblMP3Lib"), 0,
                       QStringLiteral("libmpg123"));
}

QWidget* FrmEngine::buildModTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("picFrame(1)"));
    auto* box = RaisedBox(page, "picMOD");
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 5; ++i) {
        auto* check = new QCheckBox(QLatin1String(kModBoxCaptions[i]), box);
        check->setObjectName(QStringLiteral("ChkMOD(%1)").arg(i));
        check->setEnabled(false); // until the stored settings are in
        chkMod_[std::size_t(i)] = check;
        // The five boxes fill a two-column grid row by row: box i goes to row i / 2 and column i %
        // 2. Box 4 lands at (2, 0), and the rate list takes (2, 1).
        grid->addWidget(check, i / 2, i % 2);
        // clicked comes only from the user, so setChecked in load leaves the tab unmarked.
        connect(check, &QCheckBox::clicked, this, [this] { mark(PlayerSetupTab::ModPlugin); });
    }
    cboModRate_ = new QComboBox(box);
    cboModRate_->setObjectName(QStringLiteral("CboMODRate"));
    cboModRate_->setAccessibleName(QStringLiteral("Mixing rate"));
    for (const QString& caption : ModSettingsPage::kRateCaptions)
        cboModRate_->addItem(caption);
    cboModRate_->setEnabled(false);
    grid->addWidget(cboModRate_, 2, 1);
    connect(cboModRate_, &QComboBox::activated, this, [this] { mark(PlayerSetupTab::ModPlugin); });

    return libraryPage(page, box, QStringLiteral("MOD Plugin (libopenmpt)"),
                       QStringLiteral("lblModLib"), 1, QStringLiteral("libopenmpt"));
}

QWidget* FrmEngine::buildVuTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("picFrame(2)"));
    auto* box = RaisedBox(page, "picVU");
    auto* grid = new QGridLayout(box);

    const QStringList colours = {LoadText(Text::ColourWhite), LoadText(Text::ColourRed),
                                 LoadText(Text::ColourGreen), LoadText(Text::ColourBlue)};
    const struct
    {
        QString caption;
        QStringList items;
    } lists[] = {{LoadText(Text::VuBandCount), VuBandCaptions()},
                 {QStringLiteral("Amplification"), VuAmplifyCaptions()},
                 {LoadText(Text::VuGradientTo), colours},
                 {LoadText(Text::VuMeterKind), VuKindCaptions()}};
    for (int i = 0; i < 4; ++i) {
        auto* label = Caption(lists[i].caption, box, QStringLiteral("lblVU(%1)").arg(i));
        auto* list = new QComboBox(box);
        list->setObjectName(QStringLiteral("cboVU(%1)").arg(i));
        list->addItems(lists[i].items);
        list->setMaxVisibleItems(12);
        list->setAccessibleName(label->text());
        label->setBuddy(list);
        cboVu_[std::size_t(i)] = list;
        grid->addWidget(label, i, 0);
        grid->addWidget(list, i, 1);
        connect(list, &QComboBox::activated, this, [this] { mark(PlayerSetupTab::VuMeter); });
    }

    auto* pictureLabel = Caption(LoadText(Text::VuChangePicture), box, QStringLiteral("lblVU(4)"));
    cmdVu_ = new QPushButton(QLatin1Char('&') + LoadText(Text::Browse), box);
    cmdVu_->setObjectName(QStringLiteral("cmdVU"));
    cmdVu_->setAutoDefault(false);
    grid->addWidget(pictureLabel, 4, 0);
    grid->addWidget(cmdVu_, 4, 1);
    connect(cmdVu_, &QPushButton::clicked, this, &FrmEngine::browsePicture);

    auto* group = new QButtonGroup(box);
    auto* options = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* option =
            new QRadioButton(LoadText(i == 0 ? Text::VuStretched : Text::VuTruncated), box);
        option->setObjectName(QStringLiteral("optVU(%1)").arg(i));
        // Button ids 0 and 1 match optVu_'s indexes: 0 is stretched and 1 is truncated.
        group->addButton(option, i);
        optVu_[std::size_t(i)] = option;
        options->addWidget(option);
        connect(option, &QRadioButton::clicked, this, [this] { mark(PlayerSetupTab::VuMeter); });
    }
    grid->addLayout(options, 5, 0, 1, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

void FrmEngine::load()
{
    // When nothing valid is stored, the decoder list shows item 3 and the output list item 1.
    cboMp3_[0]->setCurrentIndex(StoredItem("DecodePriority", 3, 5));
    cboMp3_[1]->setCurrentIndex(StoredItem("OutputPriority", 1, 5));

    // Until the user chooses, the plug-in plays with its own defaults; the
    // page shows them rather than empty boxes and no rate.
    StoreModPluginDefaults();
    const ModSettingsPage page = LoadModSettings();
    for (std::size_t i = 0; i < chkMod_.size(); ++i) {
        chkMod_[i]->setChecked(page.ticked[i]);
        chkMod_[i]->setEnabled(page.enabled);
    }
    cboModRate_->setCurrentIndex(page.rateItem);
    cboModRate_->setEnabled(page.enabled);

    const VuPreferences vu = VuPreferences::read();
    // The item index is the band count less one, which ApplyVuSettings undoes: 8 bands show as
    // item 7.
    cboVu_[0]->setCurrentIndex(vu.bands - 1);
    cboVu_[1]->setCurrentIndex(vu.amplify);
    cboVu_[2]->setCurrentIndex(vu.colour);
    cboVu_[3]->setCurrentIndex(vu.kind);
    optVu_[vu.truncated() ? 1 : 0]->setChecked(true);

    // The marks are cleared last, so Apply right after load does nothing until the user changes
    // something.
    marks_ = {};
}

void FrmEngine::showTab(PlayerSetupTab tab)
{
    tabs_->setCurrentIndex(int(tab));
}

PlayerSetupTab FrmEngine::currentTab() const
{
    return PlayerSetupTab(tabs_->currentIndex());
}

void FrmEngine::apply()
{
    // Only tabs changed since load or the last apply are written: the VU meter first, then the MOD
    // plug-in, then MP3.
    if (marked(PlayerSetupTab::VuMeter))
        ApplyVuSettings();
    if (marked(PlayerSetupTab::ModPlugin))
        SaveModSettings();
    if (marked(PlayerSetupTab::Mp3))
        ApplyMp3Priorities();
    marks_ = {};
}

void FrmEngine::ApplyVuSettings()
{
    // Starting from the stored preferences keeps the fields this page doesn't show at their
    // values.
    VuPreferences chosen = VuPreferences::read();
    chosen.bands = cboVu_[0]->currentIndex() + 1;
    chosen.amplify = cboVu_[1]->currentIndex();
    chosen.colour = cboVu_[2]->currentIndex();
    chosen.kind = cboVu_[3]->currentIndex();
    // Stretched is stored as "0" and truncated as "-1".
    chosen.effect = optVu_[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("-1");
    meter_.ApplyVuSettings(chosen);
    emit tabApplied(PlayerSetupTab::VuMeter);
}

void FrmEngine::SaveModSettings()
{
    ModSettingsPage page;
    for (std::size_t i = 0; i < chkMod_.size(); ++i)
        page.ticked[i] = chkMod_[i]->isChecked();
    page.rateItem = cboModRate_->currentIndex();
    page.enabled = true;
    // The playing module, if any, restarts its output with the new values.
    const auto* module = dynamic_cast<const ModBackend*>(engine_.backend());
    // The handle is that of the module playing now. It is 0 when there is no backend or the
    // current backend is not a ModBackend.
    const qint32 handle = module ? module->handle() : 0;
    sonolux::SaveModSettings(page, ModPlugin::instance(), quint32(handle));
    emit tabApplied(PlayerSetupTab::ModPlugin);
}

void FrmEngine::ApplyMp3Priorities()
{
    const int decoder = cboMp3_[0]->currentIndex();
    const int output = cboMp3_[1]->currentIndex();
    // Both items are stored before the library is told, so they are kept even if the library
    // refuses them.
    WritePrefInt(QStringLiteral("DecodePriority"), decoder);
    WritePrefInt(QStringLiteral("OutputPriority"), output);
    qint32 reserved = 0;
    Mp3Library& library = Mp3Library::instance();
    // Items 0..4 become -2..+2 around Normal: Minimum gives -2 and High gives +1. A result of 0
    // counts as failure, and the library's error text is then shown in a box titled with the
    // current path, opened with open() so this method returns at once.
    if (library.changemp3priority(decoder - 2, output - 2, 0, reserved) == 0) {
        QString text;
        library.erreurmp3(text);
        auto* box = new QMessageBox(QMessageBox::Information, engine_.CurrentPath(), text,
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    // The decoder's threads take their priority when a track starts.
    if (engine_.isPlaying() && engine_.deviceKind() == kDeviceMp3)
        transport_.command(Transport::PlayCommand);
    emit tabApplied(PlayerSetupTab::Mp3);
}

QString FrmEngine::choosePicture()
{
    return QFileDialog::getOpenFileName(
        this, LoadText(Text::SelectVuPicture), QDir::currentPath(),
        QStringLiteral("Images (*.bmp *.gif *.jpg *.BMP *.GIF *.JPG)"));
}

void FrmEngine::browsePicture()
{
    // The tab is marked before the file dialog opens, so it stays marked even if the user cancels.
    mark(PlayerSetupTab::VuMeter);
    const QString path = choosePicture();
    if (path.isEmpty())
        return;
    // Stored as chosen: file names here are case-sensitive.
    WritePref(QStringLiteral("VuPic"), path);
    // The picture is stored and shown at once, without waiting for Apply.
    meter_.setPersoPicture(path);
}

void FrmEngine::showLibraryInformation(int which)
{
    // Any which other than 0 means the MOD library.
    const QString first = which == 0 ? QStringLiteral("libmpg123") : QStringLiteral("libopenmpt");
    const QList<OutsideLibrary> libraries = OutsideLibraries();
    QString html;
    // The chosen library comes first and every other one follows after a rule. If the list has no
    // entry by that name, only the others are shown.
    for (const OutsideLibrary& library : libraries) {
        if (library.name == first)
            html += LibraryHtml(library);
    }
    html += QStringLiteral("<hr><p>Sonolux also plays through:</p>");
    for (const OutsideLibrary& library : libraries) {
        if (library.name != first)
            html += LibraryHtml(library);
    }
    auto* box = new QMessageBox(QMessageBox::Information, first, html, QMessageBox::Close, this);
    box->setObjectName(QStringLiteral("LibraryInformation"));
    box->setTextFormat(Qt::RichText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void FrmEngine::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred on its first show only; later shows keep it wherever the user left it.
    if (!centred_) {
        centred_ = true;
        CentreOnWorkArea(this);
    }
}

} // namespace sonolux
