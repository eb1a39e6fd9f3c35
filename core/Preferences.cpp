/*
 * Reads and writes preferences as text under one current-user registry key, and converts Booleans
 * and integers to and from that text. Readers pass their default as text, so a missing value goes
 * through the same conversion as a stored one.
 */
#include "core/Preferences.h"

#include "platform/Registry.h"

namespace sonolux {

QString ReadPref(const QString& name, const QString& defaultText)
{
    return ReadRegString(RegRoot::CurrentUser, kPreferencesKey, name, defaultText);
}

void WritePref(const QString& name, const QString& text)
{
    WriteRegString(RegRoot::CurrentUser, kPreferencesKey, name, text);
}

// Whitespace is trimmed first, then "true" or "false" is matched in any case. Otherwise any
// decimal number counts: " 0.0 " gives false and "-1" gives true. Empty text gives nullopt.
std::optional<bool> PrefTextToBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok && !t.isEmpty())
        return number != 0.0;
    return std::nullopt;
}

QString BoolToPrefText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool ReadPrefBool(const QString& name, bool defaultValue, bool whenUnconvertible)
{
    const auto value = PrefTextToBool(ReadPref(name, BoolToPrefText(defaultValue)));
    return value.value_or(whenUnconvertible);
}

void WritePrefBool(const QString& name, bool value)
{
    WritePref(name, BoolToPrefText(value));
}

// The text is parsed as a double and only then cut to int, so "12.9" gives 12. Values outside the
// int range, such as "3e9", give whenUnconvertible.
int ReadPrefInt(const QString& name, int defaultValue, int whenUnconvertible)
{
    bool ok = false;
    const QString text = ReadPref(name, QString::number(defaultValue)).trimmed();
    const double number = text.toDouble(&ok);
    if (!ok || number > 2147483647.0 || number < -2147483648.0)
        return whenUnconvertible;
    return static_cast<int>(number);
}

void WritePrefInt(const QString& name, int value)
{
    WritePref(name, QString::number(value));
}

// The value is rounded to single precision and printed with at most seven significant digits, e.g.
// 1234.5 gives "1234.5".
QString TwipsText(double twips)
{
    return QString::number(static_cast<float>(twips), 'g', 7);
}

void RemoveAllPreferences()
{
    DeleteRegKey(RegRoot::CurrentUser, kPreferencesKey);
}

} // namespace sonolux
