#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace sonolux {

// The used types as a folder walk compares them: plain bytes, looked up
// without hashing. A walk meets every file's extension; a handful of
// short byte comparisons costs less than hashing each one, and the table
// is built once for a whole walk instead of once per folder.
class UsedTypeTable
{
public:
    // usedTypes are lower-case.
    explicit UsedTypeTable(const QStringList& usedTypes);

    bool isEmpty() const { return types_.empty(); }
    // The position of the extension (ASCII letters lowered first) among the
    // used types (the last place of a type listed twice); -1 when it is
    // none of them.
    int find(const char* extension, std::size_t length) const;

    // Extensions longer than this are never a used type.
    static constexpr std::size_t kLongest = 31;

private:
    struct Type
    {
        QByteArray bytes;
        int index;
    };
    std::vector<Type> types_;
};

} // namespace sonolux
