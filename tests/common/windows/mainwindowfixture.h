#pragma once

#include "testenv.h"

#include "ui/mainwindow/mainwindow.h"

#include <memory>

// The main window over a fresh library in a fresh environment, for the test
// programs that drive frmMain. A test class derives from it beside QObject and
// calls these from its init() and cleanup(), adding its own rows in between.
class MainWindowFixture {
protected:
    // A new environment and its library, with category 1 current and no hits
    // loaded yet.
    bool openFreshLibrary();
    // The main window over that library, made the program's main window, with
    // an empty clipboard.
    void createWindow();
    // That window as the start shows it: sound ready, controls loaded, shown,
    // and its timer stopped (the test drives every step).
    void showWindowAsStarted();
    // Window, library and environment closed again; modal windows are no
    // longer answered.
    void closeAll();

    frmMain &main() { return *window; }

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<frmMain> window;
};
