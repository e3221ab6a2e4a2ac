#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

// The sound options of the CD the pane shows: the pause between tracks and
// how its tracks are brought to level. A choice is stored at once for that
// CD; a change stored elsewhere shows here too.
class CdOptionsChooser : public QWidget {
    Q_OBJECT
public:
    explicit CdOptionsChooser(QWidget *parent = nullptr);

    // The CD whose options are shown; 0 or less leaves nothing to choose.
    void showImage(qint32 nr);

    QComboBox *cmbPause = nullptr;
    QLabel *lblLevel = nullptr;
    QComboBox *cmbLevel = nullptr;

private:
    void store();

    qint32 m_nr = 0;
};
