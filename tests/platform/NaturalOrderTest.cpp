#include "platform/NaturalOrder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace sonolux;

namespace {

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

int compareUtf8(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return CompareNaturally(std::string_view(x.constData(), std::size_t(x.size())),
                            std::string_view(y.constData(), std::size_t(y.size())));
}

// Names as an album, a download folder and a few awkward cases hold them, in
// the order a file manager lists them.
const QStringList kListed = {
    QStringLiteral("01 - Intro.mp3"),
    QStringLiteral("1 - Intro.mp3"),
    QStringLiteral("2 - Rain.mp3"),
    QStringLiteral("02b.mp3"),
    QStringLiteral("10 - Coda.mp3"),
    QStringLiteral("99 bottles.mp3"),
    QStringLiteral("100 bottles.mp3"),
    QStringLiteral("18446744073709551616 digits past 64 bits.mp3"),
    QStringLiteral("Abba.mp3"),
    QStringLiteral("abba2.mp3"),
    QStringLiteral("Abba10.mp3"),
    QStringLiteral("Écho.mp3"),
    QStringLiteral("ete.mp3"),
    QStringLiteral("Été.mp3"),
    QStringLiteral("étoile.mp3"),
    QStringLiteral("Track 1.mp3"),
    QStringLiteral("track 2.mp3"),
    QStringLiteral("Track 3.mp3"),
    QStringLiteral("track 9.mp3"),
    QStringLiteral("Track 10.mp3"),
    QStringLiteral("track 11.mp3"),
    QStringLiteral("Track 20.mp3"),
    QStringLiteral("track10a.mp3"),
    QStringLiteral("zebra.mp3"),
    QStringLiteral("Ωmega.mp3"),
    QStringLiteral("日本.mp3"),
    QStringLiteral("😀 smile.mp3"),
};

} // namespace

TEST(NaturalOrder, PairsCompareAsAFileManagerListsThem)
{
    const struct
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"track 2", "track 10", -1},  // numbers by value
        {"track 10", "Track 2", 1},   // case aside
        {"TRACK 2", "track 2", -1},   // alike: then by the characters' codes
        {"track 2", "track 2", 0},    // only the same name is equal
        {"track 02", "track 2", -1},  // alike by value: then "0" before "2"
        {"track 007", "track 8", -1}, // leading zeros do not make a number larger
        {"a1b2", "a1b10", -1},        // every run of digits counts
        {"a", "a1", -1},              // a shorter name first
        {"1", "a", -1},               // a number sorts as '0' among characters
        {" x", "1", -1},              // a blank before numbers, as in ASCII
        {"_x", "1", 1},               // and '_' after them
        {"Éa", "eb", -1},             // accents aside
        {"é", "f", -1},               // not after every ASCII letter
        {"x\xc3\xa9", "xf", -1},      // the same in UTF-8 bytes written in
        {"zz", "\xe6\x97\xa5", -1},   // other scripts after Latin
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(CompareNaturally(a, b)), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(sign(CompareNaturally(b, a)), -c.expected) << c.b << " / " << c.a;
        EXPECT_EQ(sign(compareUtf8(a, b)), c.expected) << c.a << " / " << c.b << " (UTF-8)";
    }
}

TEST(NaturalOrder, SortingAnyArrivalOrderGivesTheListedOrder)
{
    std::mt19937 random(24);
    for (int round = 0; round < 20; ++round) {
        QStringList names = kListed;
        std::shuffle(names.begin(), names.end(), random);
        std::sort(names.begin(), names.end(), NaturallyBefore);
        EXPECT_EQ(names, kListed);

        std::vector<QByteArray> bytes;
        for (const QString& name : kListed)
            bytes.push_back(name.toUtf8());
        std::shuffle(bytes.begin(), bytes.end(), random);
        std::sort(bytes.begin(), bytes.end(), [](const QByteArray& a, const QByteArray& b) {
            return CompareNaturally(std::string_view(a.constData(), std::size_t(a.size())),
                                    std::string_view(b.constData(), std::size_t(b.size()))) < 0;
        });
        QStringList decoded;
        for (const QByteArray& name : bytes)
            decoded.append(QString::fromUtf8(name));
        EXPECT_EQ(decoded, kListed);
    }
}

// A sort over an order that is not consistent may read outside the range it
// sorts. Every triple of awkward names keeps the order transitive.
TEST(NaturalOrder, IsATotalOrderOverAwkwardNames)
{
    QStringList names = kListed;
    names << QStringLiteral("") << QStringLiteral("0") << QStringLiteral("00")
          << QStringLiteral("000a") << QStringLiteral("0a") << QStringLiteral("a0")
          << QStringLiteral("a00") << QStringLiteral("a0b") << QStringLiteral("a 0")
          << QStringLiteral("a-1") << QStringLiteral("a.1") << QStringLiteral("A1")
          << QStringLiteral("²") << QStringLiteral("2") << QStringLiteral("١٢")
          << QStringLiteral("ß") << QStringLiteral("ss") << QString(QChar(0xd800))
          << QStringLiteral("9999999999999999999999") << QStringLiteral("10000000000000000000000");
    for (const QString& a : names) {
        EXPECT_EQ(CompareNaturally(a, a), 0);
        for (const QString& b : names) {
            const int ab = sign(CompareNaturally(a, b));
            ASSERT_EQ(ab, -sign(CompareNaturally(b, a)))
                << a.toStdString() << " " << b.toStdString();
            if (a != b) {
                ASSERT_NE(ab, 0) << a.toStdString() << " " << b.toStdString();
            }
            for (const QString& c : names) {
                if (ab < 0 && CompareNaturally(b, c) < 0) {
                    ASSERT_LT(CompareNaturally(a, c), 0)
                        << a.toStdString() << " < " << b.toStdString() << " < " << c.toStdString();
                }
            }
        }
    }
}

TEST(NaturalOrder, BytesThatAreNotUtf8StillCompareConsistently)
{
    const std::string names[] = {"caf\xe9",    "caf\xc3\xa9", "cafe", "caf\xe9 2",
                                 "caf\xe9 10", "\xff",        "\xc3", "a\xe2\x82"};
    for (const std::string& a : names)
        for (const std::string& b : names) {
            const int ab = sign(CompareNaturally(a, b));
            EXPECT_EQ(ab, -sign(CompareNaturally(b, a)));
            EXPECT_EQ(ab == 0, a == b);
        }
    EXPECT_LT(CompareNaturally(std::string("caf\xe9 2"), std::string("caf\xe9 10")), 0);
}
