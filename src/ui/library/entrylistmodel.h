#pragma once

#include "library/hitcollection.h"

#include "ui/core/markedrowsmodel.h"

#include <QIcon>
#include <QLocale>
#include <memory>
#include <vector>

class UnavailableFiles;

// The main window's file list: the entries of a collection as rows, read
// where they are (no copy per row). It shows a category's files and links,
// filtered by the view (0 all, 1 MP3, 2 WAV, 3 links), or the tracks of a
// CD image. Columns: title, time (links: address), size (links: last
// access), performer. Column 0 carries the entry's key (ItemKeyRole) and the
// key of its image (ItemImageRole).
class EntryListModel : public MarkedRowsModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 4;

    explicit EntryListModel(QObject *parent = nullptr);
    ~EntryListModel() override;

    void showCategory(const HitCollectionPtr &hits, int view);
    void showImage(const HitCollectionPtr &hits);
    void clear();
    bool showsLinks() const { return m_view == 3; }

    HitEntry entry(int row) const;
    QString key(int row) const;
    int rowOf(const HitEntry &entry) const; // -1 when not shown

    QList<int> rowsOfKey(const QString &key) const override;

    // The row's title becomes editable until the edit ends; the new text is
    // handed to renamed(), not stored: the library decides.
    void allowRename(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void renamed(int row, const QString &oldTitle, const QString &newTitle);

protected:
    QString ownImage(int row) const override;

private:
    void show(const HitCollectionPtr &hits, int view, bool image);
    const HitSound *sound(int row) const;
    const HitLink *link(int row) const;
    QVariant soundText(const HitSound &sound, int column) const;
    QVariant linkText(const HitLink &link, int column) const;
    bool unavailable(const HitSound &sound) const;

    HitCollectionPtr m_hits;
    std::vector<qint32> m_rows; // index into the sounds, then the links after them
    int m_view = 0;
    bool m_image = false;
    int m_renameRow = -1;
    QLocale m_sizes;
    QIcon m_mp3, m_wav, m_link;
    std::unique_ptr<UnavailableFiles> m_unavailable;
};
