#pragma once

#include "burning/burnjob.h"

#include <QList>
#include <QString>

// Burning in tests: the splash window's engines as the program starts them,
// and the image recorder as the chosen recorder.
namespace burnfixtures {

// Creates the splash window's recording and audio engines (once per
// process); true when the recording engine starts.
bool startEngines();

// Chooses the image recorder, writing into dataFolder (made when missing)
// with temporary files in tempFolder, at full speed, with no earlier job.
void burnToImages(const QString &dataFolder, const QString &tempFolder);

// Waits, running the event loop, until no burn job runs or is about to run
// (the real write after an accepted test); false after a minute.
bool waitForBurnJobs();

// A burn job over the list, shown in the progress window as the program
// shows it, run to its end (with the real write after an accepted test).
bool runBurn(const QList<BurnTrack> &tracks, const QString &discName, QWidget *listForm, qint32 imageNr = 0,
             LevelMode level = LevelMode::Peak);

} // namespace burnfixtures
