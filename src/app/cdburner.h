#pragma once

#include <QtGlobal>

class RecordingEngine;

// Holds the recording engine of the run. Creating it loads the engines and
// the splash window.
class CDBurner {
public:
    CDBurner();
    qint16 init(); // the engine's initialisation call
    RecordingEngine *engine() const;
};
