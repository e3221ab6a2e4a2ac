#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The main window's menu bar. Items keep the names the panes use; the
// handlers are connected by the panes that own the commands.
struct MainMenus {
    // Archivo
    QMenu *mnuDatei = nullptr;
    QAction *mnuImport = nullptr, *mnuExport = nullptr, *mnuSetup = nullptr, *mnuEnde = nullptr;

    // The seven Edit menus; exactly one is visible in the bar.
    QMenu *mnuBearb = nullptr;
    QMenu *mnuPopBrenn = nullptr;
    QAction *mnuBrennPlay = nullptr, *mnuBrennDel = nullptr;
    std::array<QAction *, 2> mnuBrennNormal{};

    QMenu *mnuPopKat = nullptr;
    QAction *mnuNeuKat = nullptr, *mnuKatRen = nullptr, *mnuKatDel = nullptr, *mnuKatCut = nullptr,
            *mnuKatPaste = nullptr, *mnuKat2CD = nullptr, *mnuKat2CDProf = nullptr, *mnuKatProp = nullptr;

    QMenu *mnuPopCD = nullptr;
    QAction *mnuCDNew = nullptr, *mnuCDRen = nullptr, *mnuCDDel = nullptr, *mnuCDCopy = nullptr, *mnuCDPaste = nullptr,
            *mnuCD2CD = nullptr, *mnuCD2CDProf = nullptr, *mnuCDProp = nullptr;

    QMenu *mnuPopFile = nullptr;
    QAction *mnuFLinkNavigate = nullptr, *mnuFLinkNew = nullptr, *mnuFLink2Fav = nullptr, *mnuFile2CD = nullptr,
            *mnuFile2CDProf = nullptr, *mnuFile2NewCDProf = nullptr, *mnuFileCut = nullptr, *mnuFilePaste = nullptr,
            *mnuFileDel = nullptr, *mnuFileDelFP = nullptr, *mnuFileRen = nullptr, *mnuFile2WAV = nullptr,
            *mnuFileProp = nullptr, *mnuFileCopy = nullptr;

    QMenu *mnuPopCDFile = nullptr;
    QAction *mnuCDFile2CD = nullptr, *mnuCDFile2CDProf = nullptr, *mnuCDFile2NewCDProf = nullptr,
            *mnuCDFileCopy = nullptr, *mnuCDFilePaste = nullptr, *mnuCDFileDel = nullptr, *mnuCDFileProp = nullptr;

    QMenu *mnuPopLink = nullptr;
    QAction *mnuLinkNavigate = nullptr, *mnuLinkNew = nullptr, *mnuLink2Fav = nullptr, *mnuLinkCut = nullptr,
            *mnuLinkPaste = nullptr, *mnuLinkDel = nullptr, *mnuLinkRen = nullptr, *mnuLinkProp = nullptr,
            *mnuLinkCopy = nullptr;

    // Melodarium: the view filter, index 0..3.
    QMenu *mnuHit = nullptr;
    std::array<QAction *, 4> mnuHitItems{}; // mnuAlles, mnuMP3, mnuWAV, mnuLinks
    QAction *mnuAlles = nullptr, *mnuMP3 = nullptr, *mnuWAV = nullptr, *mnuLinks = nullptr;

    // Grabación
    QMenu *mnuCD = nullptr;
    QAction *mnuCDPspeich = nullptr, *mnuCDPloesch = nullptr, *mnuCDumb = nullptr, *mnuCDBrenn = nullptr,
            *mnuTestMode = nullptr, *mnuDAO = nullptr;
    QMenu *mnuTextExp = nullptr;
    QAction *mnuText2Datei = nullptr, *mnuText2Clip = nullptr;

    // Lector
    QMenu *mnuPlay = nullptr;
    QAction *mnuPStart = nullptr, *mnuPPause = nullptr, *mnuPStop = nullptr, *mnuPNext = nullptr, *mnuPVor = nullptr,
            *mnuPBack = nullptr, *mnuPFirst = nullptr, *mnuPShuffle = nullptr, *mnuPEndlos = nullptr,
            *mnuPAuto = nullptr, *mnuPList = nullptr;

    // Favoritos: filled at run time (index 0 deletes all favourites).
    QMenu *mnuFavoriten = nullptr;

    // Herramientas, ?
    QMenu *mnuExtras = nullptr;
    QAction *mnuSuch = nullptr, *mnuAkt = nullptr;
    QMenu *mnuHilfe = nullptr;
    QAction *mnuStartHilfe = nullptr, *mnuCredits = nullptr;

    // The Edit menus in the order they sit in the bar.
    QList<QMenu *> editMenus() const;
    // The Edit menu's "include in the current CD" item (null: it has none).
    QAction *addToCurrentCD(const QMenu *editMenu) const;
    // Shows this Edit menu alone, with the Edit menus' Alt letter and the
    // add-to-CD key.
    void showEditMenu(QMenu *shown);
};

// The keys of the commands most used from the keyboard, shown in their menus.
// Play and pause share one key, carried by whichever of the two items the
// player's state calls for; "include in the current CD" by the item of the
// Edit menu shown. None of them types a character, so the lists'
// type-to-search keeps every letter, and Space stays the lists' own.
constexpr QKeyCombination PlayPauseKey = Qt::CTRL | Qt::Key_P;
constexpr QKeyCombination StopKey = Qt::CTRL | Qt::Key_Period;
constexpr QKeyCombination NextKey = Qt::CTRL | Qt::Key_Right;
constexpr QKeyCombination PreviousKey = Qt::CTRL | Qt::Key_Left;
constexpr QKeyCombination AddToCDKey = Qt::CTRL | Qt::Key_D;
constexpr QKeyCombination BurnKey = Qt::CTRL | Qt::Key_B;
constexpr QKeyCombination SearchKey = Qt::CTRL | Qt::Key_F;

// Gives the key to item and takes it from the other one.
void MoveMenuKey(QAction *item, QAction *other, QKeyCombination key);

// Builds every menu into the bar (non-native, so hiding an Edit menu works
// the same on every desktop).
void BuildMainMenus(MainMenus &menus, QMenuBar *bar, QWidget *owner);
