#pragma once

#include "library/librarywindowsdb.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

// The search window's results, one row per file, in the columns of
// frmSerch::Column. A sort reorders the rows where they are: texts as the
// library compares them, times, sizes and numbers as numbers, equal values
// in their found order. A drag of rows carries the text "lstSearch".
class SearchResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SearchResultModel(QObject *parent = nullptr);

    void setHits(QList<LibraryWindowsDb::SearchHit> hits);
    const FileRow &file(int row) const { return m_hits.at(row).file; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    QString text(const LibraryWindowsDb::SearchHit &hit, int column) const;

    QList<LibraryWindowsDb::SearchHit> m_hits;
    QIcon m_mp3;
    QIcon m_wav;
};
