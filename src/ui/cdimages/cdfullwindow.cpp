/*
 * Shows image m_cdNr's tracks and lets the user remove them until the image fits. Removal can come
 * from the Delete key, the button, the menu action or a double click, and each path ends in
 * removeSelected. removeSelected calls RemoveTracksFromCD and then fillList. fillList reapplies
 * the remembered column sort and calls showTotal. showTotal relabels OK and hides the warning once
 * the disc time fits CDCapacityMs.
 */
#include "ui/cdimages/cdfullwindow.h"

#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagetimes.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "ui/cdimages/cdimagecommands.h"
#include "ui/cdimages/cdtracklistmodel.h"
#include "ui/cdimages/cdtracklistview.h"
#include "ui/core/windowroutines.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

frmCDVoll::frmCDVoll(qint32 cdNr, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_cdNr(cdNr)
{
    setObjectName(QStringLiteral("frmCDVoll"));
    setWindowTitle(LoadText(5009));
    if (parent)
        setWindowIcon(parent->windowIcon());
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    mnuPop = menuBar->addMenu(LoadText(5013));
    mnuTrackDel = mnuPop->addAction(LoadText(5014));
    layout->setMenuBar(menuBar);

    Label1 = new QLabel(LoadText(5010), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);

    lstBrenner = new CDTrackListView(4069, this);
    lstBrenner->setObjectName(QStringLiteral("lstBrenner"));
    lstBrenner->header()->setSectionsClickable(true);
    // The filter sees key presses before the view does, so Delete is handled here.
    lstBrenner->installEventFilter(this);
    layout->addWidget(lstBrenner, 1);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2);

    auto *buttons = new QHBoxLayout;
    cmdTracksDel = new QPushButton(LoadText(5012), this);
    cmdTracksDel->setObjectName(QStringLiteral("cmdTracksDel"));
    // With auto-default off, Enter goes to OK, the default button, and not to the delete button.
    cmdTracksDel->setAutoDefault(false);
    OKButton = new QPushButton(LoadText(5011), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    buttons->addWidget(cmdTracksDel);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
    resize(640, 360);

    connect(cmdTracksDel, &QPushButton::clicked, this, &frmCDVoll::cmdTracksDel_Click);
    connect(mnuTrackDel, &QAction::triggered, this, &frmCDVoll::cmdTracksDel_Click);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(lstBrenner, &QTreeView::doubleClicked, this, &frmCDVoll::lstBrenner_DblClick);
    connect(lstBrenner->header(), &QHeaderView::sectionClicked, this, &frmCDVoll::lstBrenner_ColumnClick);

    fillList();
}

void frmCDVoll::showEvent(QShowEvent *event)
{
    // Override cursors stack and each restore removes one level, so the loop clears every level
    // left by the caller before the modal window shows.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    CenterOver(this, parentWidget());
    QDialog::showEvent(event);
}

bool frmCDVoll::eventFilter(QObject *watched, QEvent *event)
{
    // Delete asks for confirmation first (noQuestion false). The event is consumed so the view
    // does not also act on it.
    if (watched == lstBrenner && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        removeSelected(false);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmCDVoll::fillList()
{
    lstBrenner->showImage(m_tracks, m_cdNr);
    // The sort is reapplied after each reload, so removing tracks keeps the user's column order.
    if (m_sortColumn >= 0)
        lstBrenner->tracks()->sort(m_sortColumn, m_sortOrder);
    // The warning is shown again on every refill; showTotal hides it only while the current total
    // fits.
    Label1->setVisible(true);
    showTotal();
}

void frmCDVoll::showTotal()
{
    const qint64 total = cdImageService().discTimeMs(m_cdNr, cdImageState().TargetCDTotal, lstBrenner->rowCount());
    Label2->setText(ImageTotalText(total));
    // A total exactly equal to the capacity counts as fitting.
    if (total <= CDCapacityMs()) {
        OKButton->setText(LoadText(5006));
        Label1->setVisible(false);
    }
}

void frmCDVoll::removeSelected(bool noQuestion)
{
    RemoveTracksFromCD(lstBrenner->selectedPlaces(), noQuestion, m_cdNr);
    fillList();
}

void frmCDVoll::cmdTracksDel_Click()
{
    removeSelected(false);
}

void frmCDVoll::lstBrenner_DblClick(const QModelIndex &index)
{
    // A double click on empty space gives an invalid index and does nothing. On a row, the
    // selection is removed without asking.
    if (index.isValid())
        removeSelected(true);
}

void frmCDVoll::lstBrenner_ColumnClick(int column)
{
    // The same column while ascending flips to descending. Any other click, including the same
    // column while descending, sorts ascending. For example, clicking column 2 three times gives
    // ascending, descending, then ascending.
    m_sortOrder =
        column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    lstBrenner->tracks()->sort(column, m_sortOrder);
}
