/*
 * Tests the numbered text tables and the code that puts their texts on forms. LoadText looks a
 * number up in the Spanish or English table, chosen by the global SetTextLanguage state.
 * ApplyFormTexts walks a widget tree and replaces numbers held in Tag properties, item data and
 * tab data with the looked-up texts. TextLanguageForCommandLine picks the language from the locale
 * variables and a command-line switch. The table tests read the .tsv resources directly through
 * the private table helper, so they check the files themselves rather than LoadText.
 */
#include "core/texts.h"
#include "ui/core/formtexts.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

class TextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadText_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        // The rows cover texts whose leading or trailing spaces, quotes, pipes and ampersands must
        // survive the table format unchanged. A number with no row, negative ones included, gives
        // a "<MISSING: n>" marker instead of an empty string.
        QTest::newRow("product") << 5350 << "Quillora";
        QTest::newRow("leading space") << 4021 << " es incorrecto (44Khz, 16 bits, estéreo)";
        QTest::newRow("date format") << 7004 << "dd/mm/yyyy";
        QTest::newRow("trailing quote") << 5336 << "Imposible crear el directorio: \"";
        QTest::newRow("leading quote, trailing space") << 5361 << "\" este archivo. Utilice la opción Actualizar. ";
        QTest::newRow("filter bars") << 4065 << "Todos los archivos (*.*)|*.*|Archivos de texto (*.txt)|*.txt|";
        QTest::newRow("ampersand") << 5230 << "&Archivo";
        QTest::newRow("question marks") << 5318 << "¿Confirma que desea salir del programa?";
        QTest::newRow("missing") << 6019 << "<MISSING: 6019>";
        QTest::newRow("negative missing") << -1 << "<MISSING: -1>";
    }
    void loadText()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        // LoadText takes a qint16, so the int column is narrowed here.
        QCOMPARE(LoadText(qint16(number)), text);
    }

    void tableHoldsEveryEntry()
    {
        QFile table(":/resources/texts.tsv");
        QVERIFY(table.open(QIODevice::ReadOnly));
        // Counts the newline characters in the raw file, comment lines included, so adding or
        // removing any line of the table means changing 441.
        QCOMPARE(table.readAll().count('\n'), 441);
    }

    void applyFormTexts()
    {
        QWidget window;
        // Numbers are stored as strings in dynamic properties. An empty Tag and a text box with a
        // Tag are the cases that must keep their own text.
        window.setProperty("Tag", "1001");
        auto *numbered = new QLabel("designer", &window);
        numbered->setProperty("Tag", "5331");
        numbered->setProperty("ToolTipText", "5224");
        auto *plain = new QLabel("designer", &window);
        plain->setProperty("Tag", "");
        auto *box = new QLineEdit("contents", &window);
        box->setProperty("Tag", "5331");
        auto *menu = new QMenu(&window);
        // A menu action carries its number in its text, and plainAction shows that text which is
        // not a number is kept.
        QAction *numberedAction = menu->addAction("5281");
        QAction *plainAction = menu->addAction("&Test");
        auto *picture = new QToolButton(&window);
        // On a tool button the looked-up text goes to the tooltip, and the button text ends up
        // empty.
        picture->setProperty("Tag", "5211");
        auto *list = new QTreeWidget(&window);
        list->setColumnCount(2);
        // Header labels and tab titles take their numbers from TagRole data and tab data instead
        // of from a property.
        list->headerItem()->setData(1, TagRole, "4069");
        auto *tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, "tab");
        tabs->tabBar()->setTabData(0, "5045");
        auto *after = new QLabel(&window);
        after->setProperty("Tag", "5350");

        ApplyFormTexts(&window);

        QCOMPARE(window.windowTitle(), QStringLiteral("Quillora de Velmont"));
        QCOMPARE(numbered->text(), LoadText(5331));
        QCOMPARE(numbered->toolTip(), LoadText(5224));
        QCOMPARE(plain->text(), QStringLiteral("designer"));
        QCOMPARE(box->text(), QStringLiteral("contents"));
        QCOMPARE(numberedAction->text(), QStringLiteral("&Test"));
        QCOMPARE(plainAction->text(), QStringLiteral("&Test"));
        QCOMPARE(picture->toolTip(), QStringLiteral("Lectura"));
        QCOMPARE(picture->text(), QString());
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Título"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
        QCOMPARE(after->text(), QStringLiteral("Quillora")); // the walk went on past the text box
    }

    // Every text shown has its English row, with the same placeholders and
    // accelerator marks; the stored texts have none (they stay Spanish).
    void englishTableMatchesSpanish()
    {
        // The base table and the "-added" table each have their own English file, and both are
        // checked the same way.
        for (const QString &suffix : {QString(), QStringLiteral("-added")}) {
            const QMap<int, QString> spanish = table(":/resources/texts" + suffix + ".tsv");
            const QMap<int, QString> english = table(":/resources/texts" + suffix + "-en.tsv");
            QVERIFY(!spanish.isEmpty());
            for (auto row = spanish.cbegin(); row != spanish.cend(); ++row) {
                const int number = row.key();
                // Rows 2001 to 2026 are stored texts that must have no English row, and every
                // other row must have one.
                const bool stored = number >= 2001 && number <= 2026;
                QVERIFY2(english.contains(number) != stored, qPrintable(QString::number(number)));
                if (stored)
                    continue;
                const QString &text = english[number];
                QVERIFY2(!text.isEmpty(), qPrintable(QString::number(number)));
                // Placeholders are compared as sorted lists, so a translation may reorder %1 and
                // %2 but may not drop or add one. The & and | counts keep accelerators and filter
                // fields in step.
                QCOMPARE(placeholders(text), placeholders(row.value()));
                QCOMPARE(text.count('&'), row.value().count('&'));
                QCOMPARE(text.count('|'), row.value().count('|'));
            }
            // Only the base table holds the 26 stored rows, 2001 to 2026, so only its English file
            // is 26 rows shorter.
            QCOMPARE(english.size(), spanish.size() - (suffix.isEmpty() ? 26 : 0));
        }
    }

    void textsInEnglish_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("spanish");
        QTest::addColumn<QString>("english");
        QTest::newRow("menu") << 5230 << "&Archivo"
                              << "&File";
        // Stored texts come back in Spanish even in English mode, and a missing number gives the
        // same marker in both languages.
        QTest::newRow("stored category name") << 2001 << "Nuevos temas musicales"
                                              << "Nuevos temas musicales";
        QTest::newRow("stored current CD") << 2026 << "CD en curso"
                                           << "CD en curso";
        QTest::newRow("missing") << 6019 << "<MISSING: 6019>"
                                 << "<MISSING: 6019>";
    }
    void textsInEnglish()
    {
        QFETCH(int, number);
        QFETCH(QString, spanish);
        QFETCH(QString, english);
        SetTextLanguage(TextLanguage::English);
        const QString shownInEnglish = LoadText(qint16(number));
        // The language is global, so it is set back to Spanish before any QCOMPARE can return
        // early and leave later tests in English.
        SetTextLanguage(TextLanguage::Spanish);
        QCOMPARE(shownInEnglish, english);
        QCOMPARE(LoadText(qint16(number)), spanish);
    }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("language"); // LANGUAGE
        QTest::addColumn<QString>("all");      // LC_ALL
        QTest::addColumn<QString>("messages"); // LC_MESSAGES
        QTest::addColumn<QString>("lang");     // LANG
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("english");
        // The rows show this order of precedence: first a "lang" switch on the command line,
        // matched without regard to case; then the first LANGUAGE entry that has a table; then
        // LC_ALL, LC_MESSAGES and LANG in turn. An empty variable counts as unset, a locale with
        // no table such as fr_FR or C gives Spanish, and Spanish is the default.
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "" << false;
        QTest::newRow("LANG English") << ""
                                      << ""
                                      << ""
                                      << "en_GB.UTF-8"
                                      << "" << true;
        QTest::newRow("LANG Spanish") << ""
                                      << ""
                                      << ""
                                      << "es_ES.UTF-8"
                                      << "" << false;
        QTest::newRow("LANG without a table") << ""
                                              << ""
                                              << ""
                                              << "fr_FR.UTF-8"
                                              << "" << false;
        QTest::newRow("C locale") << ""
                                  << ""
                                  << ""
                                  << "C.UTF-8"
                                  << "" << false;
        QTest::newRow("LC_MESSAGES over LANG") << ""
                                               << ""
                                               << "en_US"
                                               << "es_ES"
                                               << "" << true;
        QTest::newRow("LC_ALL over both") << ""
                                          << "es_MX"
                                          << "en_US"
                                          << "en_US"
                                          << "" << false;
        QTest::newRow("LANGUAGE list, first we have") << "fr:de:en_US:es"
                                                      << ""
                                                      << ""
                                                      << "es_ES"
                                                      << "" << true;
        QTest::newRow("LANGUAGE with none we have") << "fr:de"
                                                    << ""
                                                    << ""
                                                    << "en_US"
                                                    << "" << true;
        QTest::newRow("switch en over Spanish") << "es"
                                                << ""
                                                << ""
                                                << "es_ES"
                                                << "debug lang en" << true;
        QTest::newRow("switch ES over English") << ""
                                                << ""
                                                << ""
                                                << "en_US"
                                                << "LANG ES" << false;
        // A switch naming a language with no table is ignored, and the environment decides.
        QTest::newRow("switch with another value") << ""
                                                   << ""
                                                   << ""
                                                   << "en_US"
                                                   << "lang fr" << true;
    }
    void languageChoice()
    {
        QFETCH(QString, language);
        QFETCH(QString, all);
        QFETCH(QString, messages);
        QFETCH(QString, lang);
        QFETCH(QString, commandLine);
        QFETCH(bool, english);
        const std::pair<const char *, QString> variables[] = {
            {"LANGUAGE", language}, {"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}};
        QMap<QByteArray, QByteArray> saved;
        for (const auto &[name, value] : variables) {
            saved.insert(name, qgetenv(name));
            // Empty values are written as empty variables, which the rows treat as not set.
            qputenv(name, value.toUtf8());
        }
        const TextLanguage chosen = TextLanguageForCommandLine(commandLine);
        // The saved values are put back before the comparison, so a failing row does not change
        // the environment of the next one.
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            qputenv(it.key().constData(), it.value());
        QCOMPARE(chosen == TextLanguage::English, english);
    }

private:
    // Reads a .tsv resource into number-to-text rows. The number is the part before the first tab,
    // and the rest of the line is UTF-8 text kept with its spaces. Lines starting with '#' and
    // lines with no tab after the first column are skipped. A repeated number keeps its last text,
    // and a resource that cannot be opened gives an empty map, which englishTableMatchesSpanish
    // rejects.
    static QMap<int, QString> table(const QString &resource)
    {
        QMap<int, QString> rows;
        QFile file(resource);
        if (!file.open(QIODevice::ReadOnly))
            return rows;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype tab = line.indexOf('\t');
            if (tab > 0 && !line.startsWith('#'))
                rows.insert(line.left(tab).toInt(), QString::fromUtf8(line.mid(tab + 1)));
        }
        return rows;
    }
    // Returns every %digit marker, sorted. "%2 de %1" gives ["%1", "%2"], the same list as "%1 of
    // %2".
    static QStringList placeholders(const QString &text)
    {
        QStringList found;
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        for (auto match = placeholder.globalMatch(text); match.hasNext();)
            found << match.next().captured();
        found.sort();
        return found;
    }
};

QTEST_MAIN(TextsTest)
#include "tst_texts.moc"
