/*
 * Sizes a tree view's columns so that the title column takes whatever width the others leave.
 * GiveSpareWidthTo fits each other shown column to its contents under a cap and works out the
 * title column's least width. One SpareColumn helper per list, found again by its object name,
 * reapplies the share on every viewport resize and on every resize of another column.
 */
#include "ui/core/sparecolumn.h"

#include "ui/core/windowroutines.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

namespace {

constexpr int ColumnMaxTwips = 1500;
constexpr int TitleMinTwips = 3000;

// Lives on the list; follows the viewport's size and the other columns'
// widths, also when the user drags them.
class SpareColumn : public QObject {
public:
    explicit SpareColumn(QTreeView *list)
        : QObject(list)
        , m_list(list)
    {
        setObjectName(QStringLiteral("SpareColumn"));
        list->viewport()->installEventFilter(this);
        connect(list->header(), &QHeaderView::sectionResized, this, [this](int column) {
            // Resizes of the title column itself are skipped; apply makes them, and reacting to
            // them would re-enter apply.
            if (column != m_column)
                apply();
        });
    }

    void set(int column, int wanted)
    {
        m_column = column;
        m_wanted = wanted;
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        // Stays -1 until set is called, and until then nothing is sized.
        if (m_column < 0)
            return;
        int others = 0;
        for (int column = 0; column < m_list->header()->count(); ++column) {
            if (column != m_column && !m_list->isColumnHidden(column))
                others += m_list->columnWidth(column);
        }
        // Viewport 800, others 500 and wanted 250 give 300; a viewport of 600 gives 100, so the
        // column keeps 250 and the list scrolls.
        m_list->setColumnWidth(m_column, qMax(m_wanted, m_list->viewport()->width() - others));
    }

    QTreeView *m_list;
    int m_column = -1;
    int m_wanted = 0;
};

} // namespace

void GiveSpareWidthTo(QTreeView *list, int titleColumn)
{
    if (!list)
        return;
    QHeaderView *header = list->header();
    // Otherwise the header would also stretch the last section, competing with the title column
    // for the spare room.
    header->setStretchLastSection(false);
    const auto fitted = [list, header](int column, int cap) {
        list->resizeColumnToContents(column);
        // The contents width is capped, but the header's hint is a floor: contents 120, cap 100
        // and hint 60 give 100; a hint of 130 gives 130.
        return qMax(header->sectionSizeHint(column), qMin(list->columnWidth(column), cap));
    };
    for (int column = 0; column < header->count(); ++column) {
        if (column != titleColumn && !list->isColumnHidden(column))
            list->setColumnWidth(column, fitted(column, twipsToPixels(ColumnMaxTwips)));
    }
    // Reusing the existing helper on a refill avoids a second event filter and connection on the
    // same list.
    auto *spare = static_cast<SpareColumn *>(
        list->findChild<QObject *>(QStringLiteral("SpareColumn"), Qt::FindDirectChildrenOnly));
    if (!spare)
        spare = new SpareColumn(list);
    spare->set(titleColumn, fitted(titleColumn, twipsToPixels(TitleMinTwips)));
}
