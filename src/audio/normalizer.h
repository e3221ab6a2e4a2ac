#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AudioJob;

// Error codes of the normalizer (0 = success).
enum NormalizerError : qint16 {
    NormOk = 0,
    NormErrBusy = 1,       // an operation is under way
    NormErrCannotOpen = 2, // the file cannot be read as sound
    NormErrNotLoaded = 3,  // no file loaded
    NormErrBadLevel = 4,   // the level is not below 0 dBFS
};

// Peak normalization of a WAV file in three steps, each ending with
// OperationDone on the UI thread: InputFileOpen loads the file (finds its
// peak), Pegel sets the level in dBFS that peak is to reach, InputFileSave
// writes the scaled sound as a 16-bit PCM WAV file. ProgressPercent reports
// the running step.
class Normalizer : public QObject {
    Q_OBJECT
public:
    explicit Normalizer(QObject *parent = nullptr);
    ~Normalizer() override;

    qint16 InputFileOpen(const QString &path);
    qint16 Pegel(double level);
    qint16 InputFileSave(const QString &path);
    void cancel(); // ends a running step; its OperationDone still follows

    qint32 peak() const { return m_peak; }
    double gain() const { return m_gain; }
    bool lastStepSucceeded() const { return m_lastOk; }

Q_SIGNALS:
    void OperationDone();
    void ProgressPercent(qint16 percent);

private:
    bool busy() const;
    qint16 run(AudioJob *job);

    QString m_source;
    qint32 m_peak = -1; // -1: nothing loaded
    double m_gain = 1.0;
    bool m_lastOk = false;
    QPointer<AudioJob> m_job;
};
