/*
 * Builds and reads the message a second start sends to the running instance: a fixed header line,
 * a decimal body length, a newline, then each argument followed by a NUL byte. Decoding works on
 * whatever has arrived so far. It answers Incomplete while the bytes can still become a valid
 * message, Invalid at the first byte that cannot, and Complete with the arguments once exactly one
 * whole message is present.
 */
#include "platform/HandOverMessage.h"

#include <QFile>

namespace sonolux {
namespace {

constexpr char kMagic[] = "SONOLUX-OPEN 1\n";
// sizeof counts the string's terminating NUL, which is not part of the header.
constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;
// A command line is far shorter; a peer that sends more is not a start of ours.
constexpr qsizetype kMaximumBody = 1 << 20;
// Seven digits bound the number before conversion; kMaximumBody is checked after it.
constexpr qsizetype kMaximumLengthDigits = 7;

} // namespace

QByteArray EncodeHandOver(const QStringList& arguments)
{
    QByteArray body;
    for (const QString& argument : arguments) {
        body += QFile::encodeName(argument);
        body += '\0';
    }
    // Example: {"a", "bc"} gives the body "a\0bc\0" of 5 bytes, so the message is the header, then
    // "5\n", then that body.
    return QByteArray(kMagic) + QByteArray::number(body.size()) + '\n' + body;
}

HandOverDecoding DecodeHandOver(const QByteArray& received)
{
    HandOverDecoding result;
    const QByteArray magic(kMagic);
    if (received.size() < kMagicSize) {
        // A shorter input stays Incomplete only while it matches the start of the header.
        if (!magic.startsWith(received))
            result.status = HandOverDecoding::Invalid;
        return result;
    }
    if (!received.startsWith(magic)) {
        result.status = HandOverDecoding::Invalid;
        return result;
    }
    const qsizetype newline = received.indexOf('\n', kMagicSize);
    const qsizetype digitsEnd = newline < 0 ? received.size() : newline;
    const QByteArray digits = received.mid(kMagicSize, digitsEnd - kMagicSize);
    // Non-digits are rejected even before the newline arrives.
    for (char c : digits) {
        if (c < '0' || c > '9') {
            result.status = HandOverDecoding::Invalid;
            return result;
        }
    }
    // Too many digits fail at once; an empty length or a leading zero in a multi-digit length is
    // judged only once the newline is there.
    if (digits.size() > kMaximumLengthDigits ||
        (newline >= 0 && (digits.isEmpty() || (digits.size() > 1 && digits.startsWith('0'))))) {
        result.status = HandOverDecoding::Invalid;
        return result;
    }
    if (newline < 0)
        return result;
    const qsizetype length = digits.toLongLong();
    if (length > kMaximumBody) {
        result.status = HandOverDecoding::Invalid;
        return result;
    }
    const qsizetype bodyStart = newline + 1;
    const qsizetype available = received.size() - bodyStart;
    // A partial body is Incomplete.
    if (available < length)
        return result;
    // Extra bytes, or a body whose last byte is not NUL, make the message Invalid.
    if (available > length || (length > 0 && received.at(received.size() - 1) != '\0')) {
        result.status = HandOverDecoding::Invalid;
        return result;
    }
    const QByteArray body = received.mid(bodyStart, length);
    qsizetype start = 0;
    // Each NUL ends one argument; because the body ends in NUL, indexOf always finds one.
    while (start < body.size()) {
        const qsizetype end = body.indexOf('\0', start);
        result.arguments += QFile::decodeName(body.mid(start, end - start));
        start = end + 1;
    }
    result.status = HandOverDecoding::Complete;
    return result;
}

} // namespace sonolux
