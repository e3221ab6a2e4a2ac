#pragma once

#include "burning/recordingengine.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;

// The handlers of the recording engine's events: each logs its line and,
// while a job waits for its write, keeps the job's state. What they have
// to show goes out as signals, which the running burn job passes on as its
// own progress. The finishing timer moves the bars while the disc is
// finished.
class BurnEvents : public QObject {
    Q_OBJECT
public:
    explicit BurnEvents(QObject *parent = nullptr);

    void connectEngine(RecordingEngine *engine);

    QTimer *FinalizeTimer = nullptr;
    qint32 FinalizeCounter = 0; // wide: stops at 1000 however long the disc takes

public Q_SLOTS:
    void Burner_ASPIEvent(int code, const QString &text);
    void Burner_ActTrack(int track);
    void Burner_BurningProcessComplete(bool ok);
    void Burner_Failure(int code, const QString &text);
    void Burner_Fixating();
    void Burner_InfoMessage(int code, const QString &text);
    void Burner_LunNotReady();
    void Burner_ScsiEvents(int a, int b, int c, int d, const QString &text);
    void Burner_Percent(int percent);
    void Burner_UserStop();
    void Burner_WriteLeadIn(int value);
    void Burner_WriteLeadOut(int value);

Q_SIGNALS:
    void infoMessage(const QString &text);
    void subPercent(int value);
    void percent(int value);
    // The write reported its end (ok: as the engine reported it).
    void writeEnded(bool ok);

private:
    void FinalizeTimer_Timer();

    QPointer<RecordingEngine> m_engine;
};

// The one set of handlers, tied to the engine.
BurnEvents &burnEvents();
