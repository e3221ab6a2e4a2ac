/*
 * Shows and stores the pause and level options of image m_nr in two combos. showImage reads the
 * stored options from the CD image service and selects the matching items. store writes the user's
 * choice back, and redraws the stored options if the service refuses it. The service's
 * optionsChanged signal redraws the chooser when the shown image's options change elsewhere.
 */
#include "ui/cdimages/cdoptionschooser.h"

#include "cdimages/cdimageservice.h"
#include "core/texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

CdOptionsChooser::CdOptionsChooser(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cdOptions"));
    cmbPause = new QComboBox(this);
    cmbPause->setObjectName(QStringLiteral("cmbPause"));
    // The item data true/false is matched against options.trackPause with findData.
    cmbPause->addItem(LoadText(8151), true);
    cmbPause->addItem(LoadText(8152), false);
    cmbPause->setToolTip(LoadText(8153));
    lblLevel = new QLabel(LoadText(8154), this);
    lblLevel->setObjectName(QStringLiteral("lblLevel"));
    QFont bold = lblLevel->font();
    bold.setBold(true);
    lblLevel->setFont(bold);
    cmbLevel = new QComboBox(this);
    cmbLevel->setObjectName(QStringLiteral("cmbLevel"));
    // LevelMode is stored as int so that findData in showImage and the cast in store round-trip.
    cmbLevel->addItem(LoadText(8155), int(LevelMode::Peak));
    cmbLevel->addItem(LoadText(8156), int(LevelMode::Loudness));
    cmbLevel->addItem(LoadText(8157), int(LevelMode::Album));
    cmbLevel->setToolTip(LoadText(8158));
    lblLevel->setBuddy(cmbLevel);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cmbPause);
    layout->addSpacing(12);
    layout->addWidget(lblLevel);
    layout->addWidget(cmbLevel);
    layout->addStretch();

    // activated: the user's choices only, never the ones shown from the store.
    connect(cmbPause, &QComboBox::activated, this, &CdOptionsChooser::store);
    connect(cmbLevel, &QComboBox::activated, this, &CdOptionsChooser::store);
    // Changes to other images are ignored.
    connect(&cdImageService(), &CdImageService::optionsChanged, this, [this](qint32 nr) {
        if (nr == m_nr)
            showImage(nr);
    });
    // Starts on image 0, which leaves the chooser disabled until a positive image is shown.
    showImage(0);
}

void CdOptionsChooser::showImage(qint32 nr)
{
    m_nr = nr;
    const CdOptions options = cdImageService().options(nr);
    // A value with no matching item gives index -1, which leaves the combo blank.
    cmbPause->setCurrentIndex(cmbPause->findData(options.trackPause));
    cmbLevel->setCurrentIndex(cmbLevel->findData(int(options.level)));
    setEnabled(nr > 0);
}

void CdOptionsChooser::store()
{
    const CdOptions chosen{cmbPause->currentData().toBool(), LevelMode(cmbLevel->currentData().toInt())};
    // A choice that could not be stored goes back to what is stored.
    if (!cdImageService().setOptions(m_nr, chosen))
        showImage(m_nr);
}
