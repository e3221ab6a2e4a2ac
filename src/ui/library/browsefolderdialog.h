#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// In and out value of the folder browse dialog: the caller sets the folder
// to start from, the dialog leaves the chosen folder in it.
QString &BrowsePath();

// The folder browse dialog. Cancel restores the start folder and sets
// CancelFlag.
class frmDurchsuchen : public QDialog {
    Q_OBJECT
public:
    explicit frmDurchsuchen(QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr;
    QComboBox *Drive1 = nullptr;
    QTreeView *Dir1 = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QLabel *Label1 = nullptr;

    void OKButton_Click();
    void CancelButton_Click();
    void reject() override; // Escape and the close button cancel

    QString dirPath() const; // the folder the folder list shows

private:
    void buildControls();
    void Form_Load();
    void showFolder(const QString &folder);
    void Drive1_Change();
    void Dir1_Change();
    void Text1_Change();

    QFileSystemModel *m_folders = nullptr;
    QString m_startFolder;
    bool m_loading = false;
};
