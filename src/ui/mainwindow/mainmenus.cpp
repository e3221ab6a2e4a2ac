/*
 * Builds the main window's menu bar and records every menu and item in a MainMenus struct.
 * BuildMainMenus adds the top-level menus in bar order through the helpers addMenu, addItem and
 * addHiddenItem, so the pointers are filled before any pane connects to them. Captions come from
 * LoadText by text number, and each object is named after its field. The seven Edit menus share
 * one title and sit side by side. showEditMenu keeps one of them visible and moves the Alt letter
 * and AddToCDKey to it, using the lists from editMenus and addToCurrentCD.
 */
#include "ui/mainwindow/mainmenus.h"

#include "core/texts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The menu's parent is the bar, so Qt deletes it along with the bar. The text number is narrowed
// to qint16 for LoadText; every number used here, such as 5235, fits below 32767.
QMenu *addMenu(QMenuBar *bar, const char *name, int text)
{
    auto *menu = new QMenu(LoadText(qint16(text)), bar);
    menu->setObjectName(QLatin1String(name));
    bar->addMenu(menu);
    return menu;
}

// The menu creates and owns the action that Qt's addAction returns.
QAction *addItem(QMenu *menu, const char *name, int text)
{
    QAction *action = menu->addAction(LoadText(qint16(text)));
    action->setObjectName(QLatin1String(name));
    return action;
}

// Takes a finished caption rather than a text number, so a fixed string such as the mnuDAO one can
// be passed. The field still gets an action, but being hidden and disabled it can be neither seen
// nor triggered, not even by a shortcut.
QAction *addHiddenItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setVisible(false);
    action->setEnabled(false);
    return action;
}

// All seven Edit menus get title 5235. Their creation order here is their order in the bar, and
// editMenus must list them in that same order.
void buildEditMenus(MainMenus &m, QMenuBar *bar)
{
    m.mnuBearb = addMenu(bar, "mnuBearb", 5235);
    // mnuBearb has no items and is the one shown until another Edit menu is chosen.
    m.mnuBearb->setEnabled(false);

    m.mnuPopBrenn = addMenu(bar, "mnuPopBrenn", 5235);
    m.mnuBrennPlay = addItem(m.mnuPopBrenn, "mnuBrennPlay", 5236);
    m.mnuBrennPlay->setVisible(false);
    m.mnuBrennDel = addItem(m.mnuPopBrenn, "mnuBrennDel", 5237);
    m.mnuPopBrenn->addSeparator();
    // These two items are reached by index, 0 and 1, rather than by separate fields.
    m.mnuBrennNormal[0] = addItem(m.mnuPopBrenn, "mnuBrennNormal_0", 5305);
    m.mnuBrennNormal[1] = addItem(m.mnuPopBrenn, "mnuBrennNormal_1", 5306);

    m.mnuPopKat = addMenu(bar, "mnuPopKat", 5235);
    m.mnuNeuKat = addItem(m.mnuPopKat, "mnuNeuKat", 5238);
    m.mnuKatRen = addItem(m.mnuPopKat, "mnuKatRen", 5239);
    m.mnuKatDel = addItem(m.mnuPopKat, "mnuKatDel", 5240);
    m.mnuPopKat->addSeparator();
    m.mnuKatCut = addItem(m.mnuPopKat, "mnuKatCut", 5241);
    m.mnuKatPaste = addItem(m.mnuPopKat, "mnuKatPaste", 5242);
    m.mnuPopKat->addSeparator();
    m.mnuKat2CD = addItem(m.mnuPopKat, "mnuKat2CD", 5243);
    m.mnuKat2CDProf = addItem(m.mnuPopKat, "mnuKat2CDProf", 5244);
    m.mnuPopKat->addSeparator();
    m.mnuKatProp = addItem(m.mnuPopKat, "mnuKatProp", 5245);

    m.mnuPopCD = addMenu(bar, "mnuPopCD", 5235);
    m.mnuCDNew = addItem(m.mnuPopCD, "mnuCDNew", 5246);
    m.mnuCDRen = addItem(m.mnuPopCD, "mnuCDRen", 5247);
    m.mnuCDDel = addItem(m.mnuPopCD, "mnuCDDel", 5248);
    m.mnuPopCD->addSeparator();
    m.mnuCDCopy = addItem(m.mnuPopCD, "mnuCDCopy", 5249);
    m.mnuCDPaste = addItem(m.mnuPopCD, "mnuCDPaste", 5250);
    m.mnuPopCD->addSeparator();
    // This reuses text 5243 from mnuKat2CD. addToCurrentCD maps mnuPopCD to this item.
    m.mnuCD2CD = addItem(m.mnuPopCD, "mnuCD2CD", 5243);
    m.mnuCD2CDProf = addItem(m.mnuPopCD, "mnuCD2CDProf", 5244);
    m.mnuPopCD->addSeparator();
    m.mnuCDProp = addItem(m.mnuPopCD, "mnuCDProp", 5252);

    m.mnuPopFile = addMenu(bar, "mnuPopFile", 5235);
    m.mnuFLinkNavigate = addItem(m.mnuPopFile, "mnuFLinkNavigate", 5263);
    m.mnuFLinkNew = addItem(m.mnuPopFile, "mnuFLinkNew", 5264);
    m.mnuFLink2Fav = addItem(m.mnuPopFile, "mnuFLink2Fav", 5267);
    m.mnuPopFile->addSeparator();
    m.mnuFile2CD = addItem(m.mnuPopFile, "mnuFile2CD", 5254);
    m.mnuFile2CDProf = addItem(m.mnuPopFile, "mnuFile2CDProf", 5255);
    m.mnuFile2NewCDProf = addItem(m.mnuPopFile, "mnuFile2NewCDProf", 5256);
    m.mnuPopFile->addSeparator();
    m.mnuFileCut = addItem(m.mnuPopFile, "mnuFileCut", 5258);
    // Copy is created hidden here and in the link menu, while the CD file menu's Copy item is
    // visible.
    m.mnuFileCopy = addHiddenItem(m.mnuPopFile, "mnuFileCopy", LoadText(5257));
    m.mnuFilePaste = addItem(m.mnuPopFile, "mnuFilePaste", 5250);
    m.mnuPopFile->addSeparator();
    m.mnuFileDel = addItem(m.mnuPopFile, "mnuFileDel", 5268);
    m.mnuFileDelFP = addItem(m.mnuPopFile, "mnuFileDelFP", 5259);
    m.mnuPopFile->addSeparator();
    m.mnuFileRen = addItem(m.mnuPopFile, "mnuFileRen", 5260);
    m.mnuFile2WAV = addItem(m.mnuPopFile, "mnuFile2WAV", 5261);
    m.mnuPopFile->addSeparator();
    m.mnuFileProp = addItem(m.mnuPopFile, "mnuFileProp", 5262);

    m.mnuPopCDFile = addMenu(bar, "mnuPopCDFile", 5235);
    m.mnuCDFile2CD = addItem(m.mnuPopCDFile, "mnuCDFile2CD", 5254);
    m.mnuCDFile2CDProf = addItem(m.mnuPopCDFile, "mnuCDFile2CDProf", 5255);
    m.mnuCDFile2NewCDProf = addItem(m.mnuPopCDFile, "mnuCDFile2NewCDProf", 5256);
    m.mnuPopCDFile->addSeparator();
    m.mnuCDFileCopy = addItem(m.mnuPopCDFile, "mnuCDFileCopy", 5257);
    m.mnuCDFilePaste = addItem(m.mnuPopCDFile, "mnuCDFilePaste", 5250);
    m.mnuPopCDFile->addSeparator();
    m.mnuCDFileDel = addItem(m.mnuPopCDFile, "mnuCDFileDel", 5364);
    m.mnuPopCDFile->addSeparator();
    m.mnuCDFileProp = addItem(m.mnuPopCDFile, "mnuCDFileProp", 5262);

    m.mnuPopLink = addMenu(bar, "mnuPopLink", 5235);
    m.mnuLinkNavigate = addItem(m.mnuPopLink, "mnuLinkNavigate", 5263);
    m.mnuLinkNew = addItem(m.mnuPopLink, "mnuLinkNew", 5264);
    m.mnuLink2Fav = addItem(m.mnuPopLink, "mnuLink2Fav", 5267);
    m.mnuPopLink->addSeparator();
    m.mnuLinkCut = addItem(m.mnuPopLink, "mnuLinkCut", 5258);
    m.mnuLinkCopy = addHiddenItem(m.mnuPopLink, "mnuLinkCopy", LoadText(5257));
    m.mnuLinkPaste = addItem(m.mnuPopLink, "mnuLinkPaste", 5266);
    m.mnuPopLink->addSeparator();
    m.mnuLinkDel = addItem(m.mnuPopLink, "mnuLinkDel", 5268);
    m.mnuPopLink->addSeparator();
    m.mnuLinkRen = addItem(m.mnuPopLink, "mnuLinkRen", 5269);
    m.mnuPopLink->addSeparator();
    m.mnuLinkProp = addItem(m.mnuPopLink, "mnuLinkProp", 5270);

    // Only the empty Edit menu shows until the first tick chooses one.
    m.showEditMenu(m.mnuBearb);
}

void buildCDMenu(MainMenus &m, QMenuBar *bar)
{
    m.mnuCD = addMenu(bar, "mnuCD", 5276);
    m.mnuCDPspeich = addItem(m.mnuCD, "mnuCDPspeich", 5277);
    m.mnuCDPloesch = addItem(m.mnuCD, "mnuCDPloesch", 5278);
    m.mnuCDumb = addItem(m.mnuCD, "mnuCDumb", 5279);
    m.mnuCDBrenn = addItem(m.mnuCD, "mnuCDBrenn", 5280);
    // BurnKey is Ctrl+B. The main tick enables this item only when burning is possible.
    m.mnuCDBrenn->setShortcut(BurnKey);
    m.mnuCD->addSeparator();
    m.mnuTestMode = addItem(m.mnuCD, "mnuTestMode", 5281);
    // Checkable because the main tick reads isChecked to pick the picture set and checked state
    // for button 10.
    m.mnuTestMode->setCheckable(true);
    m.mnuDAO = addHiddenItem(m.mnuCD, "mnuDAO", QStringLiteral("Disc at Once"));
    m.mnuCD->addSeparator();
    // A submenu is made with QMenu::addMenu rather than the addMenu helper, so its object name is
    // set by hand.
    m.mnuTextExp = m.mnuCD->addMenu(LoadText(5282));
    m.mnuTextExp->setObjectName(QStringLiteral("mnuTextExp"));
    m.mnuText2Datei = addItem(m.mnuTextExp, "mnuText2Datei", 5283);
    m.mnuText2Clip = addItem(m.mnuTextExp, "mnuText2Clip", 5284);
}

void buildPlayMenu(MainMenus &m, QMenuBar *bar)
{
    m.mnuPlay = addMenu(bar, "mnuPlay", 5285);
    m.mnuPStart = addItem(m.mnuPlay, "mnuPStart", 5286);
    // PlayPauseKey starts on Start. MoveMenuKey later hands it between Start and Pause as the
    // player's state requires.
    m.mnuPStart->setShortcut(PlayPauseKey);
    m.mnuPPause = addItem(m.mnuPlay, "mnuPPause", 5287);
    m.mnuPStop = addItem(m.mnuPlay, "mnuPStop", 5288);
    m.mnuPStop->setShortcut(StopKey);
    m.mnuPNext = addItem(m.mnuPlay, "mnuPNext", 5289);
    m.mnuPNext->setShortcut(NextKey);
    m.mnuPVor = addItem(m.mnuPlay, "mnuPVor", 5290);
    // mnuPVor and mnuPBack get no shortcut.
    m.mnuPBack = addItem(m.mnuPlay, "mnuPBack", 5291);
    m.mnuPFirst = addItem(m.mnuPlay, "mnuPFirst", 5292);
    m.mnuPFirst->setShortcut(PreviousKey);
    m.mnuPlay->addSeparator();
    m.mnuPShuffle = addItem(m.mnuPlay, "mnuPShuffle", 5293);
    m.mnuPShuffle->setCheckable(true);
    m.mnuPEndlos = addItem(m.mnuPlay, "mnuPEndlos", 5294);
    m.mnuPEndlos->setCheckable(true);
    m.mnuPAuto = addHiddenItem(m.mnuPlay, "mnuPAuto", LoadText(5295));
    m.mnuPlay->addSeparator();
    m.mnuPList = addItem(m.mnuPlay, "mnuPList", 5296);
}

} // namespace

QList<QMenu *> MainMenus::editMenus() const
{
    // Index 0 is the empty mnuBearb. The order matches the bar.
    return {mnuBearb, mnuPopBrenn, mnuPopKat, mnuPopCD, mnuPopFile, mnuPopCDFile, mnuPopLink};
}

// Only four Edit menus have an add-to-CD item. mnuBearb, mnuPopBrenn and mnuPopLink get nullptr,
// which showEditMenu uses to skip the shortcut step.
QAction *MainMenus::addToCurrentCD(const QMenu *editMenu) const
{
    if (editMenu == mnuPopKat)
        return mnuKat2CD;
    if (editMenu == mnuPopCD)
        return mnuCD2CD;
    if (editMenu == mnuPopFile)
        return mnuFile2CD;
    if (editMenu == mnuPopCDFile)
        return mnuCDFile2CD;
    return nullptr;
}

void MainMenus::showEditMenu(QMenu *shown)
{
    // The bar answers a menu's Alt letter whether it shows or not: only the
    // shown Edit menu keeps the letter, so that Alt+E opens it.
    const QString title = LoadText(5235);
    // Example: showing mnuPopFile leaves it visible with "&" in its title, and mnuFile2CD gets
    // Ctrl+D. The other six lose the "&", and mnuKat2CD, mnuCD2CD and mnuCDFile2CD lose their key,
    // so at most one item ever holds AddToCDKey.
    for (QMenu *edit : editMenus()) {
        const bool isShown = edit == shown;
        edit->menuAction()->setVisible(isShown);
        // QString(title) makes a copy, because remove changes the string in place and the shown
        // menu still needs the original title.
        edit->setTitle(isShown ? title : QString(title).remove(QLatin1Char('&')));
        if (QAction *item = addToCurrentCD(edit))
            item->setShortcut(isShown ? QKeySequence(AddToCDKey) : QKeySequence());
    }
}

// The key is cleared from other before it is set on item, so the two never hold it at the same
// moment. other keeps a shortcut that differs from key. Each setShortcut call is skipped when
// nothing would change.
void MoveMenuKey(QAction *item, QAction *other, QKeyCombination key)
{
    if (other->shortcut() == QKeySequence(key))
        other->setShortcut(QKeySequence());
    if (item->shortcut() != QKeySequence(key))
        item->setShortcut(key);
}

void BuildMainMenus(MainMenus &m, QMenuBar *bar, QWidget *owner)
{
    bar->setNativeMenuBar(false);
    // Parenting the bar to owner makes the window delete it.
    bar->setParent(owner);

    m.mnuDatei = addMenu(bar, "mnuDatei", 5230);
    m.mnuImport = addItem(m.mnuDatei, "mnuImport", 5231);
    m.mnuExport = addItem(m.mnuDatei, "mnuExport", 5232);
    m.mnuDatei->addSeparator();
    m.mnuSetup = addItem(m.mnuDatei, "mnuSetup", 5233);
    m.mnuDatei->addSeparator();
    m.mnuEnde = addItem(m.mnuDatei, "mnuEnde", 5234);

    buildEditMenus(m, bar);

    m.mnuHit = addMenu(bar, "mnuHit", 5271);
    // The names line up with text numbers 5272 to 5275 by index. The array length and the loop
    // bound are both 4.
    const char *filterNames[] = {"mnuAlles", "mnuMP3", "mnuWAV", "mnuLinks"};
    for (int i = 0; i < 4; ++i) {
        m.mnuHitItems[size_t(i)] = addItem(m.mnuHit, filterNames[i], 5272 + i);
        m.mnuHitItems[size_t(i)]->setCheckable(true);
    }
    // These named fields point to the same actions as mnuHitItems[0..3], so the two ways of
    // reaching an item always agree.
    m.mnuAlles = m.mnuHitItems[0];
    m.mnuMP3 = m.mnuHitItems[1];
    m.mnuWAV = m.mnuHitItems[2];
    m.mnuLinks = m.mnuHitItems[3];
    // The "all" filter (index 0) starts checked.
    m.mnuAlles->setChecked(true);

    buildCDMenu(m, bar);
    buildPlayMenu(m, bar);

    // The Favourites menu gets no items here.
    m.mnuFavoriten = addMenu(bar, "mnuFavoriten", 5297);

    m.mnuExtras = addMenu(bar, "mnuExtras", 5299);
    m.mnuSuch = addItem(m.mnuExtras, "mnuSuch", 5300);
    // SearchKey is Ctrl+F.
    m.mnuSuch->setShortcut(SearchKey);
    m.mnuAkt = addItem(m.mnuExtras, "mnuAkt", 5301);

    m.mnuHilfe = addMenu(bar, "mnuHilfe", 5302);
    m.mnuStartHilfe = addItem(m.mnuHilfe, "mnuStartHilfe", 5303);
    m.mnuHilfe->addSeparator();
    m.mnuCredits = addItem(m.mnuHilfe, "mnuCredits", 5304);
}
