#pragma once

#include <QLocale>

// The program speaks Spanish whatever the system's language: Qt's own texts
// (standard buttons, file dialogs) come from Qt's Spanish translation, and
// every date and number follows Spanish conventions (the system's own when
// it is a Spanish locale). Call once the application object exists, before
// any window is made.
void UseSpanishLanguage();

// The locale UseSpanishLanguage makes the default.
QLocale SpanishLocale();
