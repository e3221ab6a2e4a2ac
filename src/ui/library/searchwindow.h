#pragma once

#include "library/librarydb.h"

#include <QDialog>
#include <QList>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SearchResultList;

// The search window: finds library files by title, performer or playing
// time across all categories. Its result list is a drag source whose drag
// text "lstSearch" tells the main window's panes where the files come from.
class frmSerch : public QDialog {
    Q_OBJECT
public:
    explicit frmSerch(QWidget *owner = nullptr);

    std::array<QLabel *, 2> Label1{};
    std::array<QRadioButton *, 3> Option1{};
    QLineEdit *txtParameter = nullptr;
    QPushButton *cmdSearch = nullptr;
    QPushButton *CancelButton = nullptr;
    SearchResultList *lstFiles = nullptr; // object name "lstSearch"
    QLabel *Label2 = nullptr;

    // Columns of the result list.
    enum Column { TitleCol, TimeCol, SizeCol, InterpretCol, NrCol, PathCol, MsCol, CategoryCol, ColumnCount };

    void cmdSearch_Click();
    void lstFiles_ColumnClick(int column);
    int beeps() const { return m_beeps; } // failed searches so far

    // The files of the selected results, in list order.
    QList<FileRow> selectedFiles() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void updateSearchButton(bool optionClicked);
    void showFailure();

    int m_beeps = 0;
    int m_sortColumn = TitleCol;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

// The main window's search command: opens the one search window, or brings
// it to the front.
void ShowSearchWindow(QWidget *owner);
// The search window's selected files, in list order (empty when it is not open).
QList<FileRow> SearchSelectionFiles();
