/*
 * Implements the import window, where a sound file from the file tree is dragged onto a category
 * node. The drop is copied into settings().dataPath and then filed under that category. The path
 * runs from treKategorie_DragDrop through the checks in importFile to copyShowingProgress, whose
 * callback hands a successful copy to fileCopied. That step either re-files an existing library
 * entry that already holds the target path or adds a new one, then reloads the category tree.
 */
#include "ui/library/importwindow.h"

#include "burning/burnjob.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/addsoundfile.h"
#include "library/categorydb.h"
#include "library/librarydb.h"
#include "library/libraryservice.h"
#include "library/librarystate.h"
#include "ui/core/itemkeys.h"
#include "ui/core/modalwindow.h"
#include "ui/library/categorytree.h"
#include "ui/mainwindow/mainwindow.h"

#include <QFileInfo>

namespace {

// The burn job's space message, without its advice line.
bool enoughSpace(const QString &folder, qint64 need)
{
    // need is the source file's size, cast to unsigned to compare with the free space.
    const quint64 free = FolderFreeSpace(folder);
    if (free >= quint64(need))
        return true;
    MessageBox(SpaceShortageText(folder, free, double(need)), MsgButtons::Ok, MsgIcon::Exclamation, LoadText(1001));
    return false;
}

void logFailure(const QString &source, const QString &why)
{
    WriteLog(QStringLiteral("frmImport: treKategorie_DragDrop: Error: SourcePath = ") + source + QStringLiteral(" (")
             + why + QLatin1Char(')'));
}

} // namespace

frmImport::frmImport(QWidget *parent)
    : TransferWindow("frmImport", "5020", "5021", true, parent)
{
    // Only nodes with an item key (file nodes) can be dragged; folders and drives cannot.
    treFiles->canDrag = [](const QTreeWidgetItem *node) { return node && !ItemKey(node).isEmpty(); };
    treKategorie->dropped = [this](QTreeWidgetItem *node) { treKategorie_DragDrop(node); };
    loadTrees(0);
}

void frmImport::treKategorie_DragDrop(QTreeWidgetItem *dropNode)
{
    const QString source = ItemKey(treFiles->currentItem());
    // A drop is ignored without a node, on a node whose key equals text 7001, without a selected
    // file, or while a copy is running; the drop highlight is cleared in every case.
    if (dropNode && ItemKey(dropNode) != LoadText(7001) && !source.isEmpty() && !copying())
        importFile(source, dropNode);
    treKategorie->setDropHighlight(nullptr);
}

// Never replaces a file of the data folder; whatever fails leaves neither a
// new file nor a new row.
void frmImport::importFile(const QString &source, QTreeWidgetItem *dropNode)
{
    // The target keeps only the source's file name, so a file of the same name from any other
    // folder is refused.
    const QString target = JoinPath(settings().dataPath, FileNameOf(source));
    if (FileExists(target)) {
        MessageBox(LoadText(4093));
        return;
    }
    if (!CheckSourceFile(source) || !enoughSpace(settings().dataPath, QFileInfo(source).size()))
        return;
    // The category number is the key after its first three characters: a key "abc42" gives 42, and
    // a non-numeric rest gives 0.
    const qint32 category = ItemKey(dropNode).mid(3).toInt();
    copyShowingProgress(source, target, false,
                        [this, source, target, category](FileCopier::Outcome outcome, const QString &error) {
                            if (outcome == FileCopier::Cancelled)
                                return;
                            if (outcome == FileCopier::TargetExists) {
                                MessageBox(LoadText(4093));
                                return;
                            }
                            // Any outcome other than Copied is logged and reported, and no row is
                            // added.
                            if (outcome != FileCopier::Copied) {
                                logFailure(source, error);
                                ShowCopyFailure(target);
                                return;
                            }
                            fileCopied(source, target, category);
                        });
}

void frmImport::fileCopied(const QString &source, const QString &target, qint32 category)
{
    // The dropped-on category becomes the library's current category before the entry is filed.
    library().currentCategory = category;
    // An entry whose file had gone holds this path: the copy makes it work
    // again, filed where the file was dropped.
    if (const std::optional<qint32> entry = LibraryDb::fileNumberByPath(target)) {
        // A failed move is only logged; the copied file stays and the tree is still reloaded.
        if (!libraryService().moveEntries({*entry}, {}, category))
            logFailure(source, QStringLiteral("entry not moved, Err = ") + QString::number(CategoryDb::lastError()));
    } else if (!AddSoundFile(target)) {
        logFailure(source, QStringLiteral("not added"));
        // When adding fails, the copy is deleted, so no file remains without a row.
        RemoveFile(target);
        ShowCopyFailure(target);
        return;
    }
    LoadCategoryTree(treKategorie, 0);
}

void ShowImportWindow()
{
    // The window lives on the stack only for the modal run.
    frmImport window(MainWindow());
    ShowModal(&window);
}
