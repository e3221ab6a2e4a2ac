#pragma once

#include "library/filecopier.h"

#include <QDialog>
#include <QPersistentModelIndex>
#include <QTreeWidget>
#include <functional>

class QProgressBar;
class QPushButton;

// A tree of the import and export windows. Drags carry a private type and
// are accepted only from the partner tree of the same window; the node under
// the pointer is the drop highlight, and a drop is handled once the drag has
// ended.
class TransferTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TransferTree(QWidget *parent = nullptr);

    void setPartner(QTreeWidget *partner) { m_partner = partner; }
    QTreeWidgetItem *dropHighlight() const;
    void setDropHighlight(QTreeWidgetItem *node);

    std::function<void(QTreeWidgetItem *node)> dropped;       // runs after the drag
    std::function<bool(const QTreeWidgetItem *node)> canDrag; // which nodes start a drag

    static const char *const MimeType;

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    bool fromPartner(const QDropEvent *event) const;

    QTreeWidget *m_partner = nullptr;
    QPersistentModelIndex m_highlight;
};

// The frame of the import and export windows: the file-system tree, the
// library tree, the busy indicator and the close button. While a file is
// copied the window stays live and the close button cancels the copy.
class TransferWindow : public QDialog {
    Q_OBJECT
public:
    TransferWindow(const char *name, const char *captionTag, const char *closeTag, bool import, QWidget *parent);

    TransferTree *treFiles = nullptr;
    TransferTree *treKategorie = nullptr;
    QProgressBar *Animation = nullptr;
    QPushButton *CancelButton = nullptr;

    bool copying() const { return m_copier.busy(); }
    void CancelButton_Click();
    void reject() override; // Escape and the close button

protected:
    // Starts a copy with the busy indicator shown; done gets its outcome and
    // the error text of a failure when it has ended (not when the window is
    // gone by then).
    using CopyDone = std::function<void(FileCopier::Outcome outcome, const QString &error)>;
    void copyShowingProgress(const QString &source, const QString &target, bool replace, CopyDone done);
    void closeEvent(QCloseEvent *event) override;
    // Texts, icon and place; the drives; the library tree with these flags.
    void loadTrees(int treeFlags);

private:
    FileCopier m_copier;
    bool m_import;
};

// "¡Archivo" + path + "inexistente!" for a source that is gone or no
// regular file; false after showing it.
bool CheckSourceFile(const QString &path);
// The message of a copy that could not be made.
void ShowCopyFailure(const QString &target);
