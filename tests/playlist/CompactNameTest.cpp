#include "playlist/CompactName.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace sonolux;

// Names give back exactly what went in, whichever way they are stored:
// one byte a character up to U+00FF, two beyond, surrogate pairs intact.
TEST(CompactName, GivesBackEveryNameAsItCame)
{
    const std::vector<QString> names = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("Track 0001 - Song 12345.mp3"),
        QString::fromUtf8("Café déjà vu ÿ.ogg"),           // Latin-1, one byte each
        QString::fromUtf8("Ēnd of the Latin-1 range.mid"), // U+0112: two bytes each
        QString::fromUtf8("日本語の歌.flac"),
        QString::fromUtf8("emoji \xF0\x9F\x8E\xB5 note.wav"),
        QString(QChar(0xff)) + QChar(0x100),
        QString(300, QLatin1Char('x')),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const CompactName compact(name);
        EXPECT_EQ(compact.toString(), name);
        EXPECT_EQ(compact.size(), name.size());
        EXPECT_EQ(compact.isEmpty(), name.isEmpty());

        CompactName copy(compact);
        EXPECT_EQ(copy.toString(), name);
        CompactName moved(std::move(copy));
        EXPECT_EQ(moved.toString(), name);
        EXPECT_TRUE(copy.isEmpty()); // NOLINT(bugprone-use-after-move): moved-from is empty

        CompactName assigned(QStringLiteral("something else entirely"));
        assigned = compact;
        EXPECT_EQ(assigned.toString(), name);
        assigned = assigned; // NOLINT(misc-redundant-expression): self-assignment keeps it
        EXPECT_EQ(assigned.toString(), name);
        assigned = QStringView(QStringLiteral("Ω"));
        EXPECT_EQ(assigned.toString(), QStringLiteral("Ω"));
        assigned = std::move(moved);
        EXPECT_EQ(assigned.toString(), name);
    }
}
