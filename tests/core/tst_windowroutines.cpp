/*
 * Exercises the window helpers on real widgets: centering against the primary screen or another
 * widget, form scaling, text selection, and reading selections and header widths from a
 * QTreeWidget. Several helpers are also called with null pointers, where the only check is that
 * the call returns without crashing.
 */
#include "testenv.h"
#include "ui/core/windowroutines.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest>

class tst_WindowRoutines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void centerOnScreen();
    void centerOver();
    void centerOverChildParent();
    void scaleFormToScreenKeepsGeometry();
    void selectAllTextNeedsVisibleBox();
    void selectedItemsInListOrder();
    void noSelectionWithoutList();
    void selectedRowsInListOrder();
    void columnsWidenToHeaders();
};

void tst_WindowRoutines::centerOnScreen()
{
    QWidget window;
    window.resize(200, 100);
    CenterOnScreen(&window);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame center may be up to one pixel off the center of the available area.
    QVERIFY(qAbs(window.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(window.frameGeometry().center().y() - screen.center().y()) <= 1);
    CenterOnScreen(nullptr);
}

void tst_WindowRoutines::centerOver()
{
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    QWidget window;
    window.resize(200, 100);
    CenterOver(&window, &parent);
    // Centers are compared on frame geometry and must match exactly.
    QCOMPARE(window.frameGeometry().center(), parent.frameGeometry().center());
    CenterOver(&window, nullptr);
    CenterOver(nullptr, &parent);
}

void tst_WindowRoutines::centerOverChildParent()
{
    QWidget top;
    top.setGeometry(50, 60, 600, 400);
    QWidget pane(&top);
    pane.setGeometry(300, 0, 300, 200);
    QWidget window;
    window.resize(100, 50);
    CenterOver(&window, &pane);
    // The pane is a child widget, so its center is taken in screen coordinates through
    // mapToGlobal, not from its geometry relative to top.
    QCOMPARE(window.frameGeometry().center(), pane.mapToGlobal(pane.rect().center()));
}

void tst_WindowRoutines::scaleFormToScreenKeepsGeometry()
{
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    QLineEdit box(&window);
    box.setGeometry(5, 5, 100, 20);
    // The form and its child are expected to keep their exact position and size here.
    ScaleFormToScreen(&window);
    QCOMPARE(window.geometry(), QRect(10, 20, 300, 200));
    QCOMPARE(box.geometry(), QRect(5, 5, 100, 20));
}

void tst_WindowRoutines::selectAllTextNeedsVisibleBox()
{
    QLineEdit box(QStringLiteral("1234"));
    // A hidden box is left unselected, and only once the box is shown does SelectAllText select
    // the whole text.
    SelectAllText(&box);
    QVERIFY(box.selectedText().isEmpty());
    box.show();
    SelectAllText(&box);
    QCOMPARE(box.selectedText(), QStringLiteral("1234"));
    SelectAllText(nullptr);
}

void tst_WindowRoutines::selectedItemsInListOrder()
{
    QTreeWidget list;
    list.setColumnCount(6);
    for (const char *name : {"d", "b", "a", "c"})
        new QTreeWidgetItem(&list, QStringList{QString::fromLatin1(name)});
    list.sortItems(0, Qt::AscendingOrder);
    // Select in an order different from the list's.
    for (const char *name : {"d", "a", "c"})
        list.findItems(QString::fromLatin1(name), Qt::MatchExactly).first()->setSelected(true);
    QStringList names;
    for (const QTreeWidgetItem *item : SelectedItems(&list))
        names.append(item->text(0));
    // Items come back in the list's sorted order, not in the order setSelected was called.
    QCOMPARE(names, (QStringList{"a", "c", "d"}));
}

void tst_WindowRoutines::noSelectionWithoutList()
{
    QVERIFY(SelectedItems(nullptr).isEmpty());
}

// Whole rows only, each once, in list order, however the ranges lie.
void tst_WindowRoutines::selectedRowsInListOrder()
{
    QTreeWidget list;
    list.setColumnCount(4);
    list.setColumnHidden(3, true);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < 6; ++i)
        new QTreeWidgetItem(&list, QStringList{QString::number(i)});
    QItemSelectionModel *selection = list.selectionModel();
    const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Rows 4 and 5 are selected as a range, then row 1, then row 4 again, which overlaps the
    // range. SelectedRows gives 1, 4, 5, each once and sorted. Column 3 is hidden, yet the
    // selected rows still count as whole.
    selection->select(QItemSelection(list.model()->index(4, 0), list.model()->index(5, 0)), rows);
    selection->select(list.model()->index(1, 0), rows);
    selection->select(list.model()->index(4, 0), rows);
    QCOMPARE(SelectedRows(&list), (QList<int>{1, 4, 5}));
    // One cell of a row does not make the row selected.
    selection->select(list.model()->index(2, 1), QItemSelectionModel::Select);
    QCOMPARE(SelectedRows(&list), (QList<int>{1, 4, 5}));
    list.selectAll();
    QCOMPARE(SelectedRows(&list), (QList<int>{0, 1, 2, 3, 4, 5}));
}

// A narrow column grows to its header, a wide one and a hidden one stay.
void tst_WindowRoutines::columnsWidenToHeaders()
{
    QTreeWidget list;
    list.setHeaderLabels({"Duración de la pista", "x", "Oculta"});
    list.setColumnWidth(0, 20);
    list.setColumnWidth(1, 300);
    list.setColumnHidden(2, true);
    // Column 0, at 20 pixels, must become wider than the header text itself. Column 1 already
    // exceeds its one-letter header and keeps its 300 pixels.
    WidenColumnsToHeaders(&list);
    const int needed = list.fontMetrics().horizontalAdvance("Duración de la pista");
    QVERIFY2(list.columnWidth(0) > needed, qPrintable(QString::number(list.columnWidth(0))));
    QCOMPARE(list.columnWidth(1), 300);
    QVERIFY(list.isColumnHidden(2));
}

QTEST_MAIN(tst_WindowRoutines)
#include "tst_windowroutines.moc"
