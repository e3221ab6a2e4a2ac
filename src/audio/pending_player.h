#pragma once

#include <QtGlobal>

// Player pieces the main window needs before the audio module provides them.
qint16 VolumePercent(); // the output volume, 0..100
