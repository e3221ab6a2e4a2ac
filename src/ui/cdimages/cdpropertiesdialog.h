#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The properties of an archived CD image: name, playing time, burn date,
// and its tracks.
class frmPropCD : public QDialog {
    Q_OBJECT
public:
    // nodeText: the tree node's caption; cdNr: the image it stands for.
    frmPropCD(const QString &nodeText, qint32 cdNr, QWidget *parent = nullptr);

    QTabWidget *tabs = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblTime = nullptr;
    QLabel *lblDate = nullptr;
    QLabel *lblCount = nullptr;
    QTreeWidget *lstTracks = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};
