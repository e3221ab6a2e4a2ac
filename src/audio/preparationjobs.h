#pragma once

#include "core/mediajob.h"

#include <QMetaObject>
#include <QString>
#include <QtGlobal>

class Mp3Play;
class Normalizer;

// CorrectSoundFormat as a job on the shared MP3 engine: finished(true) with
// the WAV file to use (the source itself for other files). A cancelled
// conversion ends with finished(false) and the target of the partial file,
// which the caller deletes; any other failure leaves result() empty.
// finished always arrives from the event loop, never inside start().
class ConversionJob : public MediaJob {
    Q_OBJECT
public:
    ConversionJob(const QString &source, qint32 trackNumber, const QString &title, QObject *parent = nullptr);
    ~ConversionJob() override;

    void start();
    void cancel() override;
    QString result() const { return m_result; }

private:
    void playEnded();
    void fail();
    void end(bool ok);

    QString m_source;
    qint32 m_trackNumber;
    QString m_title;
    QString m_target;
    QString m_result;
    Mp3Play *m_engine = nullptr;
    QMetaObject::Connection m_ended;
    QMetaObject::Connection m_position;
};

// NormalizeSound as a job on the shared normalizer: load, set the level,
// save, each step followed by the normalizer's short settling pause.
// finished(true) with the normalized file; result() is empty otherwise.
class NormalizeJob : public MediaJob {
    Q_OBJECT
public:
    explicit NormalizeJob(const QString &source, QObject *parent = nullptr);
    ~NormalizeJob() override;

    void start();
    void cancel() override;
    QString result() const { return m_result; }

private:
    enum class Step { Open, Level, Save };
    void stepDone();
    void afterPause();
    void fail(const QString &line);
    void end(bool ok);

    QString m_source;
    QString m_target;
    QString m_result;
    Step m_step = Step::Open;
    bool m_cancelled = false;
    Normalizer *m_normalizer = nullptr;
    QMetaObject::Connection m_done;
    QMetaObject::Connection m_progress;
};
