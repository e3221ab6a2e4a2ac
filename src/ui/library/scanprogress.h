#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

class QLabel;
class QWidget;
class ScanJob;

// What a scan window shows while its drives are searched: the folder being
// searched and the files added so far, all drives together, redrawn at most
// five times a second; and a one-line summary when the scan ends.
class ScanProgress : public QObject {
public:
    // Makes the two labels, hidden until begin(); the window lays them out
    // and owns this.
    explicit ScanProgress(QWidget *window);

    QLabel *lblFolder = nullptr;
    QLabel *lblAdded = nullptr;

    // Shows the labels with nothing added yet.
    void begin();
    // Starts a scan of one drive and shows how far it gets; done is called
    // when it has ended, whichever way.
    void scan(const QString &root, std::function<void()> done);
    // The summary message: files added by every scan since begin().
    void finish();
    qint64 added() const { return m_addedBefore; }

private:
    void show(const QString &folder, qint64 added, bool now);

    ScanJob *m_job = nullptr;
    QString m_lastFolder; // of the running scan
    qint64 m_addedBefore = 0;
    QElapsedTimer m_shown;
};
