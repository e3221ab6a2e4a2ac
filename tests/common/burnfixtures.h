#pragma once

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

} // namespace burnfixtures
