#pragma once

#include <QtGlobal>

class RecordingEngine;

// Holds the recording engine of the splash window. Creating it loads the
// splash window.
class CDBurner {
public:
    CDBurner();
    qint16 init();                  // the engine's initialisation call
    RecordingEngine *engine() const;
};
