#pragma once

#include "library/librarywindowsdb.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

// The field of a library file that a list column shows.
enum class FileField { Title, Time, Ms, Size, Interpret, Nr, Path, Category };

// Library files as rows (each with its category's name, which may be empty)
// in the columns a window chooses; the title shows the picture of the file's
// kind. A sort reorders the rows where they are: texts as the library
// compares them, times, sizes and numbers as numbers, equal values in the
// order they had. A drag of rows carries the drag text (the list's name).
class FileRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        FileField field;
        QString header;
    };

    FileRowsModel(QList<Column> columns, const QString &dragText, QObject *parent = nullptr);

    void setRows(QList<LibraryWindowsDb::SearchHit> rows);
    const FileRow &file(int row) const { return m_rows.at(row).file; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    QList<Column> m_columns;
    QString m_dragText;
    QList<LibraryWindowsDb::SearchHit> m_rows;
    QIcon m_mp3;
    QIcon m_wav;
};
