#pragma once

#include "ui/library/transferwindow.h"

// The export window: a library file dragged from the category tree onto a
// folder is copied there under its library title.
class frmExport : public TransferWindow {
    Q_OBJECT
public:
    explicit frmExport(QWidget *parent = nullptr);

    // A drop of treKategorie's selected file on a folder node.
    void treFiles_DragDrop(QTreeWidgetItem *dropNode);

    // The exported file's name: the title made a safe single name (the
    // source's base name when nothing usable is left), within 255 bytes
    // together with the source's last extension in lower case.
    static QString ExportFileName(const QString &title, const QString &sourcePath);

private:
    void exportFile(const QString &source, const QString &title, const QString &folder);
};

// The main window's export command.
void ShowExportWindow();
