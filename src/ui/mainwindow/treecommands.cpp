// The category menu's commands: new, delete, cut, paste, properties.
#include "ui/mainwindow/mainwindow.h"

#include "core/debuglog.h"
#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/categories.h"
#include "library/categorydb.h"
#include "library/libraryservice.h"
#include "library/librarystate.h"
#include "ui/core/itemkeys.h"
#include "ui/core/windowroutines.h"
#include "ui/library/categoryactions.h"
#include "ui/library/categorypropertiesdialog.h"
#include "ui/library/categorytree.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/clipboardoffer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>

namespace {

// "Nr:" and digits of an existing category other than 1.
qint32 cutCategory(const QString &key)
{
    if (!key.startsWith(QLatin1String("Nr:")))
        return 0;
    const qint32 nr = CategoryNumber(key);
    // Category 1 and numbers with no stored record both give 0, meaning nothing to cut; for
    // example "Nr:1" gives 0, and "Nr:7" gives 7 only while category 7 exists.
    return nr > 1 && CategoryDb::category(nr) ? nr : 0;
}

// Re-files the entries named by the tokens of a "KatFiles:" or "CDFiles:"
// text into target; links only from "KatFiles:". False when the text names
// no entry in the exact token form: such a text is not ours.
bool refileTokens(const QString &rest, qint32 target, bool withLinks)
{
    QList<qint32> files;
    QList<qint32> links;
    QString type;
    qint32 number = 0;
    // Tokens that ParseClipboardToken rejects are skipped, so a mixed text files only its
    // well-formed tokens.
    for (const QString &token : rest.split(QLatin1Char(','))) {
        if (!ParseClipboardToken(token, type, number))
            continue;
        // Every type other than "lnk" counts as a file; links are dropped when withLinks is false,
        // as for "CDFiles:" texts.
        if (type != QLatin1String("lnk"))
            files.append(number);
        else if (withLinks)
            links.append(number);
    }
    // False when every token was rejected, or when the text held only links and withLinks was
    // false; the caller then keeps the clipboard.
    if (files.isEmpty() && links.isEmpty())
        return false;
    libraryService().moveEntries(files, links, target);
    return true;
}

} // namespace

void frmMain::mnuNeuKat_Click()
{
    // An image node names no category to create the new one in.
    QTreeWidgetItem *node = treKategorie->currentItem();
    // A null current node does not stop the command: the new category goes into
    // library().currentCategory.
    if (node && !IsCategoryNode(node))
        return;
    // The name is sanitized and cut to 255 characters; an empty result, including a cancelled
    // input, ends the command.
    const QString name = SanitizeName(ShowInput(LoadText(4060), LoadText(4061), QString(), 255)).left(255);
    if (name.isEmpty())
        return;
    // Taken shows the name between two texts; Failed reloads the controls; Done and Refused need
    // nothing further here.
    switch (libraryService().createCategory(name, library().currentCategory)) {
    case LibraryService::NameResult::Taken:
        MessageBox(LoadText(5357) + name + LoadText(5358), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        return;
    case LibraryService::NameResult::Failed:
        LoadControls();
        return;
    case LibraryService::NameResult::Done:
    case LibraryService::NameResult::Refused:
        return;
    }
}

void frmMain::mnuKatDel_Click()
{
    QTreeWidgetItem *node = treKategorie->currentItem();
    if (!node)
        return;
    const QString key = ItemKey(node);
    // Only "Nr:" nodes numbered above 1 can be deleted; the roots, CD nodes and category 1 get a
    // message instead.
    if (!key.startsWith(QLatin1String("Nr:")) || CategoryNumber(key) <= 1) {
        MessageBox(LoadText(4052), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        return;
    }
    if (MessageBox(LoadText(4053), MsgButtons::OkCancel, MsgIcon::Question, LoadText(4054)) != MsgAnswer::Ok)
        return;
    // The parent key is read before DeleteCategory, while the node still stands in the tree.
    const QString parentKey = ItemKey(node->parent());
    DeleteCategory(node);
    // A parent that is the library root (text 7001) makes category 0 current; any other parent
    // makes its own number current.
    library().currentCategory = parentKey == LoadText(7001) ? 0 : CategoryNumber(parentKey);
    rebuildTree(parentKey);
    LoadHitCollection();
}

void frmMain::mnuKatCut_Click()
{
    const QString key = ItemKey(treKategorie->currentItem());
    // The clipboard gets KatPrefix followed by the node key, for example "Nr:7"; category 1 and
    // unknown keys copy nothing.
    if (cutCategory(key) > 0)
        QGuiApplication::clipboard()->setText(QLatin1String(KatPrefix) + key);
}

void frmMain::mnuKatPaste_Click()
{
    pasteIntoNode();
}

void frmMain::mnuKatProp_Click()
{
    QTreeWidgetItem *node = treKategorie->currentItem();
    // Neither a missing node nor the library root has properties to show.
    if (!node || ItemKey(node) == LoadText(7001))
        return;
    ShowCategoryProperties();
    LoadControls();
}

void frmMain::pasteIntoNode()
{
    QTreeWidgetItem *node = treKategorie->currentItem();
    if (!node)
        return;
    const QString key = ItemKey(node);
    const bool libraryRoot = key == LoadText(7001);
    qint32 target = 0;
    if (libraryRoot) {
        // currentCategory is set before the clipboard is read, so it changes even when the paste
        // then does nothing.
        library().currentCategory = 0;
    } else {
        // Only categories take a paste; the CD side does nothing.
        if (!key.startsWith(QLatin1String("Nr:")) || !IsCategoryNode(node))
            return;
        target = CategoryNumber(key);
        if (target <= 0 || !CategoryDb::category(target))
            return;
        library().currentCategory = target;
    }

    // What the paste changed reloads the tree and the list through the
    // library's signals.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.startsWith(QLatin1String(KatPrefix))) {
        // The first four characters are skipped to reach the "Nr:" key that mnuKatCut_Click
        // appended; category 1, unknown numbers and a move onto itself stop here.
        const qint32 moved = cutCategory(text.mid(4));
        if (moved == 0 || moved == target)
            return;
        // A target inside the moved category's subtree ends the paste, so a category never moves
        // beneath itself; at the library root (target 0) this check is skipped.
        if (target != 0 && CategoryDb::isInSubtree(target, moved))
            return;
        libraryService().moveCategory(moved, target);
    } else if (text.startsWith(QLatin1String(KatFilesPrefix)) || text.startsWith(QLatin1String(CDFilesPrefix))) {
        if (libraryRoot)
            return;
        const bool katFiles = text.startsWith(QLatin1String(KatFilesPrefix));
        // Nine characters are skipped for "KatFiles:" and eight for "CDFiles:"; only KatFiles
        // texts carry links.
        if (!refileTokens(text.mid(katFiles ? 9 : 8), target, katFiles))
            return;
    } else if (text.startsWith(QLatin1String(HttpPrefix))) {
        if (libraryRoot)
            return;
        // The URL is cut to 255 characters before the lookup, so a longer URL is matched by its
        // first 255 characters.
        const QString url = text.left(255);
        // A link that is already stored moves into the target; otherwise the user names a new one,
        // and an empty name adds nothing.
        if (const std::optional<qint32> link = CategoryDb::linkByUrl(url)) {
            libraryService().moveEntries({}, {*link}, target);
        } else {
            const QString prompt = url + QStringLiteral("\r\n") + LoadText(4059);
            const QString name = SanitizeName(ShowInput(prompt, LoadText(4058), QString(), 255));
            if (!name.isEmpty())
                libraryService().addLink(name, url, target);
        }
    } else {
        return;
    }
    // Reached after every handled branch, even when the link name was left empty, so a second
    // paste finds an empty clipboard.
    QGuiApplication::clipboard()->clear();
}

void frmMain::rebuildTree(const QString &selectKey)
{
    {
        // With signals blocked, currentItemChanged does not reach treKategorie_NodeClick while the
        // tree reloads; selectNodeByKey runs after the blocker ends.
        const QSignalBlocker quiet(treKategorie);
        LoadCategoryTree(treKategorie, TreeWithCDImages);
    }
    selectNodeByKey(selectKey);
}
