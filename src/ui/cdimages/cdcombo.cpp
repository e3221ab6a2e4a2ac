/*
 * Keeps one guarded pointer to the main window's CD combo, set by SetCDCombo, and every routine
 * reads it through combo(). Because a QPointer turns null when its widget is destroyed, the
 * routines then return empty, 0 or false, or do nothing. LoadCDCombo fills the combo from the
 * library's image table, selects the image named by the shared currentCD, and then refreshes the
 * CD pane once.
 */
#include "ui/cdimages/cdcombo.h"

#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagekeys.h"
#include "core/debuglog.h"
#include "core/texts.h"
#include "library/librarydb.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"

#include <QComboBox>
#include <QPointer>

namespace {

QPointer<QComboBox> &combo()
{
    // A function-local static, so every routine in this file shares the same pointer.
    static QPointer<QComboBox> box;
    return box;
}

} // namespace

void SetCDCombo(QComboBox *box)
{
    combo() = box;
}

QString SelectedCDKey()
{
    QComboBox *box = combo().data();
    if (!box || box->currentIndex() < 0)
        return QString();
    return box->currentData(ItemKeyRole).toString();
}

qint32 SelectedCDNr()
{
    return CDKeyNumber(SelectedCDKey());
}

void LoadCDCombo()
{
    QComboBox *box = combo().data();
    if (!box)
        return;
    const QString currentCD = cdImageState().currentCD;
    // When currentCD holds text 2026, no particular image is wanted: matching is skipped and the
    // first item is selected.
    const bool named = currentCD != LoadText(2026);
    bool numeric = false;
    // currentCD has the form "CD:" + Nr, so mid(3) drops the prefix; for example, "CD:12" gives
    // wanted 12. A rest that is not numeric is logged once for every row.
    const qint32 wanted = currentCD.mid(3).toInt(&numeric);
    int selected = -1;
    // Signals stay blocked during the clear and refill, so the combo's change handlers see no
    // intermediate items. RefreshCDPane runs once afterwards.
    box->blockSignals(true);
    box->clear();
    for (const CDImageRow &row : LibraryDb::cdImages()) {
        box->addItem(ListIcon(row.Burned ? QStringLiteral("cd-gebrannt") : QStringLiteral("cd")), row.Name,
                     CDComboKey(row.Nr));
        if (!named)
            continue;
        if (!numeric)
            WriteLog(QStringLiteral("Error in cmbCDs_Load: currentCD = \"") + currentCD + QLatin1Char('"'));
        else if (row.Nr == wanted)
            selected = box->count() - 1;
    }
    // Without a match the first item is selected; an empty combo gets index -1.
    box->setCurrentIndex(selected >= 0 ? selected : (box->count() > 0 ? 0 : -1));
    box->blockSignals(false);
    RefreshCDPane();
}

bool SelectCDComboByName(const QString &name)
{
    QComboBox *box = combo().data();
    if (!box)
        return false;
    const int index = box->findText(name, Qt::MatchExactly);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

bool SelectCDComboByNr(qint32 nr)
{
    QComboBox *box = combo().data();
    const int index = box ? box->findData(CDComboKey(nr), ItemKeyRole) : -1;
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}
