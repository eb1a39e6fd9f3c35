#pragma once

#include <QString>

#include <optional>

namespace sonolux {

// The preferences: string values under one key of the user's settings store.
// Names are compared without regard to case. Booleans are stored as "True" /
// "False"; numbers as decimal text.

inline const QString kPreferencesKey =
    QStringLiteral("Software\\Orvane\\Orvane Sonolux\\Preferences");
inline const QString kFormatsKey = QStringLiteral("Software\\Orvane\\Orvane Sonolux\\Formats");

// The stored text, or defaultText when the value is missing or unreadable.
QString ReadPref(const QString& name, const QString& defaultText);
// Stores the text; a failed write is ignored (the caller keeps its value).
void WritePref(const QString& name, const QString& text);

// "True"/"False" in any case, and decimal numbers (0 false, others true).
// nullopt for any other text.
std::optional<bool> PrefTextToBool(const QString& text);
QString BoolToPrefText(bool value); // "True" / "False"

// The preference read as a Boolean. A text that does not convert gives
// whenUnconvertible (the start-up flags count such a text as true).
bool ReadPrefBool(const QString& name, bool defaultValue, bool whenUnconvertible = true);
void WritePrefBool(const QString& name, bool value);

// The preference read as a whole number; a text that does not convert gives
// whenUnconvertible.
int ReadPrefInt(const QString& name, int defaultValue, int whenUnconvertible = 0);
void WritePrefInt(const QString& name, int value);

// Window coordinates in twips, stored as the decimal text of a single-precision number.
inline constexpr int kTwipsPerPixel = 15;
QString TwipsText(double twips);

// Deletes the whole preferences key (the Formats key is left alone).
void RemoveAllPreferences();

} // namespace sonolux
