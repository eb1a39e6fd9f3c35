/*
 * Reads RTF bytes into a RichTextDocument in one forward pass. Reader walks the input byte by byte
 * and keeps a GroupState that braces push and pop. Control words go to the font table, the colour
 * table or the text, according to the current destination. Plain bytes gather in pending_, and
 * flush() decodes them in one go with the current font's code page (or the document's) whenever
 * format, group or destination changes. Runs collect in the current paragraph, which \par and its
 * kin close; run() keeps a last unclosed paragraph and merges runs.
 */
#include "tags/rtf/RtfReader.h"

#include "tags/rtf/CodePage.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace sonolux {
namespace {

// Word processors nest a few dozen groups at most.
constexpr int kMaxDepth = 256;
// Letters past 32 are still consumed but not stored, so an over-long keyword matches nothing and
// is ignored.
constexpr int kMaxKeyword = 32;
// Ten digits fit in qint64 without overflow; further digits are consumed but do not change the
// value, which is clamped to int range afterwards.
constexpr int kMaxDigits = 10;
// RTF sizes are in half points: 24 is 12 points, the same as CharacterFormat's default.
constexpr int kDefaultHalfPoints = 24;

enum class Destination
{
    Text,
    FontTable,
    ColourTable,
    Skip
};

struct GroupState
{
    Destination destination = Destination::Text;
    int font = -1; // -1: the document's default font
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Index into colours_; format() treats 0, and any index out of range, as the default colour.
    int colour = 0;
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    int unicodeSkip = 1;
};

struct FontEntry
{
    QString name;
    int codePage = 0;
};

// Destinations whose content never reaches the lyrics text; a group that names one is skipped to
// its closing brace.
const QSet<QByteArray>& skippedDestinations()
{
    static const QSet<QByteArray> names = {
        "stylesheet",
        "info",
        "pict",
        "object",
        "objdata",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "annotation",
        "listtable",
        "revtbl",
        "rsidtbl",
        "generator",
        "themedata",
        "datastore",
        "xmlnstbl",
        "fldinst",
        "filetbl",
        "latentstyles",
        "colorschememapping",
        "listoverridetable",
        "mmathPr",
        "pgdsctbl",
        "bkmkstart",
        "bkmkend",
        "atnid",
        "atnauthor",
        "private",
        "shppict",
        "nonshppict",
        "blipuid",
        "userprops",
        "docvar",
        "template",
        "title",
        "author",
        "operator",
        "company",
        "subject",
        "keywords",
        "doccomm",
        "txe",
        "xe",
        "tc",
        "field0",
        "sp",
        "sn",
        "sv",
        "shpinst",
    };
    return names;
}

class Reader
{
public:
    explicit Reader(const QByteArray& input) : in_(input) {}

    RichTextDocument run()
    {
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlSequence();
                break;
            case '\r':
            case '\n':
                // Raw line ends are not text in RTF; only \par and its kin end paragraphs.
                break;
            default:
                textByte(c);
                break;
            }
        }
        flush();
        // A paragraph is added only if it has runs, so a trailing \par does not add an empty
        // paragraph.
        if (!current_.runs.isEmpty()) {
            current_.alignment = state_.alignment;
            doc_.paragraphs.append(current_);
        }
        doc_.normalise();
        return doc_;
    }

private:
    // Inside groups beyond the depth limit, or in a skipped destination, nothing is kept.
    bool skipping() const { return overflow_ > 0 || state_.destination == Destination::Skip; }

    void openGroup()
    {
        flush();
        skipCount_ = 0;
        // Past kMaxDepth, groups are only counted: nothing is pushed, and all their content is
        // skipped until the count returns to 0.
        if (overflow_ > 0 || stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        stack_.append(state_);
        // Marks the next token as the first in its group, which is the only place \* means
        // anything.
        groupStart_ = true;
    }

    void closeGroup()
    {
        flush();
        skipCount_ = 0;
        groupStart_ = false;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        // A font entry whose ';' is missing is finished when its group closes.
        if (state_.destination == Destination::FontTable)
            finishFontEntry();
        if (stack_.isEmpty())
            return; // a stray brace
        // The state in force before the group was opened comes back, undoing its format and
        // destination changes.
        state_ = stack_.takeLast();
    }

    void controlSequence()
    {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        // A backslash followed by anything other than a letter is a one-character control symbol.
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        QByteArray word;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            if (word.size() < kMaxKeyword)
                word += in_[pos_];
            ++pos_;
        }
        bool hasParameter = false;
        qint64 value = 0;
        bool negative = false;
        // A '-' counts as a sign only when a digit follows it.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            if (digits < kMaxDigits)
                value = value * 10 + (in_[pos_] - '0');
            ++digits;
            ++pos_;
        }
        hasParameter = digits > 0;
        if (negative)
            value = -value;
        // Example: \fs99999999999 keeps ten digits, 9999999999, which is then clamped to
        // 2147483647.
        value = std::clamp<qint64>(value, -2147483647LL, 2147483647LL);
        // A single space after a control word is its delimiter and is not text.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        controlWord(word, hasParameter, static_cast<int>(value));
    }

    void controlSymbol(char c)
    {
        const bool wasGroupStart = groupStart_;
        groupStart_ = false;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            textByte(c);
            return;
        case '\'': {
            int v = 0;
            int n = 0;
            // Takes up to two hex digits; \'4 with a single digit still gives a byte.
            while (n < 2 && pos_ < in_.size() && isHex(in_[pos_])) {
                v = v * 16 + hexValue(in_[pos_]);
                ++pos_;
                ++n;
            }
            if (n > 0)
                textByte(static_cast<char>(v), true);
            return;
        }
        case '*':
            // An optional destination: skipped, as nothing we read lives in one.
            if (wasGroupStart)
                enterDestination(Destination::Skip);
            return;
        case '~':
            textChar(QChar(0x00A0));
            return;
        case '_':
            textChar(QLatin1Char('-'));
            return;
        case '\r':
        case '\n':
            // A backslash before a raw line end acts like \par.
            controlWord("par", false, 0);
            return;
        case '\t':
            textChar(QLatin1Char('\t'));
            return;
        default:
            // Any other control symbol takes the place of one fallback character.
            if (skipCount_ > 0)
                --skipCount_;
            return;
        }
    }

    void enterDestination(Destination d)
    {
        flush();
        state_.destination = d;
    }

    void controlWord(const QByteArray& w, bool hasParameter, int value)
    {
        groupStart_ = false;
        // Checked before skipping(), so binary data is jumped over even inside skipped groups,
        // where a brace in the data would otherwise upset the group count.
        if (w == "bin") {
            // Binary data follows: never text.
            flush();
            if (hasParameter && value > 0)
                pos_ = std::min<qint64>(in_.size(), pos_ + value);
            return;
        }
        if (skipping())
            return;
        if (w == "u") {
            flush();
            const int code = value < 0 ? value + 65536 : value;
            appendText(QString(QChar(static_cast<char16_t>(code & 0xFFFF))));
            skipCount_ = state_.unicodeSkip;
            return;
        }
        if (skipCount_ > 0) {
            // A control word standing for a character counts as one skipped.
            --skipCount_;
            return;
        }
        if (w == "fonttbl") {
            enterDestination(Destination::FontTable);
            return;
        }
        if (w == "colortbl") {
            enterDestination(Destination::ColourTable);
            colourRed_ = colourGreen_ = colourBlue_ = 0;
            colourSet_ = false;
            return;
        }
        // Checked after fonttbl and colortbl, and before the table words, so a skipped destination
        // inside a table still ends in Skip.
        if (skippedDestinations().contains(w)) {
            enterDestination(Destination::Skip);
            return;
        }
        if (state_.destination == Destination::FontTable) {
            fontTableWord(w, value);
            return;
        }
        if (state_.destination == Destination::ColourTable) {
            colourTableWord(w, value);
            return;
        }
        textWord(w, hasParameter, value);
    }

    void fontTableWord(const QByteArray& w, int value)
    {
        if (w == "f") {
            // Each \f starts a new entry, so the one being read is stored first.
            finishFontEntry();
            fontNumber_ = value;
        } else if (w == "fcharset") {
            fontCodePage_ = CodePageOfCharset(value);
        } else if (w == "cpg") {
            // Whichever of \fcharset and \cpg comes last sets the entry's code page.
            fontCodePage_ = value;
        }
    }

    void finishFontEntry()
    {
        flush();
        // The first definition of a font number is kept; later ones with the same number are
        // ignored.
        if (fontNumber_ >= 0 && !fonts_.contains(fontNumber_)) {
            fonts_.insert(fontNumber_, {CleanFontName(fontName_), fontCodePage_});
        }
        fontNumber_ = -1;
        fontName_.clear();
        fontCodePage_ = 0;
    }

    void colourTableWord(const QByteArray& w, int value)
    {
        const int v = std::clamp(value, 0, 255);
        if (w == "red") {
            colourRed_ = v;
            colourSet_ = true;
        } else if (w == "green") {
            colourGreen_ = v;
            colourSet_ = true;
        } else if (w == "blue") {
            colourBlue_ = v;
            colourSet_ = true;
        }
    }

    void textWord(const QByteArray& w, bool hasParameter, int value)
    {
        // \b and \b1 turn a style on; \b0 turns it off.
        const bool on = !hasParameter || value != 0;
        auto setFormat = [&](auto apply) {
            // Pending bytes are decoded and stored under the old format before it changes.
            flush();
            apply();
        };
        if (w == "par" || w == "sect" || w == "page" || w == "row") {
            endParagraph();
        } else if (w == "line") {
            textChar(QChar(0x2028));
        } else if (w == "tab" || w == "cell") {
            textChar(QLatin1Char('\t'));
        } else if (w == "pard") {
            // \pard resets only the alignment; character formatting is untouched.
            state_.alignment = ParagraphAlignment::Left;
        } else if (w == "ql") {
            state_.alignment = ParagraphAlignment::Left;
        } else if (w == "qc") {
            state_.alignment = ParagraphAlignment::Centre;
        } else if (w == "qr") {
            state_.alignment = ParagraphAlignment::Right;
        } else if (w == "qj" || w == "qd") {
            state_.alignment = ParagraphAlignment::Justify;
        } else if (w == "plain") {
            setFormat([&] {
                state_.font = -1;
                state_.halfPoints = kDefaultHalfPoints;
                state_.bold = state_.italic = state_.underline = false;
                state_.colour = 0;
            });
        } else if (w == "f") {
            setFormat([&] { state_.font = value; });
        } else if (w == "fs") {
            setFormat([&] {
                // Kept to the sizes the writer can express, so that what is read
                // survives being saved and read again.
                state_.halfPoints =
                    hasParameter && value > 0 ? std::clamp(value, 2, 3276) : kDefaultHalfPoints;
            });
        } else if (w == "b") {
            setFormat([&] { state_.bold = on; });
        } else if (w == "i") {
            setFormat([&] { state_.italic = on; });
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" ||
                   w == "ulth" || w == "ulwave") {
            setFormat([&] { state_.underline = on; });
        } else if (w == "ulnone") {
            setFormat([&] { state_.underline = false; });
        } else if (w == "cf") {
            // A negative colour index becomes 0, the default colour.
            setFormat([&] { state_.colour = std::max(0, value); });
        } else if (w == "ansicpg") {
            // Flushed first so that bytes already pending decode with the old code page.
            flush();
            codePage_ = value;
        } else if (w == "deff") {
            defaultFont_ = value;
        } else if (w == "uc") {
            state_.unicodeSkip = std::clamp(value, 0, 16);
        } else if (w == "emdash") {
            textChar(QChar(0x2014));
        } else if (w == "endash") {
            textChar(QChar(0x2013));
        } else if (w == "lquote") {
            textChar(QChar(0x2018));
        } else if (w == "rquote") {
            textChar(QChar(0x2019));
        } else if (w == "ldblquote") {
            textChar(QChar(0x201C));
        } else if (w == "rdblquote") {
            textChar(QChar(0x201D));
        } else if (w == "bullet") {
            textChar(QChar(0x2022));
        } else if (w == "emspace" || w == "enspace") {
            textChar(QLatin1Char(' '));
        }
        // Anything else does not change what lyrics show.
    }

    void endParagraph()
    {
        flush();
        // The paragraph takes the alignment in force at its end, so a \qc that comes after the
        // text still centres it.
        current_.alignment = state_.alignment;
        doc_.paragraphs.append(current_);
        current_ = RichParagraph();
    }

    // An escaped byte is always text, never a table's separator.
    void textByte(char c, bool escaped = false)
    {
        groupStart_ = false;
        if (skipping())
            return;
        if (skipCount_ > 0) {
            --skipCount_;
            return;
        }
        if (state_.destination == Destination::ColourTable) {
            if (c == ';' && !escaped) {
                // Each unescaped ';' closes a colour entry; an entry with no red, green or blue,
                // such as the usual empty first one, becomes an invalid QColor, the default
                // colour.
                colours_.append(colourSet_ ? QColor(colourRed_, colourGreen_, colourBlue_)
                                           : QColor());
                colourRed_ = colourGreen_ = colourBlue_ = 0;
                colourSet_ = false;
            }
            return;
        }
        // An unescaped ';' closes the font entry being read; other bytes become its name.
        if (state_.destination == Destination::FontTable && c == ';' && !escaped) {
            finishFontEntry();
            return;
        }
        // Raw bytes wait here until flush(), because a multi-byte code page can only be decoded
        // with a whole sequence.
        pending_ += c;
    }

    void textChar(QChar ch)
    {
        groupStart_ = false;
        if (skipping())
            return;
        if (skipCount_ > 0) {
            --skipCount_;
            return;
        }
        // Flushed first so that bytes pending before this character stay before it.
        flush();
        appendText(QString(ch));
    }

    int currentCodePage() const
    {
        // The current font's code page when its entry has one, else the \ansicpg value (1252 until
        // one is given).
        const int font = state_.font >= 0 ? state_.font : defaultFont_;
        const auto it = fonts_.constFind(font);
        if (it != fonts_.constEnd() && it->codePage != 0)
            return it->codePage;
        return codePage_;
    }

    void flush()
    {
        if (pending_.isEmpty())
            return;
        // Inside the font table, the entry being read is not yet in fonts_, so its own \fcharset
        // or \cpg applies.
        const int cp = state_.destination == Destination::FontTable
                           ? (fontCodePage_ != 0 ? fontCodePage_ : codePage_)
                           : currentCodePage();
        const QString text = decoder_.decode(pending_, cp);
        pending_.clear();
        appendText(text);
    }

    void appendText(const QString& text)
    {
        if (state_.destination == Destination::FontTable) {
            // Font-table text builds the name of the entry being read.
            fontName_ += text;
            return;
        }
        if (state_.destination != Destination::Text)
            return;
        const CharacterFormat f = format();
        // Text in the same format as the last run is appended to it, keeping runs few.
        if (!current_.runs.isEmpty() && current_.runs.back().format == f)
            current_.runs.back().text += text;
        else
            current_.runs.append({text, f});
    }

    CharacterFormat format() const
    {
        CharacterFormat f;
        const int font = state_.font >= 0 ? state_.font : defaultFont_;
        const auto it = fonts_.constFind(font);
        if (it != fonts_.constEnd())
            f.font = it->name;
        // Example: \fs25 gives 12.5 points.
        f.points = state_.halfPoints / 2.0;
        f.bold = state_.bold;
        f.italic = state_.italic;
        f.underline = state_.underline;
        if (state_.colour > 0 && state_.colour < colours_.size())
            f.colour = colours_.at(state_.colour);
        return f;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHex(char c)
    {
        return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    static int hexValue(char c)
    {
        if (isDigit(c))
            return c - '0';
        // OR-ing 0x20 lowercases 'A' to 'F', so both cases give 10 to 15.
        return (c | 0x20) - 'a' + 10;
    }

    // A reference, so the Reader must not outlive the bytes it was built on.
    const QByteArray& in_;
    qsizetype pos_ = 0;
    GroupState state_;
    QVector<GroupState> stack_;
    // How many groups are open beyond the depth limit.
    int overflow_ = 0;
    bool groupStart_ = false;
    int skipCount_ = 0;
    QByteArray pending_;
    CodePageDecoder decoder_;
    // Used when neither \ansicpg nor the font gives a code page.
    int codePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    int fontNumber_ = -1;
    QString fontName_;
    int fontCodePage_ = 0;
    QVector<QColor> colours_;
    int colourRed_ = 0;
    int colourGreen_ = 0;
    int colourBlue_ = 0;
    bool colourSet_ = false;
    RichParagraph current_;
    RichTextDocument doc_;
};

} // namespace

RichTextDocument ReadRtf(const QByteArray& rtf)
{
    return Reader(rtf).run();
}

bool LooksLikeRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    // Leading spaces, tabs and line ends are allowed before "{\rtf".
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

} // namespace sonolux
