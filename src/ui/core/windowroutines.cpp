#include "ui/core/windowroutines.h"

#include "core/appstate.h"
#include "core/messagebox.h"
#include "ui/core/inputdialog.h"
#include "ui/core/modalwindow.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// The centre of a widget in global coordinates, frame included for windows.
QPoint globalCentre(const QWidget *widget)
{
    if (widget->isWindow())
        return widget->frameGeometry().center();
    return widget->mapToGlobal(widget->rect().center());
}

// Moves a window (or a child widget) so that its centre lands on a global point.
void moveCentreTo(QWidget *window, const QPoint &centre)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(centre);
    if (window->isWindow() || !window->parentWidget())
        window->move(frame.topLeft());
    else
        window->move(window->parentWidget()->mapFromGlobal(frame.topLeft()));
}

// Closes its window on Escape, whichever of the window's controls had the
// key and left it unused.
class EscapeCloser : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            static_cast<QWidget *>(watched)->close();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QPointer<QWidget> &dialogOwner()
{
    static QPointer<QWidget> owner;
    return owner;
}

} // namespace

void CloseOnEscape(QWidget *window)
{
    if (window)
        window->installEventFilter(new EscapeCloser(window));
}

void ShowFocusFrame(QWidget *view)
{
    // Both frames are two pixels in all, so the contents never move.
    if (view)
        view->setStyleSheet(QStringLiteral("QTreeView { border: 1px solid palette(mid); padding: 1px; }"
                                           "QTreeView:focus { border: 2px solid palette(highlight);"
                                           " padding: 0px; }"));
}

void SetDialogOwner(QWidget *window)
{
    dialogOwner() = window;
}

QWidget *DialogOwner()
{
    return dialogOwner().data();
}

QString ShowInput(const QString &prompt, const QString &title, const QString &defaultText, int maxLength)
{
    appState().CancelFlag = false;
    frmInput dialog(DialogOwner());
    dialog.lblPrompt->setText(prompt);
    dialog.setWindowTitle(title);
    dialog.txtInput->setMaxLength(maxLength > 0 ? maxLength : 255);
    dialog.txtInput->setText(defaultText);
    if (!defaultText.isEmpty())
        dialog.txtInput->selectAll();
    ShowModal(&dialog);
    return appState().CancelFlag ? defaultText : dialog.enteredText();
}

void SelectAllText(QLineEdit *box)
{
    if (!box || !box->isVisible())
        return;
    box->setFocus();
    box->selectAll();
}

void CenterOnScreen(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    moveCentreTo(window, screen->availableGeometry().center());
}

void CenterOver(QWidget *window, QWidget *parent)
{
    if (!window || !parent)
        return;
    moveCentreTo(window, globalCentre(parent));
}

void ScaleFormToScreen(QWidget *window)
{
    // Design sizes are 96-dpi pixels (15 twips each), and Qt lays widgets out
    // in device-independent pixels that it scales to the screen itself, so
    // the factor is always 1 and nothing is moved or resized.
    Q_UNUSED(window);
}

QList<QTreeWidgetItem *> SelectedItems(QTreeWidget *list)
{
    QList<QTreeWidgetItem *> items;
    if (!list)
        return items;
    for (QTreeWidgetItemIterator it(list, QTreeWidgetItemIterator::Selected); *it; ++it)
        items.append(*it);
    return items;
}

QList<int> SelectedRows(const QAbstractItemView *view)
{
    QList<int> rows;
    const QItemSelection selection = view->selectionModel()->selection();
    const int lastColumn = view->model()->columnCount() - 1;
    const bool wholeRows =
        std::all_of(selection.begin(), selection.end(), [lastColumn](const QItemSelectionRange &range) {
            return range.left() == 0 && range.right() == lastColumn && !range.parent().isValid();
        });
    if (wholeRows) {
        // Straight from the ranges: asking each row whether it is selected
        // walks the ranges again for every row of a long list.
        for (const QItemSelectionRange &range : selection) {
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.append(row);
        }
    } else {
        for (const QModelIndex &index : view->selectionModel()->selectedRows())
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ChosenRow(const QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && view->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    // From the selection's ranges: a list with every row selected is one
    // range, not a million indexes.
    int first = -1;
    for (const QItemSelectionRange &range : view->selectionModel()->selection())
        first = first < 0 ? range.top() : qMin(first, range.top());
    return first;
}

void SelectOnlyRow(QAbstractItemView *view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    if (!index.isValid()) {
        view->clearSelection();
        return;
    }
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void WidenColumnsToHeaders(QTreeView *list)
{
    QHeaderView *header = list->header();
    for (int column = 0; column < header->count(); ++column) {
        if (!list->isColumnHidden(column))
            list->setColumnWidth(column, qMax(list->columnWidth(column), header->sectionSizeHint(column)));
    }
}
