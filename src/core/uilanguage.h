#pragma once

#include "core/texts.h"

#include <QLocale>

// The program speaks Spanish whatever the system's language: Qt's own texts
// (standard buttons, file dialogs) come from Qt's Spanish translation, and
// every date and number follows Spanish conventions (the system's own when
// it is a Spanish locale). Call once the application object exists, before
// any window is made.
void UseSpanishLanguage();

// The locale UseSpanishLanguage makes the default.
QLocale SpanishLocale();

// The program in English instead: Qt's own texts as they are, dates and
// numbers in the system's English locale, or US English.
void UseEnglishLanguage();

// The language of the windows: the text table's, Qt's texts and the locale.
void UseLanguage(TextLanguage language);
