#pragma once

#include "library/folderwalk.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Runs WalkFolder on its own thread and queues what it finds for the UI
// thread, which takes the items in walk order. The queue is bounded, so a
// slow database never lets the walk run far ahead.
class ScanWorker : private WalkSink {
public:
    struct Item {
        bool isFile = true;
        SoundFileCheck file;
        QString logLine; // for a skipped name
    };

    ScanWorker(const QString &root, WalkRules rules);
    ~ScanWorker() override; // stops the walk and waits for its thread

    void stop();
    bool take(Item &item); // false when nothing is queued
    qsizetype queued() const;
    bool walkEnded() const; // the walk is over (items may still be queued)
    QString currentFolder() const;

private:
    bool stopRequested() override;
    void enterFolder(const QString &folder) override;
    void found(SoundFileCheck file) override;
    void skipped(const QString &logLine) override;
    void push(Item item);

    WalkRules m_rules;
    mutable std::mutex m_mutex;
    std::condition_variable m_roomFree;
    std::deque<Item> m_items;
    QString m_folder;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};
