#pragma once

#include <QObject>
#include <atomic>

class QThread;

// The surface every long audio job shows: progress in percent, one finished
// signal and a cancel call. The work runs on its own QThread; the signals
// reach receivers on the UI thread as queued calls.
class AudioJob : public QObject {
    Q_OBJECT
public:
    explicit AudioJob(QObject *parent = nullptr);
    ~AudioJob() override; // cancels and waits for the work

    bool start();  // false while a run is under way
    void cancel(); // asks the work to end soon; finished(false) follows
    void wait();   // blocks until the work has ended
    bool isRunning() const;

Q_SIGNALS:
    void percent(int value);
    void finished(bool ok);

protected:
    virtual bool work() = 0; // runs on the worker thread
    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    void reportPercent(int value); // emits only when the value changes

private:
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_running{false};
    int m_lastPercent = -1;
};
