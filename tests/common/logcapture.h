#pragma once

#include <QString>
#include <QStringList>

// Turns the debug switch on and opens debug.log at a given path, so a test
// can read back the lines written through WriteLog (without their time).
class LogCapture {
public:
    explicit LogCapture(const QString &path);
    ~LogCapture();

    QStringList lines() const;

private:
    QString m_path;
};
