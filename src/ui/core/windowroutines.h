#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QAbstractItemView;
class QLineEdit;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The window the dialogs of these routines belong to: the main window, null
// without one. The main window sets it.
void SetDialogOwner(QWidget *window);
QWidget *DialogOwner();

QString ShowInput(const QString &prompt, const QString &title, const QString &defaultText, int maxLength);
void SelectAllText(QLineEdit *box);
void CenterOnScreen(QWidget *window);
void CenterOver(QWidget *window, QWidget *parent);
void ScaleFormToScreen(QWidget *window); // factor 1 at 96 dpi; Qt scales for us
// Escape closes the window, as it cancels a dialog (for windows that are not
// dialogs: the help and the play list).
void CloseOnEscape(QWidget *window);
// A tree or list view shows a coloured frame while it has the keyboard focus,
// so the user sees which pane the keys act on.
void ShowFocusFrame(QWidget *view);

// Twips of the designer sizes: 15 to a pixel.
constexpr int TwipsPerPixel = 15;
constexpr int twipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}

QList<QTreeWidgetItem *> SelectedItems(QTreeWidget *list); // in list order
QList<int> SelectedRows(const QAbstractItemView *view);    // in list order
// The current row when it is selected, else the first selected; -1.
int ChosenRow(const QAbstractItemView *view);
// Makes row the current and only selected row (-1 or no such row: none).
void SelectOnlyRow(QAbstractItemView *view, int row);

// Widens each shown column that is narrower than its header text, so that a
// design width never cuts a translated header.
void WidenColumnsToHeaders(QTreeView *list);
