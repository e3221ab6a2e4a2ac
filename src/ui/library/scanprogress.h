#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;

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
    // Scans one drive (ScanFolder) and shows how far it has got.
    void scan(const QString &root);
    // The summary message: files added by every scan since begin().
    void finish();
    qint64 added() const { return m_addedBefore; }

private:
    void show(const QString &folder, qint64 added, bool now);

    qint64 m_addedBefore = 0;
    QElapsedTimer m_shown;
};
