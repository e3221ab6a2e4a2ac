#include "mainwindowfixture.h"

#include "categoryfixture.h"

#include "core/messagebox.h"
#include "library/librarystate.h"
#include "ui/core/modalwindow.h"

#include <QClipboard>
#include <QGuiApplication>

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
    QGuiApplication::clipboard()->clear();
}

void MainWindowFixture::closeAll()
{
    setModalResponder({});
    window.reset();
    setMainWindow(nullptr);
    Fixture::closeLibrary();
    env.reset();
}
