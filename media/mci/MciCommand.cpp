/*
 * Turns one MCI command string into an MciCommand, returning MCI_NO_ERROR or the error code of the
 * first problem found. tokenize splits the text into words, recording where each began and ended
 * and whether it was quoted. ParseMciCommand matches the first word to a verb, takes the second as
 * the device name and hands the rest to that verb's parser, which fills fields of the same
 * MciCommand. Every parser walks the words left to right and accepts wait and notify anywhere
 * through takeFlag; open alone also reads the raw text, to rebuild device names that contain
 * blanks. MciQuoted writes a name so that tokenize reads it back as one word.
 */
#include "media/mci/MciCommand.h"

#include <QFileInfo>
#include <QVector>

namespace sonolux {
namespace {

// Bounds each number of "put ... at". Twice this value is 33554430, which still fits in an int.
constexpr qint64 kLargestWindowSide = 16777215; // QWIDGETSIZE_MAX

// One word of the command. begin and end index the original string, so parseOpen can cut a
// multi-word name out of it with its spacing intact.
struct Token
{
    QString text;
    // A quoted word never matches a keyword (see is), so a file whose name is a keyword can still
    // be given quoted.
    bool quoted = false;
    qsizetype begin = 0;
    qsizetype end = 0; // one past the last character, quotes included
};

// Appends words to *tokens and stops at the first error. Example: open "my ""best"" song.mp3"
// gives two words; the second is quoted and its text is my "best" song.mp3.
long tokenize(const QString& s, QVector<Token>* tokens)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        while (i < n && s[i].isSpace())
            ++i;
        if (i >= n)
            break;
        Token t;
        t.begin = i;
        if (s[i] == QLatin1Char('"')) {
            // Inside quotes, a doubled quote stands for one quote character,
            // so that any file name can be written as one word.
            qsizetype j = i + 1;
            for (;;) {
                const qsizetype quote = s.indexOf(QLatin1Char('"'), j);
                // A missing closing quote fails the whole command, even after pairs of doubled
                // quotes have matched.
                if (quote < 0)
                    return MCIERR_NO_CLOSING_QUOTE;
                t.text += QStringView(s).mid(j, quote - j);
                if (quote + 1 < n && s[quote + 1] == QLatin1Char('"')) {
                    t.text += QLatin1Char('"');
                    j = quote + 2;
                    continue;
                }
                i = quote + 1;
                break;
            }
            t.quoted = true;
            // A closing quote must be followed by a blank or the end; "a"b is refused rather than
            // read as two words.
            if (i < n && !s[i].isSpace())
                return MCIERR_EXTRA_CHARACTERS;
        } else {
            while (i < n && !s[i].isSpace())
                ++i;
            // An unquoted word is cut verbatim, so a quote inside it, as in a"b, stays part of the
            // text.
            t.text = s.mid(t.begin, i - t.begin);
        }
        t.end = i;
        tokens->push_back(t);
    }
    return MCI_NO_ERROR;
}

// The comparison ignores case: PLAY, Play and play all match "play".
bool is(const Token& t, const char* word)
{
    return !t.quoted && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// MCI numbers are unsigned 32-bit decimals.
long parseNumber(const QVector<Token>& t, qsizetype& i, qint64* value)
{
    // i advances only on success. Ten digits at most and no sign: 4294967295 passes, 4294967296
    // passes the length test but fails the range test, and 12345678901 fails on length. Leading
    // zeros count toward the ten digits.
    if (i >= t.size())
        return MCIERR_MISSING_PARAMETER;
    const QString& s = t[i].text;
    if (s.isEmpty() || s.size() > 10)
        return MCIERR_BAD_INTEGER;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return MCIERR_BAD_INTEGER;
    const qint64 v = s.toLongLong();
    if (v > 0xFFFFFFFFLL)
        return MCIERR_BAD_INTEGER;
    *value = v;
    ++i;
    return MCI_NO_ERROR;
}

// Requires i < t.size(). Returns true when t[i] is wait or notify and consumes it. A repeated flag
// still returns true but sets *error, and every caller's loop stops on that error.
bool takeFlag(const QVector<Token>& t, qsizetype& i, MciCommand* c, long* error)
{
    if (is(t[i], "wait")) {
        if (c->wait)
            *error = MCIERR_DUPLICATE_FLAGS;
        c->wait = true;
        ++i;
        return true;
    }
    if (is(t[i], "notify")) {
        if (c->notify)
            *error = MCIERR_DUPLICATE_FLAGS;
        c->notify = true;
        ++i;
        return true;
    }
    return false;
}

// i is taken by value, so parseOpen can try several starting points on copies of the command.
long parseOpenFlags(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    long error = MCI_NO_ERROR;
    while (i < t.size() && !error) {
        if (takeFlag(t, i, c, &error))
            continue;
        if (is(t[i], "alias") || is(t[i], "type")) {
            const bool alias = is(t[i], "alias");
            QString& target = alias ? c->alias : c->openType;
            // Each of alias and type may appear once; "alias a alias b" gives
            // MCIERR_DUPLICATE_FLAGS.
            if (!target.isEmpty())
                return MCIERR_DUPLICATE_FLAGS;
            if (++i >= t.size())
                return MCIERR_MISSING_STRING_ARGUMENT;
            // The argument may be quoted, so an alias with blanks is allowed, but an empty quoted
            // "" is refused.
            target = t[i++].text;
            if (target.isEmpty())
                return MCIERR_MISSING_STRING_ARGUMENT;
        } else if (is(t[i], "shareable")) {
            if (c->shareable)
                return MCIERR_DUPLICATE_FLAGS;
            c->shareable = true;
            ++i;
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    return error;
}

long parseOpen(const QString& s, const QVector<Token>& t, MciCommand* c)
{
    if (t.size() < 2)
        return MCIERR_MISSING_DEVICE_NAME;
    // A quoted name is taken as it stands, with no search for where it ends.
    if (t[1].quoted) {
        c->device = t[1].text;
        return parseOpenFlags(t, 2, c);
    }
    // Unquoted names with blanks: try every split between name and keywords,
    // the longest first; prefer one naming a file that exists.
    long firstError = MCI_NO_ERROR;
    std::optional<MciCommand> shortest;
    // k is the index of the first keyword word. Example: for "open /m/my song.mp3 alias x", k=5
    // parses (no flags) but that name is no file; k=4 fails on "x"; k=3 parses "alias x" and is
    // taken if /m/my song.mp3 exists. Otherwise k=2 fails on "song.mp3", so the command fails.
    for (qsizetype k = t.size(); k >= 2; --k) {
        // Each split starts from a fresh copy of *c, so flags parsed for a rejected split do not
        // carry over to the next.
        MciCommand trial = *c;
        const long error = parseOpenFlags(t, k, &trial);
        if (k == 2)
            firstError = error;
        if (error)
            continue;
        // The name is sliced from the raw text, so two blanks between its words stay two.
        trial.device = s.mid(t[1].begin, t[k - 1].end - t[1].begin);
        // A multi-word name is accepted only when it names an existing file. A one-word name (k=2)
        // is kept regardless, since device names such as cdaudio are not files.
        if (k > 2 && QFileInfo(trial.device).isFile()) {
            *c = trial;
            return MCI_NO_ERROR;
        }
        if (k == 2)
            shortest = trial;
    }
    // When even the one-word split fails, the error reported is the one from that split.
    if (!shortest)
        return firstError;
    *c = *shortest;
    return MCI_NO_ERROR;
}

// from and to may each appear once; fullscreen, slow, fast and window may repeat. Example: "play x
// from 1000 to 5000 wait" sets from 1000, to 5000 and wait.
long parsePlay(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    long error = MCI_NO_ERROR;
    while (i < t.size() && !error) {
        if (takeFlag(t, i, c, &error))
            continue;
        if (is(t[i], "from") || is(t[i], "to")) {
            std::optional<qint64>& target = is(t[i], "from") ? c->play.from : c->play.to;
            if (target)
                return MCIERR_DUPLICATE_FLAGS;
            ++i;
            qint64 v = 0;
            if (const long e = parseNumber(t, i, &v))
                return e;
            target = v;
        } else if (is(t[i], "fullscreen")) {
            c->play.fullscreen = true;
            ++i;
        } else if (is(t[i], "slow")) {
            c->play.slow = true;
            ++i;
        } else if (is(t[i], "fast")) {
            c->play.fast = true;
            ++i;
        } else if (is(t[i], "window")) {
            c->play.window = true;
            ++i;
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    // slow and fast are checked after all the words, so their order does not matter.
    if (!error && c->play.slow && c->play.fast)
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    return error;
}

// Used by close, pause, resume and stop: any word other than wait or notify is refused.
long parseFlagsOnly(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    long error = MCI_NO_ERROR;
    while (i < t.size() && !error) {
        if (!takeFlag(t, i, c, &error))
            return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    return error;
}

// Exactly one "to" is required. "to start" and "to end" choose those kinds; "to 12000" chooses
// Position with seekMs set to 12000.
long parseSeek(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    long error = MCI_NO_ERROR;
    bool target = false;
    while (i < t.size() && !error) {
        if (takeFlag(t, i, c, &error))
            continue;
        if (!is(t[i], "to"))
            return MCIERR_UNRECOGNIZED_KEYWORD;
        if (target)
            return MCIERR_DUPLICATE_FLAGS;
        target = true;
        ++i;
        if (i < t.size() && is(t[i], "start")) {
            c->seekKind = MciSeekKind::Start;
            ++i;
        } else if (i < t.size() && is(t[i], "end")) {
            c->seekKind = MciSeekKind::End;
            ++i;
        } else {
            c->seekKind = MciSeekKind::Position;
            if (const long e = parseNumber(t, i, &c->seekMs))
                return e;
        }
    }
    if (!error && !target)
        return MCIERR_MISSING_PARAMETER;
    return error;
}

// Exactly one item is allowed; "set x speed 1000 tempo 120" gives MCIERR_FLAGS_NOT_COMPATIBLE.
// Only a milliseconds time format (written "milliseconds" or "ms") is accepted; any other format
// name gives MCIERR_BAD_TIME_FORMAT.
long parseSet(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    long error = MCI_NO_ERROR;
    bool item = false;
    while (i < t.size() && !error) {
        if (takeFlag(t, i, c, &error))
            continue;
        if (item)
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        item = true;
        if (is(t[i], "time")) {
            if (++i >= t.size() || !is(t[i], "format"))
                return MCIERR_UNRECOGNIZED_KEYWORD;
            if (++i >= t.size())
                return MCIERR_MISSING_PARAMETER;
            if (!is(t[i], "milliseconds") && !is(t[i], "ms"))
                return MCIERR_BAD_TIME_FORMAT;
            c->setItem = MciCommand::SetItem::TimeFormat;
            ++i;
        } else if (is(t[i], "speed") || is(t[i], "tempo")) {
            c->setItem =
                is(t[i], "speed") ? MciCommand::SetItem::Speed : MciCommand::SetItem::Tempo;
            ++i;
            qint64 v = 0;
            if (const long e = parseNumber(t, i, &v))
                return e;
            c->setValue = long(v);
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    if (!error && !item)
        return MCIERR_MISSING_PARAMETER;
    return error;
}

// Matches one of the multi-word items at t[i]; returns the number of words.
template <typename Item>
int matchItem(const QVector<Token>& t, qsizetype i,
              std::initializer_list<std::pair<const char*, Item>> table, Item* item)
{
    int best = 0;
    for (const auto& [words, value] : table) {
        const QStringList parts = QString::fromLatin1(words).split(QLatin1Char(' '));
        if (i + parts.size() > t.size())
            continue;
        bool ok = true;
        for (int k = 0; k < parts.size() && ok; ++k)
            ok = is(t[i + k], parts[k].toLatin1().constData());
        if (ok && parts.size() > best) {
            best = int(parts.size());
            *item = value;
        }
    }
    return best;
}

// track may come before or after the item, so "status cd track 2 length" and "status cd length
// track 2" give the same command. Only one item is allowed.
long parseStatus(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    long error = MCI_NO_ERROR;
    bool item = false;
    while (i < t.size() && !error) {
        if (takeFlag(t, i, c, &error))
            continue;
        if (is(t[i], "track")) {
            if (c->track)
                return MCIERR_DUPLICATE_FLAGS;
            ++i;
            qint64 v = 0;
            if (const long e = parseNumber(t, i, &v))
                return e;
            // Track numbers 0 to 99 are accepted.
            if (v > 99)
                return MCIERR_OUTOFRANGE;
            c->track = int(v);
            continue;
        }
        if (item)
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        using S = MciStatusItem;
        const int words = matchItem<S>(t, i,
                                       {{"start position", S::StartPosition},
                                        {"length", S::Length},
                                        {"position", S::Position},
                                        {"ready", S::Ready},
                                        {"mode", S::Mode},
                                        {"time format", S::TimeFormat},
                                        {"window handle", S::WindowHandle},
                                        {"number of tracks", S::NumberOfTracks},
                                        {"current track", S::CurrentTrack},
                                        {"media present", S::MediaPresent},
                                        {"samplespersec", S::SamplesPerSec},
                                        {"bitspersample", S::BitsPerSample},
                                        {"channels", S::Channels},
                                        {"tempo", S::Tempo},
                                        {"speed", S::Speed}},
                                       &c->statusItem);
        if (!words)
            return MCIERR_UNRECOGNIZED_KEYWORD;
        i += words;
        item = true;
    }
    if (!error && !item)
        return MCIERR_MISSING_PARAMETER;
    return error;
}

// A command that takes exactly one item out of `table` (capability, info),
// with the usual flags around it.
template <typename Item>
long parseSingleItem(const QVector<Token>& t, qsizetype i, MciCommand* c,
                     std::initializer_list<std::pair<const char*, Item>> table, Item* item)
{
    long error = MCI_NO_ERROR;
    bool found = false;
    while (i < t.size() && !error) {
        if (takeFlag(t, i, c, &error))
            continue;
        if (found)
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        const int words = matchItem<Item>(t, i, table, item);
        if (!words)
            return MCIERR_UNRECOGNIZED_KEYWORD;
        i += words;
        found = true;
    }
    if (!error && !found)
        return MCIERR_MISSING_PARAMETER;
    return error;
}

// Example: "capability x can play" sets CanPlay.
long parseCapability(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    using C = MciCapabilityItem;
    return parseSingleItem<C>(t, i, c,
                              {{"has video", C::HasVideo},
                               {"has audio", C::HasAudio},
                               {"device type", C::DeviceType},
                               {"can play", C::CanPlay},
                               {"can eject", C::CanEject},
                               {"can record", C::CanRecord},
                               {"can save", C::CanSave},
                               {"uses files", C::UsesFiles},
                               {"compound device", C::CompoundDevice},
                               {"can stretch", C::CanStretch},
                               {"can freeze", C::CanFreeze},
                               {"can reverse", C::CanReverse}},
                              &c->capabilityItem);
}

long parseInfo(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    using I = MciInfoItem;
    return parseSingleItem<I>(t, i, c,
                              {{"name", I::Name},
                               {"copyright", I::Copyright},
                               {"product", I::Product},
                               {"input", I::Input},
                               {"output", I::Output},
                               {"file", I::File},
                               {"identity", I::Identity},
                               {"version", I::Version}},
                              &c->infoItem);
}

// Takes exactly one of source or destination and records which one in whereSource.
long parseWhere(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    long error = MCI_NO_ERROR;
    bool item = false;
    while (i < t.size() && !error) {
        if (takeFlag(t, i, c, &error))
            continue;
        if (item)
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        if (is(t[i], "source"))
            c->whereSource = true;
        else if (is(t[i], "destination"))
            c->whereSource = false;
        else
            return MCIERR_UNRECOGNIZED_KEYWORD;
        ++i;
        item = true;
    }
    if (!error && !item)
        return MCIERR_MISSING_PARAMETER;
    return error;
}

// "handle default" clears windowHandle, and "handle 12345" sets it; handle may appear once. state
// takes show or hide.
long parseWindow(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    long error = MCI_NO_ERROR;
    while (i < t.size() && !error) {
        if (takeFlag(t, i, c, &error))
            continue;
        if (is(t[i], "handle")) {
            if (c->windowHandleGiven)
                return MCIERR_DUPLICATE_FLAGS;
            c->windowHandleGiven = true;
            ++i;
            if (i < t.size() && is(t[i], "default")) {
                c->windowHandle.reset();
                ++i;
            } else {
                // Window ids are unsigned numbers; X11 ids fit in 32 bits.
                qint64 v = 0;
                if (const long e = parseNumber(t, i, &v))
                    return e;
                // parseNumber has already limited the value to 32 bits, so widening it here is
                // exact.
                c->windowHandle = quint64(v);
            }
        } else if (is(t[i], "state")) {
            ++i;
            if (i >= t.size())
                return MCIERR_MISSING_PARAMETER;
            if (is(t[i], "show"))
                c->windowShow = true;
            else if (is(t[i], "hide"))
                c->windowShow = false;
            else
                return MCIERR_UNRECOGNIZED_KEYWORD;
            ++i;
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    if (!error && !c->windowHandleGiven && !c->windowShow)
        return MCIERR_MISSING_PARAMETER;
    return error;
}

// destination is required. Example: "put x destination at 10 20 320 240" gives a rectangle at (10,
// 20) of 320 by 240.
long parsePut(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    long error = MCI_NO_ERROR;
    bool destination = false;
    while (i < t.size() && !error) {
        if (takeFlag(t, i, c, &error))
            continue;
        if (is(t[i], "destination")) {
            if (destination)
                return MCIERR_DUPLICATE_FLAGS;
            destination = true;
            ++i;
        } else if (is(t[i], "at")) {
            ++i;
            qint64 v[4];
            // All four numbers are required; a missing one stops here with parseNumber's error.
            for (qint64& x : v) {
                if (const long e = parseNumber(t, i, &x))
                    return e;
                // No window is larger than Qt's widget limit; bounding each
                // number there keeps the rectangle's corners within an int.
                if (x > kLargestWindowSide)
                    return MCIERR_OUTOFRANGE;
            }
            c->putRect = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    if (!error && !destination)
        return MCIERR_MISSING_PARAMETER;
    return error;
}

// Exactly one "as" with a non-empty file name is required. The name may be quoted to hold blanks,
// as in capture x as "my frame.png".
long parseCapture(const QVector<Token>& t, qsizetype i, MciCommand* c)
{
    long error = MCI_NO_ERROR;
    bool file = false;
    while (i < t.size() && !error) {
        if (takeFlag(t, i, c, &error))
            continue;
        if (!is(t[i], "as"))
            return MCIERR_UNRECOGNIZED_KEYWORD;
        if (file)
            return MCIERR_DUPLICATE_FLAGS;
        ++i;
        if (i >= t.size() || t[i].text.isEmpty())
            return MCIERR_MISSING_PARAMETER;
        c->captureFile = t[i].text;
        file = true;
        ++i;
    }
    if (!error && !file)
        return MCIERR_MISSING_PARAMETER;
    return error;
}

} // namespace

// The inverse of tokenize's quote handling: a"b becomes "a""b", which reads back as the single
// word a"b.
QString MciQuoted(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Fills *c as it goes, so fields set before an error remain set in *c.
long ParseMciCommand(const QString& text, MciCommand* c)
{
    QVector<Token> t;
    if (const long e = tokenize(text, &t))
        return e;
    // Text that is empty or only blanks gives MCIERR_MISSING_COMMAND_STRING.
    if (t.isEmpty())
        return MCIERR_MISSING_COMMAND_STRING;
    using V = MciCommand::Verb;
    static const std::pair<const char*, V> verbs[] = {
        {"open", V::Open},       {"close", V::Close},
        {"play", V::Play},       {"pause", V::Pause},
        {"resume", V::Resume},   {"stop", V::Stop},
        {"seek", V::Seek},       {"set", V::Set},
        {"status", V::Status},   {"capability", V::Capability},
        {"info", V::Info},       {"where", V::Where},
        {"window", V::Window},   {"put", V::Put},
        {"capture", V::Capture},
    };
    bool known = false;
    // The verb words are distinct, so at most one entry matches.
    for (const auto& [word, verb] : verbs)
        if (is(t[0], word)) {
            c->verb = verb;
            known = true;
        }
    if (!known)
        return MCIERR_UNRECOGNIZED_COMMAND;
    // open is parsed apart from the others because its device name may span several words.
    if (c->verb == V::Open)
        return parseOpen(text, t, c);
    if (t.size() < 2)
        return MCIERR_MISSING_DEVICE_NAME;
    // For every other verb the device is exactly one word, so a name with blanks must be quoted,
    // as MciQuoted writes it.
    c->device = t[1].text;
    switch (c->verb) {
    case V::Play:
        return parsePlay(t, 2, c);
    case V::Close:
    case V::Pause:
    case V::Resume:
    case V::Stop:
        return parseFlagsOnly(t, 2, c);
    case V::Seek:
        return parseSeek(t, 2, c);
    case V::Set:
        return parseSet(t, 2, c);
    case V::Status:
        return parseStatus(t, 2, c);
    case V::Capability:
        return parseCapability(t, 2, c);
    case V::Info:
        return parseInfo(t, 2, c);
    case V::Where:
        return parseWhere(t, 2, c);
    case V::Window:
        return parseWindow(t, 2, c);
    case V::Put:
        return parsePut(t, 2, c);
    case V::Capture:
        return parseCapture(t, 2, c);
    case V::Open:
        break;
    }
    return MCIERR_PARSER_INTERNAL;
}

} // namespace sonolux
