/*
 * Fills the recorder and driver combos and passes the user's picks on to a RecorderChoice. fill
 * loads both lists with signals blocked. It then runs the recorder reaction, and the driver
 * reaction too unless the recorder reaction already moved the driver combo. A recorder pick can
 * return a driver family, which showFamily shows in the driver combo and then applies as a driver
 * choice.
 */
#include "ui/dialogs/recordercombos.h"

#include "core/settings.h"
#include "core/texts.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {
// The driver combo holds one entry per text from 3001 to 3012, twelve in all; entry i stands for
// family i + 1.
constexpr qint16 FirstFamilyText = 3001;
constexpr qint16 LastFamilyText = 3012;
} // namespace

QStringList RecorderListTexts()
{
    // Every device description ends in two spaces, which the list drops.
    QStringList texts;
    const BurnerState &state = burners();
    // Stops at the smaller of the count and the list length, so a short name list is never read
    // past its end.
    for (qint16 i = 0; i < state.BurnerCount && i < state.BurnerNames.size(); ++i) {
        QString name = state.BurnerNames.at(i);
        name.remove(QLatin1Char('\t'));
        name.chop(2);
        texts << name;
    }
    return texts;
}

// Parented to the recorder combo, so it is deleted with it. activated fires only on user picks,
// never on setCurrentIndex.
RecorderCombos::RecorderCombos(const QString &formName, QComboBox *recorders, QComboBox *drivers)
    : QObject(recorders)
    , m_choice(formName)
    , m_recorders(recorders)
    , m_drivers(drivers)
{
    connect(recorders, &QComboBox::activated, this, &RecorderCombos::recorderChosen);
    connect(drivers, &QComboBox::activated, this, &RecorderCombos::driverChosen);
}

void RecorderCombos::fill()
{
    {
        const QSignalBlocker quietDrivers(m_drivers);
        const QSignalBlocker quietRecorders(m_recorders);
        m_drivers->clear();
        for (qint16 number = FirstFamilyText; number <= LastFamilyText; ++number)
            m_drivers->addItem(LoadText(number));
        m_recorders->clear();
        m_recorders->addItems(RecorderListTexts());
        m_recorders->setCurrentIndex(settings().BrennerIndex);
        // TreiberIndex counts from 1: a stored 3 selects entry 2.
        m_drivers->setCurrentIndex(settings().TreiberIndex - 1);
    }
    // The recorder's reaction may already move the driver combo, which is
    // then the driver's first reaction.
    const int shownFamily = m_drivers->currentIndex();
    if (m_recorders->currentIndex() >= 0)
        recorderChosen(m_recorders->currentIndex());
    // If the recorder reaction moved the driver combo, showFamily has already run driverChosen, so
    // running it here would apply it twice.
    if (m_drivers->currentIndex() == shownFamily)
        driverChosen(shownFamily);
}

void RecorderCombos::recorderChosen(int listIndex)
{
    showFamily(m_choice.recorderChosen(listIndex, m_recorders->itemText(listIndex)));
}

void RecorderCombos::driverChosen(int listIndex)
{
    m_choice.driverChosen(listIndex);
}

// The driver combo follows the recorder; a changed entry reacts as a choice.
void RecorderCombos::showFamily(qint16 family)
{
    // Zero or less means no family. A family already shown is not chosen again: family 3 while
    // entry 2 is shown returns at once.
    if (family <= 0 || family - 1 == m_drivers->currentIndex())
        return;
    {
        const QSignalBlocker quiet(m_drivers);
        m_drivers->setCurrentIndex(family - 1);
    }
    // Runs directly, so the driver reaction happens exactly once for the quiet change above.
    driverChosen(family - 1);
}
