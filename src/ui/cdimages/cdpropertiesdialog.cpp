/*
 * A read-only properties dialog for one CD image, with two tabs. The first is a form of name,
 * playing time, track count and date; the second lists the tracks with title, Interpret and time.
 * Everything is read once in the constructor from CDImagesDb and CDPaneDb. OK and Cancel only
 * accept or reject; nothing is stored.
 */
#include "ui/cdimages/cdpropertiesdialog.h"

#include "cdimages/cdimagesdb.h"
#include "cdimages/cdpanedb.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "ui/core/listicons.h"
#include "ui/library/propertydialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

frmPropCD::frmPropCD(const QString &nodeText, qint32 cdNr, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPropCD"));
    setWindowTitle(LoadText(4096) + nodeText);
    tabs = new QTabWidget(this);

    auto *general = new QWidget(tabs);
    auto *facts = new QFormLayout(general);
    lblName = new QLabel(general);
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    lblTime = new QLabel(general);
    lblDate = new QLabel(general);
    lblCount = new QLabel(general);
    // The name row spans both form columns, in bold.
    facts->addRow(lblName);
    facts->addRow(LoadText(5046), lblTime);
    facts->addRow(LoadText(5047), lblCount);
    facts->addRow(LoadText(5048), lblDate);
    tabs->addTab(general, LoadText(5045));

    lstTracks = new QTreeWidget(tabs);
    lstTracks->setObjectName(QStringLiteral("lstTracks"));
    lstTracks->setRootIsDecorated(false);
    lstTracks->setHeaderLabels({LoadText(5077), LoadText(5078), LoadText(4070)});
    tabs->addTab(lstTracks, LoadText(5049));

    cmdOK = new QPushButton(LoadText(5050), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(LoadText(5051), this);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    // An unknown cdNr leaves name, time and date empty; the tracks are still queried.
    if (const std::optional<CDProfRow> image = CDImagesDb::imageByNr(cdNr)) {
        lblName->setText(image->Name);
        lblTime->setText(MsToTimeString(image->Time));
        // A missing date passes an empty string to PropertyDateText.
        lblDate->setText(PropertyDateText(CDImagesDb::imageDate(cdNr).value_or(QString())));
    }
    const QList<CDPaneDb::PropertyTrack> tracks = CDPaneDb::propertyTracks(cdNr);
    for (const CDPaneDb::PropertyTrack &track : tracks) {
        auto *item = new QTreeWidgetItem(lstTracks, {track.Title, track.Interpret, MsToTimeString(track.Time)});
        // Tracks with TypeMP3 get the "mp3" icon, and all others get "wav".
        item->setIcon(0, ListIcon(track.TypeMP3 ? QStringLiteral("mp3") : QStringLiteral("wav")));
    }
    // The count is the number of listed rows, not a stored field.
    lblCount->setText(QString::number(tracks.size()));
    // Moves the dialog so its centre meets the parent's centre. For example, a parent centre of
    // (800, 450) and a 400x300 dialog, whose rect centre is (199, 149), give the position (601,
    // 301).
    if (parent)
        move(parent->geometry().center() - rect().center());
}
