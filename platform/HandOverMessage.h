#pragma once

#include <QByteArray>
#include <QStringList>

namespace sonolux {

// The message a second start sends to the running instance: its arguments,
// file names as the file system spells them (a name need not be UTF-8).
//
//   "SONOLUX-OPEN 1\n" <body length in decimal> "\n" <body>
//
// where the body holds each argument followed by a NUL byte.
QByteArray EncodeHandOver(const QStringList& arguments);

struct HandOverDecoding
{
    enum Status
    {
        Incomplete, // a prefix of a valid message: wait for more bytes
        Complete,
        Invalid, // not a message of ours, or larger than any start sends
    };
    Status status = Incomplete;
    QStringList arguments; // when Complete
};

// Reads what arrived so far. Bytes after a complete message make it invalid.
HandOverDecoding DecodeHandOver(const QByteArray& received);

// The running instance's answer once it has taken the arguments.
inline constexpr char kHandOverAccepted[] = "OK\n";

} // namespace sonolux
