/*
 * Keeps the used types as UTF-8 bytes beside their positions, so find matches a file's extension
 * by length and byte comparison after lowering ASCII letters. Empty types and types longer than
 * kLongest are dropped when the table is built.
 */
#include "browser/UsedTypeTable.h"

#include <cstring>

namespace sonolux {

UsedTypeTable::UsedTypeTable(const QStringList& usedTypes)
{
    types_.reserve(static_cast<std::size_t>(usedTypes.size()));
    for (int i = 0; i < usedTypes.size(); ++i) {
        QByteArray bytes = usedTypes.at(i).toUtf8();
        // find rejects these lengths, so such a type could never match.
        if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) > kLongest)
            continue;
        // A type listed twice counts at its last place.
        bool again = false;
        // For {"mp3","ogg","mp3"} the table keeps mp3 at 2 and ogg at 1.
        for (Type& known : types_) {
            if (known.bytes == bytes) {
                known.index = i;
                again = true;
            }
        }
        if (!again)
            types_.push_back({std::move(bytes), i});
    }
}

int UsedTypeTable::find(const char* extension, std::size_t length) const
{
    if (length == 0 || length > kLongest)
        return -1;
    char lowered[kLongest];
    for (std::size_t i = 0; i < length; ++i) {
        const char c = extension[i];
        // Only ASCII letters are lowered; the bytes of other characters are compared as they are.
        lowered[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const Type& type : types_) {
        if (static_cast<std::size_t>(type.bytes.size()) == length &&
            std::memcmp(type.bytes.constData(), lowered, length) == 0)
            return type.index;
    }
    return -1;
}

} // namespace sonolux
