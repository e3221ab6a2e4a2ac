#pragma once

#include "testenv.h"

#include "ui/mainwindow/mainwindow.h"

#include <QString>
#include <memory>

// The audio engines and a main window with its sound started, in a fresh
// environment that writes the debug log, for the playback and preparation
// tests. A test class derives from it beside QObject and calls these from its
// init() and cleanup().
class AudioWindowFixture {
protected:
    // The new environment, with the debug switch on and debug.log open in it.
    void startEnvironment();
    // The library, the audio engines and the main window with sound started.
    bool openWindow();
    // All of it closed again, the library's hits forgotten.
    void closeAll();
    // What debug.log holds so far.
    QString logText() const;

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<frmMain> m_main;
};
