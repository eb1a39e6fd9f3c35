#pragma once

#include "core/TextNumbers.h"

#include <QString>

namespace sonolux {

// Every user-visible text comes from one numbered table: French text n,
// English text n + 1000. Callers always ask by the French number, by its
// name in Text (core/TextNumbers.h).

// The text numbered n + LanguageOffset(); empty when that number has none.
QString LoadText(int n);

// 0 for French, 1000 for English (1000 x the stored language).
int LanguageOffset();
void SetLanguageOffset(int offset);

// Stores the language choice (0 French, 1 English) and applies it.
void SwitchLanguage(int language);

// The raw table entry, whatever the language; empty when missing.
QString TextAt(int number);

} // namespace sonolux
