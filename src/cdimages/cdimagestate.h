#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class HitSoundCollection;

// A CD holds 74 minutes (80 with the setting DiscMinutes) in at most 99
// tracks.
qint32 CDCapacityMs();
constexpr int CDMaxTracks = 99;

// The CD image subsystem's process-wide state (not persisted).
struct CDImageState {
    // What the CD combo selects when it is next filled: "CD:" + Nr, or the
    // plain name of an image chosen in the selection window.
    QString currentCD = QStringLiteral("CD:1");
    std::shared_ptr<HitSoundCollection> CDTracks; // the CD pane's tracks, in order
    qint32 CDPaneTotal = 0;                       // ms of the tracks listed in the CD pane
    qint32 TargetCDTotal = 0;                     // ms of the image being added to or trimmed
    qint32 ShownCDNr = 0;                         // the image the file list shows
    bool CDBurnedFlag = false;                    // a real burn completed; cleared by saving or clearing the current CD
};

CDImageState &cdImageState();

// The start-up step of the CD image store.
void InitCDImages();

// The current CD, always present, never deleted.
constexpr qint32 CurrentCDNr = 1;
