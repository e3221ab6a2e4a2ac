#pragma once

#include <QString>
#include <QtGlobal>

// The numbered text table (texts 8000 and up are the ones added to the
// original table). Never fails: a missing number gives
// "<MISSING: n>".
QString LoadText(qint16 number);

// The table is Spanish, with an English one beside it. Texts the library
// stores (the categories of a new library, the current CD's name) are Spanish
// in both, so a library reads the same whatever language shows it.
enum class TextLanguage { Spanish, English };

void SetTextLanguage(TextLanguage language);
TextLanguage CurrentTextLanguage();

// The language a code such as "en", "en_GB.UTF-8" or "es_ES@euro" asks for;
// false for one we have no table for ("C", "fr_FR", empty).
bool TextLanguageOfCode(const QString &code, TextLanguage &language);

// What the desktop asks for, read as gettext reads it: the first language of
// LANGUAGE's list that we have, else LC_ALL, LC_MESSAGES or LANG (the first
// one set); Spanish for any other language.
TextLanguage DesktopTextLanguage();

// The language for a command line: its "lang es" or "lang en" switch, else
// the desktop's.
TextLanguage TextLanguageForCommandLine(const QString &commandLine);
