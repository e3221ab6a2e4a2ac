#pragma once

#include "core/messagebox.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// A fresh, hermetic environment for one test: QUILLORA_HOME, XDG_CONFIG_HOME,
// HOME and TMPDIR point into a new temporary folder, the audio output is the
// "test" module, and message boxes are recorded and answered from a queue.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_dir.path(); }
    QString home() const; // QUILLORA_HOME
    QString path(const QString &relative) const;

    // Message boxes shown so far, and answers for the next ones (Ok/Yes by
    // default when the queue is empty).
    QList<MessageBoxCall> boxes;
    QQueue<MsgAnswer> answers;

    // The window tests' helpers add what the windows need: install runs as
    // each environment starts, reset as it ends. Tests of the layers below
    // the windows run without.
    static void setWindowHooks(std::function<void()> install, std::function<void()> reset);

private:
    QMap<QByteArray, QByteArray> m_savedEnvironment; // restored when the test ends
    QTemporaryDir m_dir;
};
