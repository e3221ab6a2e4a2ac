/*
 * Checks the library's text ordering and matching: CompareLibraryText on UTF-8 bytes, the
 * LibrarySortKey used for in-memory sorting, LikeLibraryText, and the LIBRARYTEXT collation and
 * LIKE once the hit database is open. compareTexts converts both QStrings to UTF-8 and reduces the
 * result to -1, 0 or 1, so data rows can state an expected sign. The rows spell out the rules.
 * Case is ignored, and an accent sorts right after its bare letter yet counts less than a later
 * differing letter. Digits compare one character at a time, and a shorter prefix comes first.
 */
#include "categoryfixture.h"
#include "library/hitdatabase.h"
#include "library/textcollation.h"
#include "testenv.h"

#include <QtTest>

namespace {

int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Both texts go to the comparison as UTF-8 bytes with their lengths; only the sign of its result
// is kept.
int compareTexts(const QString &left, const QString &right)
{
    const QByteArray a = left.toUtf8();
    const QByteArray b = right.toUtf8();
    return sign(CompareLibraryText(a.constData(), int(a.size()), b.constData(), int(b.size())));
}

} // namespace

class tst_TextCollation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // clang-format off
    void compare_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("expected");
        QTest::newRow("case ignored") << "rock" << "ROCK" << 0;
        QTest::newRow("accent after base") << "electro" << "Électro" << -1;
        QTest::newRow("accent before next letter") << "Électro" << "Funk" << -1;
        QTest::newRow("accent is not equal") << "Clasica" << "Clásica" << -1;
        QTest::newRow("accent sorts within word") << "Clásica" << "Clasicb" << -1;
        QTest::newRow("prefix first") << "Pop" << "Pop Rock" << -1;
        QTest::newRow("empty first") << "" << "a" << -1;
        // Ü sorts after u even with case ignored, because accent order decides once the letters
        // match.
        QTest::newRow("umlaut") << "Über" << "uber" << 1;
        QTest::newRow("greek case") << "ΣΟΦΙΑ" << "σοφια" << 0;
        // "2" is above "1", so 2 Unlimited sorts after 10cc: there is no numeric reading.
        QTest::newRow("digits") << "2 Unlimited" << "10cc" << 1;
        // A combining mark after the same letters makes the text sort later.
        QTest::newRow("mark only differs") << "cafe\u0301" << "cafe" << 1;
        QTest::newRow("beyond the BMP") << "a\U0001F3B5" << "a\U0001F3B6" << -1;
        QTest::newRow("prefix with accent") << "Pop" << "Póp" << -1;
    }
    // clang-format on

    void compare()
    {
        // Each row is checked both ways, so swapping the texts must flip the sign, and it is also
        // checked against the sort keys.
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, expected);
        QCOMPARE(compareTexts(left, right), expected);
        QCOMPARE(compareTexts(right, left), -expected);
        // The sort key of the in-memory column sort orders alike.
        QCOMPARE(sign(LibrarySortKey(left).compare(LibrarySortKey(right))), expected);
    }

    // Many texts sorted by their keys come out in the collation's order.
    void sortKeysAgreeWithTheCollation()
    {
        // 30 words plus 4 odd strings give 34 texts and 1156 ordered pairs, and the key order of
        // each pair must match compareTexts. The pairs mix case, decomposed and precomposed
        // accents, ß against ss, spaces and digits.
        const QStringList words{"Ábaco",  "abaco",   "ABACO",    "abacó",  "Zorro",   "zorro", "Ñandú", "nandu",
                                "Nandu ", "Éxito",   "exito",    "exitos", "",        " ",     "ß",     "ss",
                                "Straße", "strasse", "Ωmega",    "ωmega",  "a\u0301", "á",     "10",    "9",
                                "Pop",    "Póp",     "Pop Rock", "Öl",     "ol",      "oz"};
        // Beyond the BMP, and a lone surrogate (stored as '?').
        const QStringList more{QString::fromUcs4(U"a\U0001F3B5"), QString(QChar(0xD800)) + "x", "\uFFFDx", "?x"};
        for (const QString &left : words + more) {
            for (const QString &right : words + more) {
                QCOMPARE(sign(LibrarySortKey(left).compare(LibrarySortKey(right))), compareTexts(left, right));
            }
        }
    }

    // clang-format off
    void like_data()
    {
        // % matches any run and _ exactly one character, and the escape given to LikeLibraryText
        // is a backslash. In the C++ strings "\\" is one backslash, so "%100\\%%" is the pattern
        // %100\%%.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("contains") << "The Rolling Stones" << "%roll%" << true;
        QTest::newRow("unicode case") << "ÉLECTRONICA" << "%électro%" << true;
        QTest::newRow("accents distinct") << "Electronica" << "%électro%" << false;
        // The acute sign ´ in the text matches the apostrophe in the pattern.
        QTest::newRow("acute as apostrophe") << "Rock 'n´ Roll" << "%n' roll" << true;
        QTest::newRow("one character") << "abc" << "a_c" << true;
        QTest::newRow("one character, not two") << "abbc" << "a_c" << false;
        QTest::newRow("escaped percent") << "100% pure" << "%100\\%%" << true;
        QTest::newRow("escaped percent is literal") << "100 pure" << "%100\\%%" << false;
        QTest::newRow("escaped underscore") << "a_b" << "a\\_b" << true;
        QTest::newRow("escaped underscore is literal") << "axb" << "a\\_b" << false;
        QTest::newRow("escaped escape") << "a\\b" << "a\\\\b" << true;
        // Without a trailing % the whole text must match.
        QTest::newRow("whole text") << "abc" << "ab" << false;
        QTest::newRow("trailing run") << "abc" << "ab%%" << true;
    }
    // clang-format on

    void like()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(LikeLibraryText(text, pattern, U'\\'), matches);
    }

    void registeredOnTheLibrary()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        // The two categories added here are read back through the Nr > 25 filter, which must leave
        // just these two.
        Fixture::addCategory("Électro", 0);
        Fixture::addCategory("electro pop", 0);
        const QVariantList names =
            Fixture::columnValues("SELECT Name FROM Kategories WHERE Nr > 25 ORDER BY Name COLLATE LIBRARYTEXT");
        // A prefix coming first outranks the accent, so Électro comes before electro pop.
        QCOMPARE(names, (QVariantList{"Électro", "electro pop"}));
        QCOMPARE(Fixture::value("SELECT count(*) FROM Kategories WHERE Name LIKE ? ESCAPE '\\'", {"%ÉLECTRO%"}).toInt(),
                 1);
        // With no ESCAPE clause, the whole-text pattern still matches Électro regardless of case,
        // and does not match electro pop.
        QCOMPARE(Fixture::value("SELECT count(*) FROM Kategories WHERE Name LIKE ?", {"ÉLECTRO"}).toInt(), 1);
        // Plain ASCII names and the pattern kept across rows.
        QCOMPARE(
            Fixture::value("SELECT count(*) FROM Kategories WHERE Name LIKE ? ESCAPE '\\'", {"%ELECTRO P%"}).toInt(),
            1);
        // With the escape, _ is a literal underscore, which neither name has; without it, _
        // matches the space in electro pop.
        QCOMPARE(Fixture::value("SELECT count(*) FROM Kategories WHERE Name LIKE ? ESCAPE '\\'", {"%O\\_P%"}).toInt(),
                 0);
        QCOMPARE(Fixture::value("SELECT count(*) FROM Kategories WHERE Name LIKE ? ESCAPE '\\'", {"%O_P%"}).toInt(), 1);
        CloseHitDatabase();
    }
};

QTEST_GUILESS_MAIN(tst_TextCollation)
#include "tst_textcollation.moc"
