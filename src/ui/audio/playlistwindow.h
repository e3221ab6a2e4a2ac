#pragma once

#include <QWidget>

class QMimeData;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The play list window beside the main window: up to 99 tracks dragged from
// the file list, reordered by dragging, played by the main window's player
// while the window is visible. Closing only hides it.
class frmPlayList : public QWidget {
    Q_OBJECT
public:
    explicit frmPlayList(QWidget *owner);

    QTreeWidget *lstPlay = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdHide = nullptr;

    // Rebuilds the tracks and the list from the list's items (all, or the
    // ones not selected), at places 1..n.
    void ReFillList(bool ignoreSelected);
    // Shows the tracks as they are.
    void showTracks();

    void cmdDel_Click();
    void cmdHide_Click();

    // Drags over and onto the list: whether it is taken, and what it does.
    bool lstPlay_OLEDragOver(const QMimeData *mime, const QObject *source);
    void lstPlay_OLEDragDrop(const QMimeData *mime, const QObject *source, const QPoint &pos);
    // Adds the file list's selected sounds at the end (the drop of "lstFiles").
    void addFileListSelection();
    // Moves the track at place from onto place to (1-based).
    void reorder(int from, int to);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void addItem(const class HitSound &sound);
    void stopPlaying();
    void startReorderDrag();
    void setDropHighlight(QTreeWidgetItem *item);
    void logKeys(const QStringList &keys);

    QTreeWidgetItem *m_dropHighlight = nullptr;
    QPoint m_pressedAt;
};

// The window once it was shown (null before).
frmPlayList *PlayListWindow();

// The main window's play list command: shows the window beside its owner.
void ShowPlayListWindow(QWidget *owner);

// The play list window's list while that window is visible, else null.
QTreeWidget *VisiblePlayList();
