/*
 * Builds the main window over a fresh library in a new environment for window tests. closeAll
 * takes things down in reverse, dropping the modal responder first.
 */
#include "mainwindowfixture.h"

#include "categoryfixture.h"

#include "audio/playback.h"
#include "core/messagebox.h"
#include "library/librarystate.h"
#include "ui/core/modalwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

bool MainWindowFixture::openFreshLibrary()
{
    env = std::make_unique<TestEnvironment>();
    if (!Fixture::openLibrary())
        return false;
    library().currentCategory = 1;
    library().colHits.reset();
    return true;
}

void MainWindowFixture::createWindow()
{
    window = std::make_unique<frmMain>();
    setMainWindow(window.get());
    // Cleared so a copy test cannot see text left behind by an earlier test.
    QGuiApplication::clipboard()->clear();
}

void MainWindowFixture::showWindowAsStarted()
{
    createWindow();
    InitSound();
    window->LoadControls();
    // Stopped after LoadControls so that no timer ticks run between the test's steps.
    window->MainTimer->stop();
    window->show();
}

void MainWindowFixture::closeAll()
{
    setModalResponder({});
    window.reset();
    setMainWindow(nullptr);
    Fixture::closeLibrary();
    env.reset();
}
