#pragma once

#include <QMainWindow>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QToolButton;
class QTreeWidget;

// The main window. Its controls keep the names the rest of the program uses.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    void LoadControls();

    // Library half
    QComboBox *cmbType = nullptr;
    QTreeWidget *treKategorie = nullptr;
    QTreeWidget *lstFiles = nullptr;
    QLabel *lblPlaytime = nullptr;
    QLabel *lblVol = nullptr;

    // CD pane
    QComboBox *cmbCDs = nullptr;
    QLineEdit *txtCDName = nullptr;
    QProgressBar *prgStatus = nullptr;
    std::array<QLabel *, 3> lblInfo{};
    std::array<QLabel *, 3> Label3{};
    QLabel *lblStatus = nullptr;
    QTreeWidget *lstBrenner = nullptr;

    // Picture buttons of the toolbars
    std::array<QToolButton *, 26> Btn{};

    QTimer *MainTimer = nullptr;

Q_SIGNALS:
    void hidden();

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
};

// The one main window of the run (null before start-up creates it).
frmMain *MainWindow();
void setMainWindow(frmMain *window);
