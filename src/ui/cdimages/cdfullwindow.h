#pragma once

#include "library/hitsoundcollection.h"

#include <QDialog>

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The CD-full window: the tracks of an image that runs past a CD's
// capacity, where the user removes tracks until it fits (or gives up).
class frmCDVoll : public QDialog {
    Q_OBJECT
public:
    explicit frmCDVoll(qint32 cdNr, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QTreeWidget *lstBrenner = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdTracksDel = nullptr;
    QPushButton *OKButton = nullptr;
    QMenu *mnuPop = nullptr;
    QAction *mnuTrackDel = nullptr;

    void cmdTracksDel_Click();
    void lstBrenner_DblClick(QTreeWidgetItem *item);
    void lstBrenner_ColumnClick(int column);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void showTotal();
    void removeSelected(bool noQuestion);

    qint32 m_cdNr;
    HitSoundCollection m_tracks;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
