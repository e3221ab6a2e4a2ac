#pragma once

#include "library/hitsoundcollection.h"

#include <memory>

#include <QDialog>

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class CDTrackListView;
class QModelIndex;

// The CD-full window: the tracks of an image that runs past a CD's
// capacity, where the user removes tracks until it fits (or gives up).
class frmCDVoll : public QDialog {
    Q_OBJECT
public:
    explicit frmCDVoll(qint32 cdNr, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    CDTrackListView *lstBrenner = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdTracksDel = nullptr;
    QPushButton *OKButton = nullptr;
    QMenu *mnuPop = nullptr;
    QAction *mnuTrackDel = nullptr;

    void cmdTracksDel_Click();
    void lstBrenner_DblClick(const QModelIndex &index);
    void lstBrenner_ColumnClick(int column);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void showTotal();
    void removeSelected(bool noQuestion);

    qint32 m_cdNr;
    std::shared_ptr<HitSoundCollection> m_tracks = std::make_shared<HitSoundCollection>();
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
