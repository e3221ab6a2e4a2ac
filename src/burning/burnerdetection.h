#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What start-up learnt about the recorders.
struct BurnerState {
    bool BurnerAvailable = false;
    qint16 BurnerCount = 0;
    QStringList BurnerNames; // by recorder index
};

BurnerState &burners();

// The start-up's recorder detection; true when a recorder is available.
bool DetermineDriver();
// The recording engine's initialisation call.
qint16 InitRecordingEngine();

// The recorder and driver combos of the setup wizard ("frmWizard") and the
// settings dialog ("frmProp"). One object per opened dialog: the first
// reaction of each combo after opening only restores what was remembered.
class RecorderChoice {
public:
    explicit RecorderChoice(const QString &formName)
        : m_form(formName)
    {
    }

    // The recorder combo chose list entry i (its text is listText). Returns
    // the driver family the driver combo is to show, 0 for no change.
    qint16 recorderChosen(int listIndex, const QString &listText);
    // The driver combo chose list entry k (family k + 1).
    void driverChosen(int listIndex);

private:
    QString m_form;
    bool m_firstRecorder = true;
    bool m_firstDriver = true;
};
