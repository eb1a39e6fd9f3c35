// Checks the shipped text table file itself: every line must be readable by
// the loader, every French text must have its English twin at n + 1000, and
// the texts that are joined to names at run time must keep their blanks.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>

#include <map>
#include <string>
#include <vector>

namespace {

// The English twin of French text n sits at n + 1000, so French 342 pairs with English 1342.
constexpr int kEnglishOffset = 1000;
// French numbers run from 1 to 520 and English ones from 1001 to 1520, which isTextNumber checks.
constexpr int kLastFrench = 520;
// The only French number allowed to have no English twin: FrenchAndEnglishComeInPairs requires
// 1098 to be absent, and EveryNamedTextExistsInBothLanguages skips its English check.
constexpr int kFrenchWithoutEnglish = 98;

// Result of a single pass of readTextTable, shared by every test of the suite; rejected lines
// appear only in problems, never in texts or order.
struct TextTableFile
{
    // Number to unescaped text; a later line with the same number overwrites the earlier one, so
    // duplicates are only visible through order.
    std::map<int, QString> texts;
    std::vector<int> order; // numbers in file order, duplicates included
    // One message per rejected line, prefixed "line N: ", or one message for a file that cannot be
    // opened or decoded.
    std::vector<std::string> problems;
};

// True only inside the two blocks: 520 and 1001 pass, while 0, 521 and 1000 fail.
bool isTextNumber(int n)
{
    return (n >= 1 && n <= kLastFrench) ||
           (n >= 1 + kEnglishOffset && n <= kLastFrench + kEnglishOffset);
}

// Undoes the file's escapes (\t, \n, \\); any other backslash is malformed.
bool unescape(const QString& field, QString& out)
{
    // Cleared first so the result never carries text from an earlier call; on failure out keeps
    // whatever was decoded before the bad escape.
    out.clear();
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c != u'\\') {
            out.append(c);
            continue;
        }
        // A backslash as the last character has nothing to escape, so "abc\" is malformed.
        if (++i == field.size())
            return false;
        switch (field.at(i).unicode()) {
        case u't':
            out.append(u'\t');
            break;
        case u'n':
            out.append(u'\n');
            break;
        case u'\\':
            out.append(u'\\');
            break;
        // Any other escape, such as "\r" or "\x", is rejected rather than kept as written.
        default:
            return false;
        }
    }
    return true;
}

// Reads the file as UTF-8, splits it on line feeds and turns each "number<TAB>escaped text" line
// into an entry. Each bad line is recorded in problems and skipped, so the other tests still see
// every good line. A file that cannot be opened or is not valid UTF-8 yields empty texts and a
// single problem.
TextTableFile readTextTable()
{
    TextTableFile table;
    QFile file(QStringLiteral(SONOLUX_TEXT_TABLE_FILE));
    if (!file.open(QIODevice::ReadOnly)) {
        table.problems.push_back("cannot open " + file.fileName().toStdString());
        return table;
    }
    // The whole file is decoded in one call, so hasError covers an invalid sequence anywhere in
    // it.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString content = utf8.decode(file.readAll());
    if (utf8.hasError()) {
        table.problems.push_back("the file is not valid UTF-8");
        return table;
    }
    // Only reported: parsing goes on with the lines that are there.
    if (!content.endsWith(u'\n'))
        table.problems.push_back("the last line has no line feed");

    // A final line feed leaves one empty element after the split; only that one is dropped, so a
    // blank line earlier in the file is still reported as having no number.
    QStringList lines = content.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // '#' comments are allowed only before the first other line. A blank line also ends the
    // header, because it does not start with '#'.
    bool inHeader = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // Lines are counted from 1 in the messages.
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        if (line.startsWith(u'#')) {
            if (!inHeader)
                table.problems.push_back(where + "comment after the first text");
            continue;
        }
        inHeader = false;
        if (line.endsWith(u'\r')) {
            // A carriage return would end up inside the text and hide its blanks.
            table.problems.push_back(where + "carriage return at the end");
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        // A result of -1 means there is no tab and 0 means the number is empty; both are rejected.
        // Only the first tab splits the line, so later tabs stay in the text.
        if (tab <= 0) {
            table.problems.push_back(where + "no number followed by a tab");
            continue;
        }
        bool isNumber = false;
        const QStringView digits = QStringView(line).left(tab);
        // toInt alone would also take spellings such as "+5", "-5" or "007"; the checks on the
        // first character reject them, so each number has one spelling.
        const int number = digits.toInt(&isNumber);
        if (!isNumber || digits.front() == u'+' || digits.front() == u'-' ||
            digits.front() == u'0') {
            table.problems.push_back(where + "malformed number");
            continue;
        }
        QString text;
        if (!unescape(line.mid(tab + 1), text)) {
            table.problems.push_back(where + "malformed escape");
            continue;
        }
        // Every accepted line is recorded, duplicates included, so the ordering test can catch a
        // repeated number.
        table.order.push_back(number);
        table.texts[number] = text;
    }
    return table;
}

// Reads the table once per suite instead of once per test.
class TextTableFileTest : public ::testing::Test
{
protected:
    // table() dereferences table_, so it is valid only between SetUpTestSuite and
    // TearDownTestSuite.
    static void SetUpTestSuite() { table_ = new TextTableFile(readTextTable()); }
    static void TearDownTestSuite()
    {
        delete table_;
        table_ = nullptr;
    }
    static const TextTableFile& table() { return *table_; }

private:
    static inline TextTableFile* table_ = nullptr;
};

TEST_F(TextTableFileTest, EveryLineParses)
{
    // One failure per problem, so every bad line shows up in a single run.
    for (const std::string& problem : table().problems)
        ADD_FAILURE() << problem;
    // Catches a file that yielded no texts at all.
    EXPECT_FALSE(table().texts.empty());
}

TEST_F(TextTableFileTest, NumbersAreInRangeUniqueAndAscending)
{
    // Strictly greater catches both cases: 5 then 5 is a duplicate, 7 then 6 is out of order. The
    // French block must end before the English one, so 520 followed by 1001 passes.
    int previous = 0;
    for (const int n : table().order) {
        EXPECT_TRUE(isTextNumber(n)) << n << " is outside 1-520 and 1001-1520";
        EXPECT_GT(n, previous) << n << " is a duplicate or out of order";
        previous = n;
    }
}

TEST_F(TextTableFileTest, FrenchAndEnglishComeInPairs)
{
    const auto& texts = table().texts;
    // Numbers up to 520 look for n + 1000; larger numbers look for n - 1000.
    for (const auto& [n, text] : texts) {
        if (n <= kLastFrench) {
            if (n == kFrenchWithoutEnglish)
                EXPECT_FALSE(texts.contains(n + kEnglishOffset)) << n;
            else
                EXPECT_TRUE(texts.contains(n + kEnglishOffset)) << "no English text for " << n;
        } else {
            EXPECT_TRUE(texts.contains(n - kEnglishOffset)) << "no French text for " << n;
        }
    }
}

TEST_F(TextTableFileTest, KnownTextsAreExactBlanksIncluded)
{
    // Exact strings keep leading and trailing blanks: 342 "Fichier " ends in a space and 322 "
    // (supprimé)" starts with one, because these texts are joined to names.
    const struct
    {
        int number;
        const char* text;
    } cases[] = {
        {342, "Fichier "},
        {1342, "File "},
        {301, "Le Sonolux a été supprimé !"},
        {1301, "Sonolux has been deleted !"},
        {343, "Orvane Sonolux est déjà ouvert !"},
        {1343, "Orvane Sonolux is already open !"},
        {322, " (supprimé)"},
        {1322, " (deleted)"},
        {303, " existe déjà. Souhaitez-vous le remplacer ?"},
        {1303, " already exists. Do you wish to replace it ?"},
        {304, "Enregistrer la configuration sous le titre "},
        {514, "Menu contextuel \"Scan with....\" enlevé."},
    };
    const auto& texts = table().texts;
    for (const auto& c : cases) {
        const auto found = texts.find(c.number);
        // ASSERT stops at the first missing number, because found cannot be dereferenced.
        ASSERT_NE(found, texts.end()) << "text " << c.number << " is missing";
        // toStdString yields UTF-8, which matches the UTF-8 literals of the cases.
        EXPECT_EQ(found->second.toStdString(), std::string(c.text)) << "text " << c.number;
    }
}

// Each hint from 346 to 363, except 359 and 360, must exist in both languages, start with a '0' or
// '1' flag and have text after that flag.
TEST_F(TextTableFileTest, PropertyHintsStartWithTheClickFlag)
{
    // 359 and 360 sit in the hint range but are caption pieces, not hints.
    const auto& texts = table().texts;
    for (int n = 346; n <= 363; ++n) {
        if (n == 359 || n == 360)
            continue;
        for (const int number : {n, n + kEnglishOffset}) {
            const auto found = texts.find(number);
            ASSERT_NE(found, texts.end()) << "hint " << number << " is missing";
            const QString& hint = found->second;
            // At least two characters, so the flag is followed by some text.
            ASSERT_GE(hint.size(), 2) << "hint " << number;
            EXPECT_TRUE(hint.front() == u'0' || hint.front() == u'1') << "hint " << number;
        }
    }
}

TEST_F(TextTableFileTest, EveryCaptionOfTheLanguageSwitchExists)
{
    // The numbers that the main window, the file-formats dialog and the MCI
    // wizard set again when the language changes; a missing one would leave
    // an empty menu item or tip.
    const int relabelled[] = {
        // menus
        1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33,
        34, 35, 36, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 60, 61, 62, 63, 65, 66, 67,
        68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 80, 81, 82, 83, 84, 85, 90, 91, 92, 468, 500, 501,
        505, 516, 517, 518,
        // tabs, property button and tool tips
        251, 252, 219, 427, 428, 429, 430, 431, 433, 434, 435, 436, 437, 438, 439, 440, 441, 442,
        443, 444, 445, 446, 447, 448, 449, 450, 451, 452, 453,
        // file-formats dialog and MCI wizard
        203, 204, 205, 206, 207, 208, 214, 253, 254, 255, 506};
    const auto& texts = table().texts;
    for (const int n : relabelled) {
        EXPECT_TRUE(texts.contains(n)) << "French text " << n << " is missing";
        EXPECT_TRUE(texts.contains(n + kEnglishOffset)) << "English text " << n << " is missing";
    }
}

TEST_F(TextTableFileTest, EveryNamedTextExistsInBothLanguages)
{
    // Code asks for texts by the names of core/TextNumbers.h: a name whose
    // number has no text would show an empty caption or message.
    QFile file(QStringLiteral(SONOLUX_TEXT_NUMBERS_FILE));
    // ASSERT stops here, because an unopened file would give an empty header and no names.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString header = QString::fromUtf8(file.readAll());
    // Built once. Only one-line definitions written exactly in this form are seen, so a constant
    // spelled another way is not checked.
    static const QRegularExpression definition(
        QStringLiteral(R"(inline constexpr int (\w+) = (\d+);)"));
    std::map<int, QString> names;
    const auto& texts = table().texts;
    for (auto it = definition.globalMatch(header); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        const int n = m.captured(2).toInt();
        // emplace refuses a second name for the same number; previous then points at the first
        // name.
        const auto [previous, added] = names.emplace(n, name);
        EXPECT_TRUE(added) << name.toStdString() << " and " << previous->second.toStdString()
                           << " both name text " << n;
        // Names must refer to French numbers; the English text is found through the offset.
        EXPECT_TRUE(n >= 1 && n <= kLastFrench) << name.toStdString() << " = " << n;
        EXPECT_TRUE(texts.contains(n)) << "no French text for " << name.toStdString();
        if (n != kFrenchWithoutEnglish) {
            EXPECT_TRUE(texts.contains(n + kEnglishOffset))
                << "no English text for " << name.toStdString();
        }
    }
    // Guards against the pattern matching nothing, which would let the loop pass without checking
    // anything.
    EXPECT_GT(names.size(), 100u) << "the names were not read";
}

} // namespace
