#pragma once

#include "burning/burnerdetection.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;

// The recorders as the recorder combos list them: each whole device name.
QStringList RecorderListTexts();

// The recorder and driver combos of the setup wizard and the settings dialog.
// Filling never counts as a choice: the combos are filled quietly and each
// one's first reaction runs once; later only the user's choices react.
class RecorderCombos : public QObject {
    Q_OBJECT
public:
    RecorderCombos(const QString &formName, QComboBox *recorders, QComboBox *drivers);

    // Lists the driver families and the recorders, shows the remembered
    // choice and runs both first reactions.
    void fill();

    void recorderChosen(int listIndex);
    void driverChosen(int listIndex);

private:
    void showFamily(qint16 family);

    RecorderChoice m_choice;
    QComboBox *m_recorders;
    QComboBox *m_drivers;
};
