#pragma once

#include "core/mediajob.h"

#include <atomic>

class QThread;

// A media job whose work runs on its own QThread; the signals reach
// receivers on the UI thread as queued calls.
class AudioJob : public MediaJob {
    Q_OBJECT
public:
    explicit AudioJob(QObject *parent = nullptr);
    ~AudioJob() override; // cancels and waits for the work

    bool start();           // false while a run is under way
    void cancel() override; // asks the work to end soon; finished(false) follows
    void wait();            // blocks until the work has ended
    bool isRunning() const;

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
