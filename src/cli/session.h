#pragma once

// What the commands need of the program, set up the way its start-up does.
// Nothing here shows a window.

// The engines the splash window hosts (MP3 decoding, normalizing,
// recording), created once; the window itself is never shown.
void StartEngines();

// Holds the library for the rest of the run: the single-copy guard of the
// application folder, the settings (the defaults of a first start when there
// are none yet), the data and temporary folders, and the library database,
// opened exclusively. Returns ExitOk, or another exit status after its
// message; ExitLibraryHeld when a running copy of the program holds the
// library.
int OpenLibrary();

// Closes the library and stops the engines.
void CloseSession();

// What an interrupt (Ctrl+C) does: stops a running scan, conversion or burn
// as its Cancel button does, without the button's question.
void CancelRunningWork();
