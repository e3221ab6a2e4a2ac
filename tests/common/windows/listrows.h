#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemView;

// The rows of a list view (the file list, the CD track lists) as the tests
// read and choose them, through the view's model and selection.
int RowCount(const QAbstractItemView *list);
QString RowText(const QAbstractItemView *list, int row, int column = 0);
QVariant RowData(const QAbstractItemView *list, int row, int role, int column = 0);
int RowOf(const QAbstractItemView *list, const QString &text, int column = 0); // -1 when not listed
QStringList ColumnTexts(const QAbstractItemView *list, int column = 0);
// Adds the row to the selection (or takes it out), leaving the others.
void SetRowSelected(QAbstractItemView *list, int row, bool selected = true);
bool RowSelected(const QAbstractItemView *list, int row);
QRect RowRect(const QAbstractItemView *list, int row, int column = 0);
// Selects exactly the rows whose text in column is one of these.
void SelectRowsWithText(QAbstractItemView *list, const QStringList &texts, int column = 0);
// Clicks the check box of the row's first cell, as a user does.
void ClickRowCheckBox(QAbstractItemView *list, int row);
