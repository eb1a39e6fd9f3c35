#pragma once

#include <QString>

namespace sonolux {

// A file name as the playlist keeps it: one allocation behind one pointer,
// one byte a character when every character is Latin-1 (the names of
// nearly every collection), two bytes otherwise. A QString holds a 24-byte
// handle and two bytes a character behind a 16-byte header; for 100,000
// entries the difference is several megabytes.
class CompactName
{
public:
    CompactName() = default;
    explicit CompactName(QStringView text) { assign(text); }
    explicit CompactName(QLatin1StringView text) { assign(text); }
    CompactName(const CompactName& other);
    CompactName(CompactName&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    CompactName& operator=(const CompactName& other);
    CompactName& operator=(CompactName&& other) noexcept;
    CompactName& operator=(QStringView text)
    {
        assign(text);
        return *this;
    }
    ~CompactName();

    QString toString() const;
    operator QString() const { return toString(); }
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }

private:
    void assign(QStringView text);
    void assign(QLatin1StringView text);

    // A 32-bit header (length; top bit set for two bytes a character), then
    // the characters. Null for the empty name.
    char* data_ = nullptr;
};

} // namespace sonolux
