/*
 * Checks the tokenizer against strings worked out by hand. init sets the source, the delimiter set
 * and whether delimiters come back as tokens. nextToken, firstToken, countTokens and getCollection
 * then read from one shared 1-based cursor, which CurPos and setCurPos expose. Each test builds
 * its own tokenizer, so no state passes between tests.
 */
#include "core/stringtokenizer.h"

#include <QtTest>

class tst_StringTokenizer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void getCollection_data();
    void getCollection();
    void nextTokenAtEndIsEmpty();
    void countTokensKeepsPosition();
    void firstTokenRestarts();
    void newDelimitersReplaceTheSet();
    void curPos();
};

// clang-format off
void tst_StringTokenizer::getCollection_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<bool>("returnDelimiters");
    QTest::addColumn<QStringList>("tokens");
    // When delimiters are not returned, a run of them is merged, so no empty token appears. With
    // returnDelimiters each delimiter is its own token, which gives four tokens for "rock,,pop".
    QTest::newRow("two commas in a row") << "rock,,pop" << "," << false << QStringList{"rock", "pop"};
    QTest::newRow("delimiters returned") << "rock,,pop" << "," << true << QStringList{"rock", ",", ",", "pop"};
    QTest::newRow("leading and trailing") << ",a," << "," << false << QStringList{"a"};
    QTest::newRow("only delimiters") << ",,," << "," << false << QStringList{};
    QTest::newRow("empty") << "" << "," << false << QStringList{};
    QTest::newRow("command line") << " debug  bs 4 " << " " << false << QStringList{"debug", "bs", "4"};
    QTest::newRow("several delimiters") << "a;b,c" << ";," << false << QStringList{"a", "b", "c"};
    QTest::newRow("no delimiter in text") << "KatFiles:s0112" << "," << false << QStringList{"KatFiles:s0112"};
}
// clang-format on

void tst_StringTokenizer::getCollection()
{
    QFETCH(QString, source);
    QFETCH(QString, delimiters);
    QFETCH(bool, returnDelimiters);
    QFETCH(QStringList, tokens);
    StringTokenizer tokenizer;
    tokenizer.init(source, delimiters, returnDelimiters);
    // countTokens yields qint16, so the expected size is narrowed to match QCOMPARE's type check.
    QCOMPARE(tokenizer.countTokens(), qint16(tokens.size()));
    QCOMPARE(tokenizer.getCollection(), tokens);
    // getCollection starts over each time.
    QCOMPARE(tokenizer.getCollection(), tokens);
    // A full read by getCollection leaves the cursor past the last token.
    QVERIFY(!tokenizer.hasMoreTokens());
}

void tst_StringTokenizer::nextTokenAtEndIsEmpty()
{
    StringTokenizer tokenizer;
    tokenizer.init(QStringLiteral("a,,"), QStringLiteral(","));
    QCOMPARE(tokenizer.nextToken(), QStringLiteral("a"));
    // The trailing delimiters hold no token, so hasMoreTokens is already false after "a" and a
    // further nextToken returns a null string.
    QVERIFY(!tokenizer.hasMoreTokens());
    QCOMPARE(tokenizer.nextToken(), QString());
}

void tst_StringTokenizer::countTokensKeepsPosition()
{
    StringTokenizer tokenizer;
    tokenizer.init(QStringLiteral("s01,s02,s03"), QStringLiteral(","));
    QCOMPARE(tokenizer.nextToken(), QStringLiteral("s01"));
    const qint16 position = tokenizer.CurPos();
    // After "s01" the cursor sits on the comma at 1-based position 4, not past it.
    QCOMPARE(position, qint16(4));
    QCOMPARE(tokenizer.countTokens(), qint16(2));
    QCOMPARE(tokenizer.CurPos(), position);
    QCOMPARE(tokenizer.nextToken(), QStringLiteral("s02"));
}

void tst_StringTokenizer::firstTokenRestarts()
{
    StringTokenizer tokenizer;
    tokenizer.init(QStringLiteral("a b c"), QStringLiteral(" "));
    tokenizer.nextToken();
    tokenizer.nextToken();
    // firstToken rewinds to the start, and the next nextToken then continues after "a", not after
    // the two earlier reads.
    QCOMPARE(tokenizer.firstToken(), QStringLiteral("a"));
    QCOMPARE(tokenizer.nextToken(), QStringLiteral("b"));
}

void tst_StringTokenizer::newDelimitersReplaceTheSet()
{
    StringTokenizer tokenizer;
    tokenizer.init(QStringLiteral("key=value;x=1"), QStringLiteral("="));
    QCOMPARE(tokenizer.nextToken(), QStringLiteral("key"));
    // The "=" that ended the first token is no delimiter any more.
    QCOMPARE(tokenizer.nextToken(QStringLiteral(";")), QStringLiteral("=value"));
    // The ";" set given to nextToken stays in force, so "x=1" comes back whole.
    QCOMPARE(tokenizer.nextToken(), QStringLiteral("x=1"));
    QCOMPARE(tokenizer.firstToken(QStringLiteral("=;")), QStringLiteral("key"));
}

void tst_StringTokenizer::curPos()
{
    StringTokenizer tokenizer;
    tokenizer.init(QStringLiteral("abc,def"), QStringLiteral(","));
    // The cursor is 1-based, so a fresh tokenizer reports 1.
    QCOMPARE(tokenizer.CurPos(), qint16(1));
    // Position 0 and the length 7 are refused and leave the cursor where it was. Position 6, on
    // "e", is taken, and reading "ef" then leaves the cursor at 8, one past the end.
    tokenizer.setCurPos(0);
    QCOMPARE(tokenizer.CurPos(), qint16(1));
    tokenizer.setCurPos(7); // the length: out of range
    QCOMPARE(tokenizer.CurPos(), qint16(1));
    tokenizer.setCurPos(6);
    QCOMPARE(tokenizer.CurPos(), qint16(6));
    QCOMPARE(tokenizer.nextToken(), QStringLiteral("ef"));
    QCOMPARE(tokenizer.CurPos(), qint16(8));
}

QTEST_GUILESS_MAIN(tst_StringTokenizer)
#include "tst_stringtokenizer.moc"
