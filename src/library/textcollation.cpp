#include "library/textcollation.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <sqlite3.h>

namespace {

// Per BMP code unit: the primary key (base letter, case folded; 0 for marks
// that do not count) and the case-folded character.
struct FoldTables {
    std::array<char16_t, 0x10000> primary{};
    std::array<char16_t, 0x10000> folded{};

    FoldTables()
    {
        for (uint code = 0; code < 0x10000; ++code) {
            folded[code] = char16_t(QChar::toCaseFolded(char16_t(code)));
            char16_t base = char16_t(code);
            for (QChar ch(base); ch.decompositionTag() == QChar::Canonical; ch = QChar(base))
                base = ch.decomposition().at(0).unicode();
            primary[code] =
                QChar::category(char32_t(code)) == QChar::Mark_NonSpacing ? 0 : char16_t(QChar::toCaseFolded(base));
        }
    }
};

const FoldTables &tables()
{
    static const FoldTables instance;
    return instance;
}

// Reads one code point of UTF-8; malformed bytes read as U+FFFD.
char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || end - p < extra)
        return 0xFFFD;
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return code;
}

char32_t primaryKey(char32_t code)
{
    return code < 0x10000 ? tables().primary[code] : QChar::toCaseFolded(code);
}

char32_t foldedKey(char32_t code)
{
    return code < 0x10000 ? tables().folded[code] : QChar::toCaseFolded(code);
}

// Compares the key sequences of two texts; keys of 0 are skipped.
template<typename Key>
int compareKeys(const char *left, int leftLength, const char *right, int rightLength, Key key)
{
    auto *a = reinterpret_cast<const unsigned char *>(left);
    auto *b = reinterpret_cast<const unsigned char *>(right);
    const unsigned char *aEnd = a + leftLength;
    const unsigned char *bEnd = b + rightLength;
    for (;;) {
        char32_t ka = 0;
        char32_t kb = 0;
        while (ka == 0 && a < aEnd)
            ka = key(nextCodePoint(a, aEnd));
        while (kb == 0 && b < bEnd)
            kb = key(nextCodePoint(b, bEnd));
        if (ka != kb)
            return ka < kb ? -1 : 1;
        if (ka == 0)
            return 0;
    }
}

int collate(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    return CompareLibraryText(static_cast<const char *>(left), leftLength, static_cast<const char *>(right),
                              rightLength);
}

QList<uint> foldForLike(const QString &text)
{
    QString folded = text.toCaseFolded();
    folded.replace(QChar(0x00B4), QLatin1Char('\''));
    return folded.toUcs4();
}

// The same folding straight from UTF-8 into a reused buffer; plain ASCII
// (most titles) needs no detour through QString.
void foldForLike(const unsigned char *text, int length, QList<uint> &out)
{
    const unsigned char *end = text + length;
    if (std::all_of(text, end, [](unsigned char c) { return c < 0x80; })) {
        out.resize(length);
        for (int i = 0; i < length; ++i)
            out[i] = text[i] >= 'A' && text[i] <= 'Z' ? text[i] + ('a' - 'A') : text[i];
        return;
    }
    out = foldForLike(QString::fromUtf8(reinterpret_cast<const char *>(text), length));
}

QString argumentText(sqlite3_value *value)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

bool likeFolded(const QList<uint> &s, const QList<uint> &p, uint esc)
{
    qsizetype si = 0;
    qsizetype pi = 0;
    qsizetype starP = -1; // pattern position after the last %
    qsizetype starS = 0;  // text position that % is trying to cover
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '%') {
            starP = ++pi;
            starS = si;
            continue;
        }
        if (pi < p.size()) {
            bool literal = false;
            uint wanted = p[pi];
            if (esc && wanted == esc && pi + 1 < p.size()) {
                literal = true;
                wanted = p[pi + 1];
            }
            if ((!literal && wanted == '_') || wanted == s[si]) {
                pi += literal ? 2 : 1;
                ++si;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP;
        si = ++starS;
    }
    while (pi < p.size() && p[pi] == '%')
        ++pi;
    return pi == p.size();
}

// A statement's pattern, folded once and kept by SQLite beside it.
struct FoldedPattern {
    QList<uint> pattern;
    uint escape = 0;
};

void dropPattern(void *pattern)
{
    delete static_cast<FoldedPattern *>(pattern);
}

void likeFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(values[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    // like(X, Y) stands for "Y LIKE X".
    thread_local QList<uint> text;
    foldForLike(sqlite3_value_text(values[1]), sqlite3_value_bytes(values[1]), text);
    if (auto *kept = static_cast<FoldedPattern *>(sqlite3_get_auxdata(context, 0))) {
        sqlite3_result_int(context, likeFolded(text, kept->pattern, kept->escape));
        return;
    }
    auto made = std::make_unique<FoldedPattern>();
    if (count == 3) {
        const QList<uint> escapeText = argumentText(values[2]).toUcs4();
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        made->escape = QChar::toCaseFolded(escapeText.first());
    }
    made->pattern = foldForLike(argumentText(values[0]));
    sqlite3_result_int(context, likeFolded(text, made->pattern, made->escape));
    // Handed over last: SQLite may drop it before the call returns.
    sqlite3_set_auxdata(context, 0, made.release(), dropPattern);
}

} // namespace

int CompareLibraryText(const char *left, int leftLength, const char *right, int rightLength)
{
    const int primary = compareKeys(left, leftLength, right, rightLength, primaryKey);
    if (primary != 0)
        return primary;
    return compareKeys(left, leftLength, right, rightLength, foldedKey);
}

void AppendLibrarySortKey(const QString &text, std::string &key)
{
    // Each key written as UTF-8 writes a code point: byte order is then
    // code point order, keys compare with memcmp, and the plain letters of
    // most titles take one byte each.
    auto append = [&key](char32_t code) {
        if (code < 0x80) {
            key.push_back(char(code));
            return;
        }
        static constexpr unsigned char Lead[] = {0, 0xC0, 0xE0, 0xF0};
        const int extra = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        key.push_back(char(Lead[extra] | (code >> (6 * extra))));
        for (int shift = 6 * (extra - 1); shift >= 0; shift -= 6)
            key.push_back(char(0x80 | ((code >> shift) & 0x3F)));
    };
    // Two passes over the text as it is, no copy into code points first; a
    // lone surrogate counts as the '?' that the library stores for it.
    const qsizetype size = text.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    for (auto keyOf : {primaryKey, foldedKey}) {
        for (qsizetype i = 0; i < size; ++i) {
            char32_t code = units[i];
            if (QChar::isSurrogate(code)) {
                const bool paired = QChar::isHighSurrogate(code) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]);
                code = paired ? QChar::surrogateToUcs4(units[i], units[i + 1]) : char32_t(u'?');
                i += paired ? 1 : 0;
            }
            if (const char32_t folded = keyOf(code))
                append(folded);
        }
        if (keyOf == primaryKey)
            key.push_back('\0');
    }
}

std::string LibrarySortKey(const QString &text)
{
    std::string key;
    AppendLibrarySortKey(text, key);
    return key;
}

bool LikeLibraryText(const QString &text, const QString &pattern, char32_t escape)
{
    return likeFolded(foldForLike(text), foldForLike(pattern), escape ? uint(QChar::toCaseFolded(escape)) : 0);
}

bool RegisterTextFunctions(sqlite3 *handle)
{
    if (!handle)
        return false;
    tables();
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_collation_v2(handle, LibraryCollation, SQLITE_UTF8, nullptr, collate, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(handle, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr)
        == SQLITE_OK
        && sqlite3_create_function_v2(handle, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}
