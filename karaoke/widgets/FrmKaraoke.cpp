/*
 * Builds the karaoke player window: a drawing area, a bar of transport buttons, a position slider,
 * colour, background and display-type choices, and two panels for the song's information and
 * picture that fold away. Transport and slider actions go to the port; display choices are
 * gathered by settings() into a KarSettings that is handed to the view. StartKaraokeDisplay loads
 * the track's picture, paints the background and starts the view, while ApplyKaraokeSettings
 * repaints and re-sends the settings after each change. ApplyKaraokeSettings does nothing while
 * loading_ is set during construction. Key presses and double clicks on the drawing area are
 * routed here through the event filter, and choices are kept in the preferences.
 */
#include "karaoke/widgets/FrmKaraoke.h"

#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "karaoke/KaraokeDisplayTypes.h"
#include "karaoke/KaraokeFontHeight.h"
#include "platform/Folders.h"
#include "platform/PathHelpers.h"
#include "resources/SkinArt.h"
#include "tags/GenreTable.h"
#include "tags/TagBlock.h"
#include "ui/widgets/HoverFrameWatch.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <limits>

namespace sonolux::karaoke {
namespace {

// Window sizes are stored in twips at 15 per pixel, so a stored width of 11400 opens as 760
// pixels.
constexpr int kTwipsPerPixel = 15;

// The values follow the order of the items added to Combo2, whose index is stored as "KarDisplay".
enum Background
{
    Gradient = 0,
    Wallpaper = 1,
    ChosenPicture = 2,
    TrackPicture = 3,
};

// Colours are stored as integers with red in the lowest byte and blue in bits 16 to 23; 0x0000FF
// is red and 16777215 is white.
QColor fromBgr(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

quint32 toBgr(const QColor& c)
{
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

// The "bgr" property is what settings() and chooseColour read the colour back from; the stylesheet
// only shows it.
void paintSwatch(QPushButton* button, quint32 bgr)
{
    button->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(fromBgr(bgr).name()));
    button->setProperty("bgr", bgr);
}

QToolButton* toolButton(QWidget* parent, const QString& objectName, const QString& tip,
                        const char* picture)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setIcon(SkinArt::toolbarIcon(QLatin1String(picture)));
    b->setAutoRaise(true);
    return b;
}

// Places a caption and its edit side by side at the given row, in column and column + 1; edits of
// 4 characters or fewer, such as the year, get the narrow width.
QLineEdit* field(QWidget* parent, const QString& objectName, const QString& caption, int maxLength,
                 QGridLayout* grid, int row, int column)
{
    auto* label = new QLabel(caption, parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(maxLength > 4 ? 150 : 50);
    edit->setAccessibleName(caption);
    label->setBuddy(edit);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

} // namespace

// Looks for gif, then jpg, then bmp named like the track with its extension swapped, first in
// imagesFolder and then in the track's own folder; the first file that exists wins, and the result
// is empty when none does. "song.mp3" tries "song.gif", "song.jpg", "song.bmp"; a name without a
// dot gets one appended. A folder that comes out empty is skipped.
QString TrackPicturePath(const QString& trackPath, const QString& imagesFolder)
{
    const QString name = FileNameOf(trackPath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name + QLatin1Char('.') : name.left(dot + 1);
    for (const QString& folder : {AddBackslash(imagesFolder), FolderOf(trackPath)})
        for (const char* ext : {"gif", "jpg", "bmp"}) {
            const QString candidate = folder + base + QLatin1String(ext);
            if (!folder.isEmpty() && FileExists(candidate))
                return candidate;
        }
    return {};
}

FrmKaraoke::FrmKaraoke(KaraokePlayerPort& port, QWidget* parent)
    : QWidget(parent, Qt::Window), port_(port)
{
    setObjectName(QStringLiteral("frmKaraoke"));
    setWindowTitle(QStringLiteral("Karaoke !"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The wait cursor stays until the end of the constructor, where it is restored.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    karDest_ = new QWidget(this);
    karDest_->setObjectName(QStringLiteral("KarDest"));
    karDest_->setAccessibleName(QStringLiteral("Karaoke"));
    karDest_->setMinimumSize(200, 80);
    karDest_->setFocusPolicy(Qt::StrongFocus);
    karDest_->setAttribute(Qt::WA_OpaquePaintEvent);
    // Lets this window take the drawing area's double clicks and key presses before the area
    // handles them.
    karDest_->installEventFilter(this);
    outer->addWidget(karDest_, 1);

    picMAIN_ = new QWidget(this);
    picMAIN_->setObjectName(QStringLiteral("picMAIN"));
    auto* panel = new QHBoxLayout(picMAIN_);
    panel->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(picMAIN_, 0);

    // The bar that is always shown.
    auto* bar = new QWidget(picMAIN_);
    bar->setObjectName(QStringLiteral("picKarBar"));
    auto* barGrid = new QGridLayout(bar);
    // Room on the right for the arrows' frames.
    barGrid->setContentsMargins(0, 0, 3, 0);
    auto* tools = new QHBoxLayout();
    // Each entry gives the object name suffix, a text id (0 when there is none), a fallback
    // caption used when the text comes out empty, the icon name and the action; an empty action
    // leaves the button greyed.
    const struct
    {
        const char* name;
        int text;
        const char* fallback;
        const char* picture;
        std::function<void()> action;
    } buttons[] = {
        {"Options", 0, "Options", "options", [this] { port_.showOptionsMenu(); }},
        {"Stop", Text::StopEsc, "Stop (Echap)", "stop", [this] { port_.closeMedia(); }},
        {"Pause", 0, "Pause (F1)", "pause", [this] { port_.transportCommand(1); }},
        {"Play", Text::PlayF2, "Lecture (F2)", "play", [this] { port_.transportCommand(2); }},
        {"Previous", Text::PreviousF3, "Précédent (F3)", "previous",
         [this] { port_.transportCommand(3); }},
        {"Next", Text::NextF4, "Suivant (F4)", "next", [this] { port_.transportCommand(4); }},
        // The program has no wave recorder yet: the button keeps its place,
        // greyed.
        {"Record", Text::SaveToWave, "Enregistrer au format WAVE", "record", {}},
    };
    for (const auto& b : buttons) {
        const QString text = b.text ? LoadText(b.text) : QString();
        auto* button = toolButton(bar, QStringLiteral("tbrControl_%1").arg(QLatin1String(b.name)),
                                  text.isEmpty() ? QString::fromUtf8(b.fallback) : text, b.picture);
        // The action is copied into the lambda because the buttons array is local and ends with
        // the constructor.
        const auto action = b.action;
        button->setEnabled(bool(action));
        connect(button, &QToolButton::clicked, this, [this, action] {
            action();
            // Focus goes back to the drawing area so the keyboard shortcuts keep reaching
            // keyPressEvent through the filter.
            karDest_->setFocus();
        });
        tools->addWidget(button);
    }
    slider1_ = new QSlider(Qt::Horizontal, bar);
    slider1_->setObjectName(QStringLiteral("Slider1"));
    slider1_->setAccessibleName(QStringLiteral("Position"));
    slider1_->setMinimumWidth(160);
    connect(slider1_, &QSlider::sliderPressed, this, [this] {
        // While sliderHeld_ is set, setSliderValue leaves the handle where the user is dragging
        // it.
        sliderHeld_ = true;
        port_.sliderPressed();
    });
    connect(slider1_, &QSlider::sliderMoved, this, [this](int v) { port_.sliderMoved(v); });
    connect(slider1_, &QSlider::sliderReleased, this, [this] {
        sliderHeld_ = false;
        port_.sliderReleased(slider1_->value());
        karDest_->setFocus();
    });
    tools->addWidget(slider1_, 1);
    barGrid->addLayout(tools, 0, 0, 1, 6);

    barGrid->addWidget(new QLabel(LoadText(Text::Colours), bar), 1, 0);
    picColorOFF_ = new QPushButton(bar);
    picColorOFF_->setObjectName(QStringLiteral("picColorOFF"));
    picColorOFF_->setAccessibleName(LoadText(Text::Colours) + QStringLiteral(" 1"));
    picColorOFF_->setToolTip(picColorOFF_->accessibleName());
    picColorOFF_->setFixedSize(22, 18);
    picColorON_ = new QPushButton(bar);
    picColorON_->setObjectName(QStringLiteral("picColorON"));
    picColorON_->setAccessibleName(LoadText(Text::Colours) + QStringLiteral(" 2"));
    picColorON_->setToolTip(picColorON_->accessibleName());
    picColorON_->setFixedSize(22, 18);
    paintSwatch(picColorOFF_, quint32(ReadPrefInt(QStringLiteral("ColorOFF"), 0)));
    paintSwatch(picColorON_, quint32(ReadPrefInt(QStringLiteral("ColorON"), 16777215)));
    connect(picColorOFF_, &QPushButton::clicked, this, [this] { chooseColour(false); });
    connect(picColorON_, &QPushButton::clicked, this, [this] { chooseColour(true); });
    barGrid->addWidget(picColorOFF_, 1, 1);
    barGrid->addWidget(picColorON_, 1, 2);

    combo2_ = new QComboBox(bar);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setAccessibleName(LoadText(Text::AssociatedPicture));
    for (int text : {Text::Gradient, Text::Wallpaper, Text::ChoosePicture, Text::AssociatedPicture})
        combo2_->addItem(LoadText(text));
    barGrid->addWidget(combo2_, 1, 3);

    auto* typeLabel = new QLabel(LoadText(Text::DisplayMode), bar);
    barGrid->addWidget(typeLabel, 1, 4);
    combo4_ = new QComboBox(bar);
    combo4_->setObjectName(QStringLiteral("Combo4"));
    combo4_->setAccessibleName(LoadText(Text::DisplayMode));
    typeLabel->setBuddy(combo4_);
    // A language offset of 1000 selects language 1 and the English caption; any other offset
    // selects 0.
    const int language = LanguageOffset() == 1000 ? 1 : 0;
    combo4_->addItem(language ? QStringLiteral("0- (None)") : QStringLiteral("0- (Aucun)"));
    // Display-type names are asked of the view from 1 upward until it returns false, at most 255,
    // so each combo index equals the display type that settings() passes on.
    for (int index = 1; index < 256; ++index) {
        QString name;
        if (!view_.getinternalbmp(quint8(index), quint8(language), &name))
            break;
        combo4_->addItem(QStringLiteral("%1- %2").arg(index).arg(name));
    }
    barGrid->addWidget(combo4_, 1, 5);

    foldPicture_ = new QToolButton(bar);
    foldPicture_->setObjectName(QStringLiteral("Label2_1"));
    foldPicture_->setAccessibleName(QStringLiteral("Image"));
    foldPicture_->setToolTip(QStringLiteral("Image"));
    foldPicture_->setAutoRaise(true);
    foldInfo_ = new QToolButton(bar);
    foldInfo_->setObjectName(QStringLiteral("Label2_2"));
    foldInfo_->setAccessibleName(QStringLiteral("Informations"));
    foldInfo_->setToolTip(QStringLiteral("Informations"));
    foldInfo_->setAutoRaise(true);
    // The arrows draw no frame of their own: the window's hover and pressed
    // frames go round them, two pixels out.
    auto* frames = new HoverFrameWatch(this);
    for (QToolButton* arrow : {foldPicture_, foldInfo_}) {
        arrow->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; }"));
        arrow->setFixedSize(16, 16);
        frames->watch(arrow, arrow->width() + 4, true);
    }
    // Showing the picture part also unfolds the information part, and folding the information part
    // folds the picture part too; see the two setters.
    connect(foldPicture_, &QToolButton::clicked, this,
            [this] { setPicturePartShown(!picturePartShown_); });
    connect(foldInfo_, &QToolButton::clicked, this, [this] { setInfoPartShown(!infoPartShown_); });
    barGrid->addWidget(foldInfo_, 0, 6);
    barGrid->addWidget(foldPicture_, 1, 6);
    panel->addWidget(bar);

    // The song's information, which folds away.
    picKarBar2_ = new QWidget(picMAIN_);
    picKarBar2_->setObjectName(QStringLiteral("picKarBar2"));
    auto* info = new QGridLayout(picKarBar2_);
    info->setContentsMargins(0, 0, 0, 0);
    txtTitle_ =
        field(picKarBar2_, QStringLiteral("txtTitle"), LoadText(Text::Title), 30, info, 0, 0);
    txtArtist_ =
        field(picKarBar2_, QStringLiteral("txtArtist"), LoadText(Text::Artist), 30, info, 1, 0);
    txtAlbum_ =
        field(picKarBar2_, QStringLiteral("txtAlbum"), QStringLiteral("Album"), 30, info, 2, 0);
    txtYear_ = field(picKarBar2_, QStringLiteral("txtYear"), LoadText(Text::Year), 4, info, 0, 2);
    txtComment_ =
        field(picKarBar2_, QStringLiteral("txtComment"), LoadText(Text::Comment), 30, info, 1, 2);
    auto* genreLabel = new QLabel(LoadText(Text::Genre), picKarBar2_);
    info->addWidget(genreLabel, 2, 2);
    combo1_ = new QComboBox(picKarBar2_);
    combo1_->setObjectName(QStringLiteral("combo1"));
    combo1_->setAccessibleName(LoadText(Text::Genre));
    genreLabel->setBuddy(combo1_);
    QStringList genres;
    FillGenreList(genres);
    combo1_->addItems(genres);
    info->addWidget(combo1_, 2, 3);
    cboFonts_ = new QFontComboBox(picKarBar2_);
    cboFonts_->setObjectName(QStringLiteral("CboFonts"));
    cboFonts_->setAccessibleName(QStringLiteral("Police"));
    cboFonts_->setCurrentIndex(-1);
    info->addWidget(cboFonts_, 3, 0, 1, 4);
    panel->addWidget(picKarBar2_);

    // The track's picture, which folds away.
    picPIC_ = new QWidget(picMAIN_);
    picPIC_->setObjectName(QStringLiteral("picPIC"));
    auto* pic = new QVBoxLayout(picPIC_);
    pic->setContentsMargins(0, 0, 0, 0);
    image1_ = new QLabel(picPIC_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setAccessibleName(QStringLiteral("Image"));
    image1_->setFixedSize(125, 97);
    image1_->setScaledContents(true);
    image1_->setFrameShape(QFrame::Panel);
    image1_->setFrameShadow(QFrame::Sunken);
    auto* associate = new QPushButton(LoadText(Text::AssociatePicture), picPIC_);
    associate->setObjectName(QStringLiteral("Label2_0"));
    associate->setFlat(true);
    connect(associate, &QPushButton::clicked, this, &FrmKaraoke::associatePicture);
    pic->addWidget(image1_);
    pic->addWidget(associate);
    panel->addWidget(picPIC_);
    panel->addStretch(1);

    // Where a refused track's name shows: over the drawing area, not in a box.
    refused_ = new QLabel(karDest_);
    refused_->setObjectName(QStringLiteral("lblRefused"));
    refused_->setAlignment(Qt::AlignCenter);
    refused_->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
    refused_->hide();
    // A large file is read on a worker: its information, or its refusal,
    // shows once it has been read.
    connect(&view_, &KaraokeView::loaded, this, [this](bool accepted) {
        fillInformation(accepted);
        showRefusal(!accepted);
    });

    // Both panels start folded.
    setPicturePartShown(false);
    setInfoPartShown(false);

    // Stored indexes are clamped to the combos' ranges so a stale preference cannot select a
    // missing item. They are set before the change handlers are connected, so these first values
    // are not written back; backgroundChanged then runs while loading_ is still set, so it opens
    // no file dialog.
    combo4_->setCurrentIndex(
        std::clamp(ReadPrefInt(QStringLiteral("Bouncing"), kBouncingBallDisplayType), 0,
                   combo4_->count() - 1));
    combo2_->setCurrentIndex(std::clamp(ReadPrefInt(QStringLiteral("KarDisplay"), 0), 0, 3));
    backgroundChanged(combo2_->currentIndex());
    connect(combo2_, &QComboBox::currentIndexChanged, this, [this](int mode) {
        WritePrefInt(QStringLiteral("KarDisplay"), mode);
        backgroundChanged(mode);
    });
    connect(combo4_, &QComboBox::currentIndexChanged, this, [this](int index) {
        WritePrefInt(QStringLiteral("Bouncing"), index);
        ApplyKaraokeSettings();
        karDest_->setFocus();
    });
    connect(cboFonts_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        WritePref(QStringLiteral("KarFont"), font.family());
        ApplyKaraokeSettings();
    });

    // The view is stopped before StartKaraokeDisplay starts it again below.
    view_.stop_kar();
    copySliderRange();

    // Only the stored size is kept; the window opens centred.
    const int w = ReadPrefInt(QStringLiteral("KarWidth"), 0) / kTwipsPerPixel;
    const int h = ReadPrefInt(QStringLiteral("KarHeight"), 0) / kTwipsPerPixel;
    // A missing size (0) or one under 400 by 250 pixels falls back to 760 by 480.
    resize(w >= 400 && h >= 250 ? QSize(w, h) : QSize(760, 480));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    StartKaraokeDisplay();
    QApplication::restoreOverrideCursor();
    // Only from here on do setting changes repaint the background and reach the view.
    loading_ = false;
    runState().KaraokeWindowOpen = true;
}

FrmKaraoke::~FrmKaraoke()
{
    runState().KaraokeWindowOpen = false;
}

// Gathers the current widget state for the view. KarFond is the address of karFond_ itself, which
// paintBackground replaces, so the view sees each new background. Slots 0 and 3 get the first
// colour and slots 1 and 2 the second.
KarSettings FrmKaraoke::settings() const
{
    KarSettings s;
    s.KarDest = karDest_;
    s.KarFond = const_cast<QImage*>(&karFond_);
    s.Width = karDest_->width();
    s.Height = karDest_->height();
    s.FontHeight = KaraokeFontHeight(s.Width, s.Height);
    const quint32 off = picColorOFF_->property("bgr").toUInt();
    const quint32 on = picColorON_->property("bgr").toUInt();
    s.Colors[0] = off;
    s.Colors[1] = on;
    s.Colors[2] = on;
    s.Colors[3] = off;
    // An index of -1, when nothing is selected, becomes display type 0.
    s.DisplayType = quint8(std::max(0, combo4_->currentIndex()));
    return s;
}

void FrmKaraoke::paintBackground()
{
    // The background is 1.3 times as tall as the drawing area and at least 1 by 1 pixel; a 600 by
    // 200 area gives a 600 by 260 image. Gradient mode runs from dark blue down to purple; every
    // other mode fills black and tiles picture2_ from the top left, leaving plain black when there
    // is no picture.
    const QSize size(std::max(1, karDest_->width()), std::max(1, int(karDest_->height() * 1.3)));
    karFond_ = QImage(size, QImage::Format_RGB32);
    QPainter p(&karFond_);
    if (combo2_->currentIndex() == Gradient) {
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, QColor(16, 20, 80));
        g.setColorAt(1, QColor(100, 24, 110));
        p.fillRect(karFond_.rect(), g);
    } else {
        p.fillRect(karFond_.rect(), Qt::black);
        if (!picture2_.isNull())
            for (int y = 0; y < size.height(); y += picture2_.height())
                for (int x = 0; x < size.width(); x += picture2_.width())
                    p.drawImage(x, y, picture2_);
    }
}

bool FrmKaraoke::StartKaraokeDisplay()
{
    LoadTrackPicture();
    paintBackground();
    const QString path = port_.karaokePath();
    // The font picked in the combo wins; otherwise the stored "KarFont", or Arial when none is
    // stored.
    const QString font =
        cboFonts_->currentIndex() >= 0
            ? cboFonts_->currentFont().family()
            : ReadPref(QStringLiteral("KarFont"), QStringLiteral("Arial")).trimmed();
    KarSettings s = settings();
    // An empty karaoke path counts as refused without asking the view.
    const bool accepted = !path.isEmpty() && view_.init_kar(s, path, font);
    fillInformation(accepted);
    const QString track = port_.currentPath();
    setWindowTitle(QStringLiteral("Karaoke : ") + FileNameOf(track));
    showRefusal(!accepted);
    return accepted;
}

void FrmKaraoke::showRefusal(bool refused)
{
    const QString track = port_.currentPath();
    // The label shows only for a non-empty track, but its text and geometry are set either way so
    // it fits the area when it next appears.
    refused_->setVisible(refused && !track.isEmpty());
    refused_->setText(FileNameOf(track) + QLatin1Char('\n') + LoadText(Text::UnknownKaraokeFormat));
    refused_->setGeometry(karDest_->rect());
    karDest_->update();
}

// The fields are cleared first and stay empty for a refused track. For a path ending in lowercase
// "kok" that holds a tag block, the fields come from the tag: year 0 shows empty, and the genre is
// matched by name ignoring case, the last match winning and the combo left as it is when none
// matches. Otherwise the view's information is used.
void FrmKaraoke::fillInformation(bool accepted)
{
    for (QLineEdit* e : {txtTitle_, txtArtist_, txtAlbum_, txtYear_, txtComment_})
        e->clear();
    if (!accepted)
        return;
    const QString path = port_.karaokePath();
    if (path.endsWith(QLatin1String("kok"))) {
        const QByteArray tag = ReadTagBlock(path);
        if (!tag.isEmpty()) {
            const TagRecord record = ParseTagRecord(tag);
            txtTitle_->setText(record.Title.trimmed());
            txtArtist_->setText(record.Artist.trimmed());
            txtAlbum_->setText(record.Album.trimmed());
            txtYear_->setText(record.Year ? QString::number(record.Year) : QString());
            txtComment_->setText(record.Comment.trimmed());
            for (int i = 0; i < combo1_->count(); ++i)
                if (combo1_->itemText(i).compare(record.GenreName, Qt::CaseInsensitive) == 0)
                    combo1_->setCurrentIndex(i);
            return;
        }
    }
    QString information, title, artist, kind;
    view_.GetKarInfos(&information, &title, &artist, &kind);
    title = title.trimmed();
    artist = artist.trimmed();
    // A title shorter than 2 characters is replaced by the file name without its extension,
    // "song.kar" giving "song"; an artist shorter than 2 characters becomes the unknown-author
    // text, and the genre is cleared.
    if (title.size() < 2) {
        const QString name = FileNameOf(port_.currentPath());
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        title = dot < 0 ? name : name.left(dot);
    }
    txtTitle_->setText(title);
    txtArtist_->setText(artist.size() < 2 ? LoadText(Text::UnknownAuthor) : artist);
    combo1_->setCurrentIndex(-1);
}

void FrmKaraoke::ApplyKaraokeSettings()
{
    // Construction sets up the widgets first; repainting and reaching the view then wait until
    // loading_ is cleared.
    if (loading_)
        return;
    paintBackground();
    const QString font =
        cboFonts_->currentIndex() >= 0
            ? cboFonts_->currentFont().family()
            : ReadPref(QStringLiteral("KarFont"), QStringLiteral("Arial")).trimmed();
    KarSettings s = settings();
    view_.Modification(s, font);
    refused_->setGeometry(karDest_->rect());
    karDest_->update();
}

void FrmKaraoke::LoadTrackPicture()
{
    const QString track = port_.currentPath();
    // The Images folder under the program folder is searched before the track's own folder.
    const QString found = TrackPicturePath(track, ProgramFolder() + QStringLiteral("/Images"));
    trackPicture_ = found.isEmpty() ? QImage() : QImage(found);
    image1_->setPixmap(trackPicture_.isNull() ? QPixmap() : QPixmap::fromImage(trackPicture_));
    // In track-picture mode the background follows the newly loaded picture.
    if (combo2_ && combo2_->currentIndex() == TrackPicture)
        picture2_ = trackPicture_;
}

void FrmKaraoke::backgroundChanged(int mode)
{
    switch (mode) {
    case Wallpaper:
        picture2_ = port_.wallpaper();
        break;
    // During construction the stored "KarPic" is used without a dialog; afterwards the user is
    // asked, and cancelling leaves the previous background picture in place while the combo still
    // shows this mode.
    case ChosenPicture: {
        QString path = ReadPref(QStringLiteral("KarPic"), QString());
        if (!loading_) {
            const QString chosen = QFileDialog::getOpenFileName(
                this, LoadText(Text::SelectBackgroundPicture), path,
                QStringLiteral("Images (*.BMP;*.GIF;*.JPG) (*.bmp *.BMP *.gif *.GIF *.jpg *.JPG "
                               "*.jpeg *.png)"));
            if (chosen.isEmpty())
                break;
            path = chosen;
            WritePref(QStringLiteral("KarPic"), path);
        }
        picture2_ = path.isEmpty() ? QImage() : QImage(path);
        break;
    }
    case TrackPicture:
        picture2_ = trackPicture_;
        break;
    default:
        picture2_ = QImage();
    }
    // Every mode, the cancelled dialog included, ends by repainting and re-sending the settings.
    ApplyKaraokeSettings();
}

void FrmKaraoke::chooseColour(bool on)
{
    QPushButton* box = on ? picColorON_ : picColorOFF_;
    const QColor chosen = QColorDialog::getColor(fromBgr(box->property("bgr").toUInt()), this);
    // A cancelled dialog returns an invalid colour, and nothing changes.
    if (!chosen.isValid())
        return;
    const quint32 bgr = toBgr(chosen);
    paintSwatch(box, bgr);
    WritePrefInt(on ? QStringLiteral("ColorON") : QStringLiteral("ColorOFF"), int(bgr));
    ApplyKaraokeSettings();
}

// Copies the chosen picture into Images under the track's base name with the chosen extension in
// lower case, "song.mp3" with "Pic.JPG" giving "Images/song.jpg", then reloads the picture.
// Nothing happens without a current track or when the dialog is cancelled.
void FrmKaraoke::associatePicture()
{
    const QString track = port_.currentPath();
    if (track.isEmpty())
        return;
    const QString chosen = QFileDialog::getOpenFileName(
        this, LoadText(Text::SelectPicture), QString(),
        QStringLiteral("Images (*.bmp *.BMP *.gif *.GIF *.jpg *.JPG)"));
    if (chosen.isEmpty())
        return;
    const QString name = FileNameOf(track);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name + QLatin1Char('.') : name.left(dot + 1);
    const QString target =
        ProgramFolder() + QStringLiteral("/Images/") + base + ExtensionOf(chosen).toLower();
    // The old file is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    QFile::copy(chosen, target);
    LoadTrackPicture();
}

void FrmKaraoke::SendPos(qint64 ms)
{
    // The position is clamped to 0..2147483647 ms before it is narrowed to 32 bits, so negative or
    // oversized values cannot wrap.
    view_.SendPos(qint32(std::clamp<qint64>(ms, 0, std::numeric_limits<qint32>::max())));
}

void FrmKaraoke::setSliderValue(qint64 ms)
{
    // Updates are skipped while the user holds the handle, and the blocker keeps this programmatic
    // move from emitting the slider's signals.
    if (!sliderHeld_) {
        const QSignalBlocker quiet(slider1_);
        slider1_->setValue(int(ms));
    }
}

// Clamps the port's range into int with the maximum never below the minimum; the page step is a
// tenth and the single step a hundredth of the span, at least 1. A range of 0 to 240000 ms gives
// steps of 24000 and 2400.
void FrmKaraoke::copySliderRange()
{
    const KaraokePlayerPort::PositionRange range = port_.positionRange();
    const int minimum = int(std::clamp<qint64>(range.minimum, 0, std::numeric_limits<int>::max()));
    const int maximum =
        int(std::clamp<qint64>(range.maximum, minimum, std::numeric_limits<int>::max()));
    slider1_->setRange(minimum, maximum);
    slider1_->setPageStep(std::max(1, (maximum - minimum) / 10));
    slider1_->setSingleStep(std::max(1, (maximum - minimum) / 100));
}

// Keeps the rule that the picture part is shown only together with the information part.
void FrmKaraoke::setPicturePartShown(bool shown)
{
    picturePartShown_ = shown;
    picPIC_->setVisible(shown);
    foldPicture_->setArrowType(shown ? Qt::LeftArrow : Qt::RightArrow);
    if (shown && !infoPartShown_)
        setInfoPartShown(true);
}

// Folding the information part folds the picture part with it, keeping the same rule from the
// other side.
void FrmKaraoke::setInfoPartShown(bool shown)
{
    infoPartShown_ = shown;
    picKarBar2_->setVisible(shown);
    foldInfo_->setArrowType(shown ? Qt::UpArrow : Qt::DownArrow);
    if (!shown && picturePartShown_)
        setPicturePartShown(false);
}

void FrmKaraoke::setFullScreen(bool on)
{
    // Full screen hides the whole bottom panel and drops the margins, so the drawing area fills
    // the screen.
    picMAIN_->setVisible(!on);
    layout()->setContentsMargins(on ? QMargins() : QMargins(8, 8, 8, 8));
    if (on)
        showFullScreen();
    else
        showNormal();
    karDest_->setFocus();
}

void FrmKaraoke::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplyKaraokeSettings();
}

void FrmKaraoke::closeEvent(QCloseEvent* event)
{
    // Geometry is saved in twips only for a normal window, so a minimised or full-screen size
    // never becomes the stored one.
    if (!isMinimized() && !isFullScreen()) {
        WritePrefInt(QStringLiteral("KarLeft"), x() * kTwipsPerPixel);
        WritePrefInt(QStringLiteral("KarTop"), y() * kTwipsPerPixel);
        WritePrefInt(QStringLiteral("KarWidth"), width() * kTwipsPerPixel);
        WritePrefInt(QStringLiteral("KarHeight"), height() * kTwipsPerPixel);
    }
    runState().KaraokeWindowOpen = false;
    // The view is stopped as the window closes; WA_DeleteOnClose then deletes the window.
    view_.stop_kar();
    event->accept();
}

void FrmKaraoke::keyPressEvent(QKeyEvent* event)
{
    // F1 to F4 send transport commands 1 to 4, matching the Pause, Play, Previous and Next
    // buttons; F11 toggles full screen.
    const auto command = [this](int n) { port_.transportCommand(n); };
    switch (event->key()) {
    case Qt::Key_Escape:
        // Full screen is left first; otherwise Escape stops, as its button says.
        if (isFullScreen())
            setFullScreen(false);
        else
            port_.closeMedia();
        break;
    case Qt::Key_F1:
        command(1);
        break;
    case Qt::Key_F2:
        command(2);
        break;
    case Qt::Key_F3:
        command(3);
        break;
    case Qt::Key_F4:
        command(4);
        break;
    case Qt::Key_F11:
        setFullScreen(!isFullScreen());
        break;
    default:
        // Keys not listed go to the base class, and focus is left as it is.
        QWidget::keyPressEvent(event);
        return;
    }
    karDest_->setFocus();
}

bool FrmKaraoke::eventFilter(QObject* watched, QEvent* event)
{
    // Double clicks toggle full screen, and key presses are handled by keyPressEvent and consumed,
    // so the drawing area never handles them itself.
    if (watched == karDest_) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            setFullScreen(!isFullScreen());
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sonolux::karaoke
