#pragma once

#include "core/messagebox.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

// Where quillora-cli writes. Results go to standard output: plain lines, or
// with --json one JSON object per line. Messages (the program's message
// boxes and the command line's own) go to standard error, or with --json to
// standard output as {"message": ..., "icon": ...} objects. Progress goes to
// standard error, only when that is a terminal.
class Output {
public:
    void setJson(bool json) { m_json = json; }
    bool json() const { return m_json; }

    // One result: the object with --json, else the plain text (one or more lines).
    void record(const QJsonObject &object, const QString &plain);
    void message(const QString &text, MsgIcon icon = MsgIcon::Critical);

    // A progress line, redrawn in place, with a percentage unless it is
    // negative; ended by endProgress or by any other output.
    void progress(const QString &label, int percent = -1);
    void endProgress();

private:
    void writeOut(const QByteArray &bytes);
    void writeErr(const QByteArray &bytes);

    bool m_json = false;
    bool m_progressShown = false;
    QString m_progressLine;
};

Output &output();

// The connections that mirror some work's progress on the progress line
// while a command waits for it; they go, and the line ends, with this.
class ProgressWatch {
public:
    ProgressWatch() = default;
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch &) = delete;
    ProgressWatch &operator=(const ProgressWatch &) = delete;

    void add(const QMetaObject::Connection &connection) { m_connections.append(connection); }

private:
    QList<QMetaObject::Connection> m_connections;
};

// Answers the program's message boxes for the command line: each box gets
// the answer that changes nothing (OK, No or Cancel) and is shown as a
// message, a question by its title.
void InstallMessageAnswers();
