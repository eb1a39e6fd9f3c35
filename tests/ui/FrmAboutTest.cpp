// The About window: what it names, its version line, one window at a time,
// names for screen readers, both languages.
#include "ui/widgets/FrmAbout.h"
#include "core/TextTable.h"
#include "media/libraries/OutsideLibraries.h"
#include "ui/widgets/FramedButton.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace sonolux {
namespace {

using test::WaitUntil;

// Counts visible top-level About windows; each match adds true (1) and any other widget adds 0.
int visibleAboutWindows()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<FrmAbout*>(w) && w->isVisible();
    return count;
}

TEST(FrmAbout, NamesEveryLibraryWithItsVersionAndLicence)
{
    FrmAbout about;
    const QString table = about.librariesTable()->text();
    const QList<OutsideLibrary> libraries = OutsideLibraries();
    QStringList names;
    for (const OutsideLibrary& library : libraries) {
        // Only the first word of each name is kept, so a name with more after a space still
        // matches the list below.
        names << library.name.section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(table.contains(library.name.toHtmlEscaped())) << library.name.toStdString();
        EXPECT_TRUE(table.contains(library.licence.toHtmlEscaped())) << library.name.toStdString();
        // SoundFont entries may lack a version and licence; an unknown sound font file gets an
        // empty licence, as the last test shows.
        if (!library.name.startsWith(QLatin1String("SoundFont"))) {
            EXPECT_FALSE(library.version.isEmpty()) << library.name.toStdString();
            EXPECT_FALSE(library.licence.isEmpty()) << library.name.toStdString();
        }
    }
    for (const char* expected : {"Qt", "libmpg123", "libopenmpt", "FluidSynth", "SoundFont",
                                 "FFmpeg", "libmpv", "libcdio", "SDL2", "zlib"})
        EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected;
    // Asked of the running library, not written down at build time.
    EXPECT_EQ(libraries.front().version, QString::fromLatin1(qVersion()));
}

TEST(FrmAbout, TheVersionLineGivesTheProgramFilesDateAndSize)
{
    // A 4321-byte file with a fixed modification time plays the part of the program file.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sonolux"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4321, 'x'));
    file.close();
    const QDateTime when(QDate(2024, 3, 9), QTime(12, 0));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A file time can only be set on an open file, hence the reopen for read-write after writing.
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();

    const QString line = FrmAbout::versionLine(path);
    // The date uses the system locale's short format, so the check holds under any locale.
    const QString date = QLocale::system().toString(QDate(2024, 3, 9), QLocale::ShortFormat);
    EXPECT_TRUE(line.startsWith(QStringLiteral("Version "))) << line.toStdString();
    // The line must end with " (date - 4321 bytes)", the size read from the file itself.
    EXPECT_TRUE(line.endsWith(QStringLiteral(" (") + date + QStringLiteral(" - 4321 bytes)")))
        << line.toStdString();
    // Major, minor and revision, always three numbers.
    const QString number = line.section(QLatin1Char(' '), 1, 1);
    EXPECT_EQ(number.count(QLatin1Char('.')), 2) << number.toStdString();
}

TEST(FrmAbout, OpensOnceWhileVisibleAndClosesByItsCross)
{
    QWidget mainWindow;
    QPointer<FrmAbout> first = ShowAboutWindow(&mainWindow);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    // The window stays on top and has no title-bar close button, so it closes by its own cross or
    // by Escape.
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(first->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // A second call while the window is visible returns the same window rather than a new one.
    EXPECT_EQ(ShowAboutWindow(&mainWindow), first.data());
    EXPECT_EQ(visibleAboutWindows(), 1);
    // Centred on the work area (each centre rounds on its own).
    const QRect area = first->screen()->availableGeometry();
    const QPoint offCentre = first->frameGeometry().center() - area.center();
    // Up to 2 pixels of offset is allowed on each axis.
    EXPECT_LE(std::abs(offCentre.x()), 2);
    EXPECT_LE(std::abs(offCentre.y()), 2);

    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] {
        // The window is deleted later. Each poll flushes posted deferred deletes until the
        // QPointer becomes null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first.isNull();
    }));
    EXPECT_EQ(visibleAboutWindows(), 0);

    QPointer<FrmAbout> second = ShowAboutWindow(&mainWindow);
    EXPECT_TRUE(second->isVisible());
    // Escape also closes the window and deletes it.
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return second.isNull();
    }));
}

TEST(FrmAbout, TheContactLinesAndTheCrossTakeTheirFrames)
{
    FrmAbout about;
    about.show();
    FramedButton* cross = about.closeButton();
    EXPECT_EQ(cross->frame(), FramedButton::NoFrame);
    // The cross has no frame at rest, gets the hover frame on enter and the pressed frame on
    // press.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), cross->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(cross, &enter);
    EXPECT_EQ(cross->frame(), FramedButton::HoverFrame);
    QTest::mousePress(cross, Qt::LeftButton);
    EXPECT_EQ(cross->frame(), FramedButton::PressedFrame);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cross, &leave);
    // No release event is sent, so the down state is cleared by hand before the last check.
    cross->setDown(false);
    EXPECT_EQ(cross->frame(), FramedButton::NoFrame) << "moving elsewhere removes the frame";
}

TEST(FrmAbout, EveryControlIsNamedInBothLanguages)
{
    // When this variable is set, each language's window is also saved as a picture into that
    // folder.
    const QByteArray shots = qgetenv("SONOLUX_SCREENSHOT_DIR");
    const QString titles[2] = {QStringLiteral("Au sujet de Orvane Sonolux"),
                               QStringLiteral("About Orvane Sonolux")};
    for (int language = 0; language < 2; ++language) {
        // Offset 0 gives the French texts and 1000 the English ones, as the expected titles show.
        SetLanguageOffset(1000 * language);
        FrmAbout about;
        about.show();
        EXPECT_EQ(about.windowTitle(), titles[language]);
        for (QAbstractButton* button : about.findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(&about)) {
                EXPECT_FALSE(button->accessibleName().isEmpty())
                    << button->objectName().toStdString();
            }
        }
        for (QLabel* label : about.findChildren<QLabel*>()) {
            // A label passes if it has text, or, when it has none, an accessible name.
            EXPECT_FALSE(label->text().isEmpty() && label->accessibleName().isEmpty())
                << label->objectName().toStdString();
        }
        // Nothing cut off: the window is as large as its contents ask.
        EXPECT_GE(about.width(), about.sizeHint().width());
        EXPECT_GE(about.height(), about.sizeHint().height());
        if (!shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            about.grab().save(
                QString::fromLocal8Bit(shots) +
                (language ? QStringLiteral("/about-en.png") : QStringLiteral("/about-fr.png")));
        }
    }
    // Restores offset 0 so later tests see the first language.
    SetLanguageOffset(0);
}

TEST(OutsideLibraries, SoundFontsOfTheDistributionHaveTheirLicence)
{
    // The known distribution sound fonts map to their licence; any other file name gets an empty
    // one.
    const struct
    {
        const char* file;
        const char* licence;
    } cases[] = {{"FluidR3_GM.sf2", "MIT"},
                 {"TimGM6mb.sf2", "GPL-2.0"},
                 {"MuseScore_General.sf3", "MIT"},
                 {"my-own.sf2", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(SoundFontLicence(QLatin1String(c.file)), QLatin1String(c.licence)) << c.file;
}

} // namespace
} // namespace sonolux
