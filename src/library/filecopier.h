#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

// Copies one file on a worker thread: into a temporary file in the target's
// folder, then renamed to the target name, so a failed or cancelled copy
// never leaves a partial file under the target name. The worker touches only
// files; finished() arrives on the thread that started the copy.
class FileCopier : public QObject {
    Q_OBJECT
public:
    enum Outcome { Copied, Failed, Cancelled, TargetExists };

    explicit FileCopier(QObject *parent = nullptr);
    ~FileCopier() override; // cancels and waits for a running copy

    // replace: an existing target is replaced (by the rename); otherwise the
    // copy fails with TargetExists and the target stays as it was.
    bool start(const QString &source, const QString &target, bool replace);
    void cancel();
    bool busy() const { return m_busy; }

    // The copy done on the calling thread (the worker's job).
    static Outcome copyFile(const QString &source, const QString &target, bool replace,
                            const std::atomic_bool &cancelled, QString &error);

Q_SIGNALS:
    void finished(FileCopier::Outcome outcome, const QString &error);

private:
    void join();

    std::thread m_worker;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    bool m_busy = false;
};
