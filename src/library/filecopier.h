#pragma once

#include "core/mediajob.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Copies one file on a worker thread: into a temporary file in the target's
// folder, then renamed to the target name, so a failed or cancelled copy
// never leaves a partial file under the target name. The worker touches only
// files; its signals arrive on the thread that started the copy. A copy is
// a job of the common shape: infoMessage names the file, percent follows
// the bytes copied, and copied(outcome, error) tells how it ended just
// before finished(ok).
class FileCopier : public MediaJob {
    Q_OBJECT
public:
    enum Outcome { Copied, Failed, Cancelled, TargetExists };

    explicit FileCopier(QObject *parent = nullptr);
    ~FileCopier() override; // cancels and waits for a running copy

    // replace: an existing target is replaced (by the rename); otherwise the
    // copy fails with TargetExists and the target stays as it was.
    bool start(const QString &source, const QString &target, bool replace);
    void cancel() override;
    bool busy() const { return m_busy; }

    // The copy done on the calling thread (the worker's job); progress, when
    // given, hears each new whole percent of the bytes copied.
    static Outcome copyFile(const QString &source, const QString &target, bool replace,
                            const std::atomic_bool &cancelled, QString &error,
                            const std::function<void(int percent)> &progress = {});

Q_SIGNALS:
    void copied(FileCopier::Outcome outcome, const QString &error);

private:
    void join();

    std::thread m_worker;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    bool m_busy = false;
};
