#pragma once

#include <QString>
#include <string>

struct sqlite3;

// Text comparison of the library: case-insensitive, accents sort beside
// their base letter ("Électro" with "electro", before "Funk") and still
// tell names apart.
constexpr const char *LibraryCollation = "LIBRARYTEXT";

// Registers the collation and the library's LIKE on a connection: LIKE folds
// case for all of Unicode, keeps accents distinct and treats ´ and ' alike.
bool RegisterTextFunctions(sqlite3 *handle);

// The collation's comparison of two UTF-8 texts: <0, 0 or >0.
int CompareLibraryText(const char *left, int leftLength, const char *right, int rightLength);

// A key whose plain comparison orders texts exactly as CompareLibraryText
// does, for sorting many texts without comparing each pair afresh: the
// primary keys, a 0, then the case-folded characters, each written as UTF-8
// writes a code point.
std::string LibrarySortKey(const QString &text);
// The same key appended to key, for keys kept side by side in one buffer.
void AppendLibrarySortKey(const QString &text, std::string &key);

// The library's LIKE: % any run, _ one character, escape (when not 0)
// makes the next pattern character literal.
bool LikeLibraryText(const QString &text, const QString &pattern, char32_t escape);
