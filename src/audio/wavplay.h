#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class WavPlayJob;

// The WAV player, driven like a multimedia control: set FileName and
// TimeFormat, then the commands "Open", "Play", "Pause" (pauses and resumes),
// "Stop", "Seek" (to To), "Close". Times are milliseconds. Done comes when a
// play ends (end of file, "Stop", "Close", or the interruption of a "Seek");
// StatusUpdate every UpdateInterval milliseconds while a play runs. A "Play"
// that cannot start (the file did not open) sends Done at once.
class WavPlay : public QObject {
    Q_OBJECT
public:
    explicit WavPlay(QObject *parent = nullptr);
    ~WavPlay() override;

    QString FileName;
    qint16 TimeFormat = 0; // 0: milliseconds, the only format used
    qint32 To = 0;

    void setCommand(const QString &command);
    void setUpdateInterval(qint32 milliseconds); // 0: no StatusUpdate events
    qint32 UpdateInterval() const { return m_interval; }
    qint32 Length() const;
    qint32 Position() const;
    qint16 Error() const { return m_error; } // of the last command, 0 = success
    bool isOpen() const { return m_open; }
    bool isPlaying() const;

Q_SIGNALS:
    void Done();
    void StatusUpdate();

private:
    void open();
    void play();
    void pause();
    void stop();
    void seek();
    void close();
    void refuse(const QString &name);
    qint32 framesToMs(qint64 frames) const;

    QString m_path;
    bool m_open = false;
    qint64 m_frames = 0;
    qint32 m_rate = 0;
    qint64 m_position = 0; // in frames, while no play runs
    qint32 m_interval = 0;
    qint16 m_error = 0;
    QTimer *m_timer = nullptr;
    QPointer<WavPlayJob> m_job;
};
