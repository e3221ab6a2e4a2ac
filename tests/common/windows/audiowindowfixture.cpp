/*
 * Sets up a main window with the audio engines over a fresh environment that writes debug.log.
 * closeAll takes everything down in the reverse order of startEnvironment and openWindow.
 */
#include "audiowindowfixture.h"

#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "library/hitdatabase.h"
#include "library/librarystate.h"

#include <QFile>

void AudioWindowFixture::startEnvironment()
{
    m_env = std::make_unique<TestEnvironment>();
    appState().DebugMode = true;
    OpenDebugLog(m_env->path("debug.log"));
}

bool AudioWindowFixture::openWindow()
{
    if (!OpenHitDatabase())
        return false;
    LoadEngines();
    m_main = std::make_unique<frmMain>();
    setMainWindow(m_main.get());
    InitSound();
    return true;
}

void AudioWindowFixture::closeAll()
{
    // The main window pointer is cleared before the window is destroyed. The environment goes last
    // because debug.log lives in its folder.
    setMainWindow(nullptr);
    m_main.reset();
    library().colHits.reset();
    CloseHitDatabase();
    CloseDebugLog();
    m_env.reset();
}

QString AudioWindowFixture::logText() const
{
    QFile log(m_env->path("debug.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}
