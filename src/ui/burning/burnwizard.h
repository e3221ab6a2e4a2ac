#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeView;
class FileRowsModel;
struct BurnTrack;

// The burn wizard: burns a CD straight from the files of category 1 (where
// scans put new files), without the main window.
class frmBrennWiz : public QWidget {
    Q_OBJECT
public:
    explicit frmBrennWiz(QWidget *parent = nullptr);
    ~frmBrennWiz() override;

    QLabel *Label1 = nullptr;
    QTreeView *lstBrenner = nullptr; // over files()
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtCDName = nullptr;
    QToolButton *cmdBrenn = nullptr;
    QPushButton *cmdEsc = nullptr;
    QLabel *Label4 = nullptr;
    QTimer *Timer1 = nullptr;
    QStatusBar *StatusBar = nullptr; // the decoding progress of a burn

    qint64 WizardTotal = 0; // ms of the selected rows

    // Columns: title, time, time in ms (hidden), Mb, path, file number (hidden).
    FileRowsModel *files() const { return m_files; }
    enum Column { TitleCol, TimeCol, MsCol, SizeCol, PathCol, NrCol, ColumnCount };

    void lstBrenner_Click();
    void lstBrenner_ColumnClick(int column);
    void Timer1_Timer();
    void cmdBrenn_Click();
    void cmdEsc_Click();

    // The selected rows as burn tracks, in the order the list shows them.
    QList<BurnTrack> selectedTracks() const;
    // The image recorder's name for this disc.
    QString discName() const;
    // The totals line for a selection of this many ms.
    static QString TotalsText(qint64 totalMs);

Q_SIGNALS:
    void hidden();

protected:
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void fillList();
    void setStatus(double value);

    FileRowsModel *m_files = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_selectionChanged = false;
};

// The wizard window of this run, or null.
frmBrennWiz *BurnWizard();

// The burn wizard; waits until hidden.
void RunBurnWizardWindow();
