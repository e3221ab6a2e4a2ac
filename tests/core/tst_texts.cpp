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
        QCOMPARE(LoadText(qint16(number)), text);
    }

    void tableHoldsEveryEntry()
    {
        QFile table(":/resources/texts.tsv");
        QVERIFY(table.open(QIODevice::ReadOnly));
        QCOMPARE(table.readAll().count('\n'), 441);
    }

    void applyFormTexts()
    {
        QWidget window;
        window.setProperty("Tag", "1001");
        auto *numbered = new QLabel("designer", &window);
        numbered->setProperty("Tag", "5331");
        numbered->setProperty("ToolTipText", "5224");
        auto *plain = new QLabel("designer", &window);
        plain->setProperty("Tag", "");
        auto *box = new QLineEdit("contents", &window);
        box->setProperty("Tag", "5331");
        auto *menu = new QMenu(&window);
        QAction *numberedAction = menu->addAction("5281");
        QAction *plainAction = menu->addAction("&Test");
        auto *picture = new QToolButton(&window);
        picture->setProperty("Tag", "5211");
        auto *list = new QTreeWidget(&window);
        list->setColumnCount(2);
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
};

QTEST_MAIN(TextsTest)
#include "tst_texts.moc"
