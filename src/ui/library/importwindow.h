#pragma once

#include "ui/library/transferwindow.h"

// The import window: a sound file dragged from the file system onto a
// category is copied into the data folder and added to that category.
class frmImport : public TransferWindow {
    Q_OBJECT
public:
    explicit frmImport(QWidget *parent = nullptr);

    // A drop of treFiles' selected file on a category node.
    void treKategorie_DragDrop(QTreeWidgetItem *dropNode);

private:
    void importFile(const QString &source, QTreeWidgetItem *dropNode);
    // Files the copy of source at target under the category dropped on.
    void fileCopied(const QString &source, const QString &target, qint32 category);
};

// The main window's import command.
void ShowImportWindow();
