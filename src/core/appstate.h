#pragma once

#include <QString>
#include <QtGlobal>

// Process-wide run-time state: the command-line switches, the program mode
// and the shared cancel flag. Lives for the whole run, owned by start-up.
struct AppState {
    bool DebugMode = false;
    bool TestMode = false;
    bool CdLogMode = false;
    bool NoBurner = false;
    bool ForceWizard = false;
    qint16 BurnSpeed = 2;
    qint16 ProcessPriority = 1;
    bool CancelFlag = false;
    QString CurrentVersion;
    QString HelpFile; // the help page shown by F1

    qint16 programMode = 0; // read and written through Get/SetProgramMode
};

AppState &appState();

// Program modes (what long-running activity is under way).
enum ProgramModes : qint16 {
    ModeIdle = 0,
    ModeStarting = 1,
    ModeNormalizing = 2,
    ModeConverting = 5,
    ModePrepared = 7,
    ModeShuttingDown = 9,
};

void SetProgramMode(qint16 mode); // stores 0..9, ignores anything else
qint16 GetProgramMode();
