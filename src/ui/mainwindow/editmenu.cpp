// The pane-dependent Edit menu: which of the seven menus shows, and which of
// its items are enabled. Runs every tick, so it reads only cached counts.
#include "ui/mainwindow/mainwindow.h"

#include "core/soundkinds.h"
#include "core/texts.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "ui/core/itemkeys.h"
#include "ui/core/viewselection.h"
#include "ui/library/libraryviews.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeWidget>

namespace {

// An Edit menu item paired with whether it is enabled for the current pane and selection.
struct Rule {
    QAction *item;
    bool enabled;
};

void applyRules(std::initializer_list<Rule> rules)
{
    for (const Rule &rule : rules)
        rule.item->setEnabled(rule.enabled);
}

} // namespace

// File-list selection and row changes only set flags. PrepareEditMenu recounts lazily and
// synchronizes the hit collection once per change. The clipboard is cached on change, and the
// first call fills the cache at startup.
void frmMain::watchPaneSelections()
{
    auto markDirty = [this] {
        m_selectionDirty = true;
        m_syncDirty = true;
    };
    QAbstractItemModel *model = lstFiles->model();
    connect(lstFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this, markDirty);
    connect(model, &QAbstractItemModel::modelReset, this, markDirty);
    connect(model, &QAbstractItemModel::rowsInserted, this, markDirty);
    connect(model, &QAbstractItemModel::rowsRemoved, this, markDirty);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &frmMain::clipboardChanged);
    clipboardChanged();
}

void frmMain::clipboardChanged()
{
    // The text and its offer are cached so the per-tick menu code never reads the clipboard.
    m_clipboardText = QGuiApplication::clipboard()->text();
    m_clipOffer = CountClipboardOffer(m_clipboardText);
}

void frmMain::recountSelection()
{
    // An entry without a sound counts as a link. Sounds whose type word is neither mp3 nor wav
    // count nowhere. Two mp3s and one link give SelMp3 2, SelLinks 1, SelFiles 2 and SelAll 3.
    m_selMp3 = m_selWav = m_selLinks = 0;
    for (const HitEntry &entry : lstFiles->selectedEntries()) {
        if (!entry.sound) {
            ++m_selLinks;
            continue;
        }
        const QString path = entry.sound->path();
        const QString type = SoundTypeWord(path);
        if (type == QLatin1String("mp3"))
            ++m_selMp3;
        else if (type == QLatin1String("wav"))
            ++m_selWav;
    }
    m_selectionDirty = false;
}

void frmMain::ShowEditMenu(QMenu *menu)
{
    // Showing is skipped only when the same menu is already visible; a hidden current menu is
    // shown again.
    if (!menu || (menu == CurrentEditMenu && menu->menuAction()->isVisible()))
        return;
    Menus.showEditMenu(menu);
    CurrentEditMenu = menu;
}

void frmMain::PrepareEditMenu()
{
    if (!ActivePane)
        return;
    const ClipboardOffer &clip = m_clipOffer;
    // Counts are refreshed only while the file list is active, which covers every branch below
    // that reads them.
    if (ActivePane == lstFiles && m_selectionDirty)
        recountSelection();
    const int SelMp3 = m_selMp3, SelWav = m_selWav, SelLinks = m_selLinks;
    const int SelFiles = SelMp3 + SelWav;
    const int SelAll = SelFiles + SelLinks;

    const QTreeWidgetItem *node = treKategorie->currentItem();
    const QString nodeKey = ItemKey(node);
    const QString parentKey = node ? ItemKey(node->parent()) : QString();
    const QString cdRoot = LoadText(7002);
    // The file list shows an image when the current tree node's parent is the CD root node (text
    // 7002).
    const bool listShowsImage = parentKey == cdRoot;
    const int filter = cmbType->currentIndex();

    if (ActivePane == lstFiles && !listShowsImage) {
        // Filter index 3 gets the link menu. In the file menu, the link items need index 0.
        if (filter == 3) {
            ShowEditMenu(Menus.mnuPopLink);
            applyRules({{Menus.mnuLinkNavigate, SelLinks == 1},
                        {Menus.mnuLinkNew, true},
                        {Menus.mnuLink2Fav, SelLinks > 0},
                        {Menus.mnuLinkCut, SelLinks > 0},
                        {Menus.mnuLinkPaste, clip.ClipLinks > 0},
                        {Menus.mnuLinkDel, SelLinks > 0},
                        {Menus.mnuLinkRen, SelLinks == 1},
                        {Menus.mnuLinkProp, SelLinks == 1}});
        } else {
            ShowEditMenu(Menus.mnuPopFile);
            applyRules({{Menus.mnuFLinkNavigate, SelLinks == 1 && filter == 0},
                        {Menus.mnuFLinkNew, filter == 0},
                        {Menus.mnuFLink2Fav, SelLinks > 0 && filter == 0},
                        {Menus.mnuFile2CD, SelFiles > 0},
                        {Menus.mnuFile2CDProf, SelFiles > 0},
                        {Menus.mnuFile2NewCDProf, true},
                        {Menus.mnuFileCut, SelAll > 0},
                        {Menus.mnuFilePaste, clip.total() > 0},
                        {Menus.mnuFileDel, SelAll > 0},
                        {Menus.mnuFileDelFP, SelFiles > 0},
                        {Menus.mnuFileRen, SelAll == 1},
                        {Menus.mnuFile2WAV, SelMp3 > 0},
                        {Menus.mnuFileProp, SelAll == 1}});
        }
    } else if (ActivePane == lstFiles) {
        ShowEditMenu(Menus.mnuPopCDFile);
        // In an image's list only mp3 and wav rows count. Links are ignored, and paste needs mp3
        // or wav tokens.
        applyRules({{Menus.mnuCDFile2CD, SelFiles > 0},
                    {Menus.mnuCDFile2CDProf, SelFiles > 0},
                    {Menus.mnuCDFileCopy, SelFiles > 0},
                    {Menus.mnuCDFileDel, SelFiles > 0},
                    {Menus.mnuCDFile2NewCDProf, true},
                    {Menus.mnuCDFilePaste, clip.ClipWav + clip.ClipMp3 > 0},
                    {Menus.mnuCDFileProp, SelFiles == 1}});
    } else if (ActivePane == lstBrenner) {
        // An empty track list falls back to the plain Bearb menu.
        if (lstBrenner->rowCount() > 0) {
            ShowEditMenu(Menus.mnuPopBrenn);
            Menus.mnuBrennDel->setEnabled(lstBrenner->selectionModel()->hasSelection());
        } else {
            ShowEditMenu(Menus.mnuBearb);
        }
    } else if (ActivePane == treKategorie && (nodeKey == cdRoot || listShowsImage)) {
        // On the CD root itself, only creating a new image is enabled.
        const bool IsRoot = nodeKey == cdRoot;
        const bool HasFiles = lstFiles->rowCount() > 0;
        ShowEditMenu(Menus.mnuPopCD);
        applyRules({{Menus.mnuCDNew, true},
                    {Menus.mnuCDDel, !IsRoot},
                    {Menus.mnuCDRen, !IsRoot},
                    {Menus.mnuCDProp, !IsRoot},
                    {Menus.mnuCDCopy, HasFiles && !IsRoot},
                    {Menus.mnuCD2CD, HasFiles && !IsRoot},
                    {Menus.mnuCD2CDProf, HasFiles && !IsRoot},
                    {Menus.mnuCDPaste, clip.ClipWav + clip.ClipMp3 > 0 && !IsRoot}});
    } else if (ActivePane == treKategorie) {
        // The "Nr:1" node, the node keyed by text 7001 and the CD root cannot be cut, deleted,
        // renamed or edited.
        const bool Fixed = nodeKey == QLatin1String("Nr:1") || nodeKey == LoadText(7001) || nodeKey == cdRoot;
        const bool HasFiles = lstFiles->rowCount() > 0;
        const QString &text = m_clipboardText;
        const bool katText = text.startsWith(QLatin1String(KatPrefix));
        const bool pasteable = katText || text.startsWith(QLatin1String(KatFilesPrefix))
            || text.startsWith(QLatin1String(CDFilesPrefix)) || text.startsWith(QLatin1String(HttpPrefix));
        ShowEditMenu(Menus.mnuPopKat);
        // Paste needs one of the four prefixes. A "Kat:" text naming the current node itself is
        // refused: "Kat:" is four characters, so "Kat:Nr:5" on node "Nr:5" disables paste.
        applyRules({{Menus.mnuNeuKat, true},
                    {Menus.mnuKatCut, !Fixed},
                    {Menus.mnuKatDel, !Fixed},
                    {Menus.mnuKatRen, !Fixed},
                    {Menus.mnuKatProp, !Fixed},
                    {Menus.mnuKat2CD, HasFiles},
                    {Menus.mnuKat2CDProf, HasFiles},
                    {Menus.mnuKatPaste, pasteable && !(katText && text.mid(4) == nodeKey)}});
    } else {
        ShowEditMenu(Menus.mnuBearb);
    }

    // Runs after the menu is built, whichever pane is active, once per change to the file list.
    if (m_syncDirty) {
        m_syncDirty = false;
        if (const HitCollectionPtr hits = library().colHits)
            hits->SynchronizeSelection(ViewSelection(lstFiles));
    }
}
