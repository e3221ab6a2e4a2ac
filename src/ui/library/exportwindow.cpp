/*
 * Copies a library file, dragged from the category tree onto a folder of the file tree, into that
 * folder under a name built from its library title. Dragging is limited to file nodes, and the
 * drop handler checks the drag source and whether a copy is already running. exportFile() then
 * checks the target, asks before replacing a file, and hands the work to the base window's
 * progress copy, logging and reporting any failure.
 */
#include "ui/library/exportwindow.h"

#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/leftovercleanup.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/safefilename.h"
#include "ui/core/itemkeys.h"
#include "ui/core/modalwindow.h"
#include "ui/library/categorytree.h"
#include "ui/library/filetree.h"
#include "ui/mainwindow/mainwindow.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Byte limit for a whole file name, extension and dot included.
constexpr int MaxNameBytes = 255;

// A file node of the library tree is keyed by the file's absolute path.
bool isFileNode(const QTreeWidgetItem *node)
{
    return node && ItemKey(node).startsWith(QLatin1Char('/'));
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo left(a);
    const QFileInfo right(b);
    // Only two existing files with the same canonical path count as the same; a missing target
    // never matches.
    return left.exists() && right.exists() && left.canonicalFilePath() == right.canonicalFilePath();
}

} // namespace

frmExport::frmExport(QWidget *parent)
    : TransferWindow("frmExport", "5018", "5019", false, parent)
{
    // Only file nodes may be dragged, and drops on the file tree are routed to
    // treFiles_DragDrop().
    treKategorie->canDrag = isFileNode;
    treFiles->dropped = [this](QTreeWidgetItem *node) { treFiles_DragDrop(node); };
    loadTrees(TreeWithFiles);
}

QString frmExport::ExportFileName(const QString &title, const QString &sourcePath)
{
    const QFileInfo source(sourcePath);
    const QString extension = source.suffix().toLower();
    // The dot and the extension take their share of the limit: "mp3" costs 4 bytes, leaving 251
    // for the name.
    const int extensionBytes = extension.isEmpty() ? 0 : int(extension.toUtf8().size()) + 1;
    const QString name = SafeFileName(title, source.completeBaseName(), MaxNameBytes - extensionBytes);
    return extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
}

void frmExport::treFiles_DragDrop(QTreeWidgetItem *dropNode)
{
    QTreeWidgetItem *source = treKategorie->currentItem();
    // A drop with no target node, from a non-file node or during a running copy is ignored; the
    // highlight is cleared in every case.
    if (dropNode && isFileNode(source) && !copying())
        exportFile(ItemKey(source), source->text(0), NodePath(dropNode));
    treFiles->setDropHighlight(nullptr);
}

// The target stays inside the drop folder; an existing file is replaced
// only when the user says so, and never by the source itself.
void frmExport::exportFile(const QString &source, const QString &title, const QString &folder)
{
    const QString target = JoinPath(folder, ExportFileName(title, source));
    const auto logFailure = [source, target](const QString &why) {
        WriteLog(QStringLiteral("frmExport: treFiles_DragDrop: Error: SourcePath = ") + source
                 + QStringLiteral(", DestPath = ") + target + QStringLiteral(" (") + why + QLatin1Char(')'));
    };
    // The joined target's parent must be the drop folder itself; otherwise nothing is copied and
    // the rejection is logged.
    if (QFileInfo(target).absolutePath() != QDir(folder).absolutePath()) {
        logFailure(QStringLiteral("outside the folder"));
        return;
    }
    if (!CheckSourceFile(source))
        return;
    // Copying a file onto itself returns silently, without a question.
    if (sameFile(source, target))
        return;
    bool replace = false;
    // A dangling symlink also counts as an existing target, because exists() is false for it.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        if (MessageBox(LoadText(4066), MsgButtons::YesNo, MsgIcon::Question, LoadText(4067)) != MsgAnswer::Yes)
            return;
        replace = true;
    }
    // A copy into this folder killed on an earlier run left its temporary here.
    RemoveLeftoverCopies(folder);
    copyShowingProgress(source, target, replace,
                        [logFailure, target](FileCopier::Outcome outcome, const QString &error) {
                            // Success and a cancel by the user need no report; every other outcome
                            // is logged and shown for the target.
                            if (outcome == FileCopier::Copied || outcome == FileCopier::Cancelled)
                                return;
                            logFailure(error);
                            ShowCopyFailure(target);
                        });
}

void ShowExportWindow()
{
    frmExport window(MainWindow());
    ShowModal(&window);
}
