#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

// A list model whose rows can show another image than their own: the
// track now playing is marked "aktTrack" wherever its key is shown.
class MarkedRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual QList<int> rowsOfKey(const QString &key) const = 0;

    // Gives the rows of this key another image; their own image again with
    // an empty one.
    void markKey(const QString &key, const QString &image);
    // Every row marked with this image shows its own again.
    void clearMarks(const QString &image);

protected:
    virtual QString ownImage(int row) const = 0;
    // The image a row of this key shows instead of its own; empty for none.
    QString markOf(const QString &key) const { return m_marks.isEmpty() ? QString() : m_marks.value(key); }
    // What ItemImageRole or Qt::DecorationRole of column 0 give for a row.
    QVariant imageData(int row, const QString &key, int role, const QIcon &ownIcon) const;
    void forgetMarks() { m_marks.clear(); }

private:
    QHash<QString, QString> m_marks;
};
