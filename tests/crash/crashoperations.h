#pragma once

#include "crashfolder.h"

#include <QStringList>
#include <functional>

// One operation the kill harness interrupts: prepare builds its library in a
// fresh folder (and its shared inputs when missing), setUp opens what the
// work needs, work is the operation itself. Each returns false on failure.
struct CrashOperation {
    QString name;
    std::function<bool(const CrashFolder &)> prepare;
    std::function<bool(const CrashFolder &)> setUp;
    std::function<bool(const CrashFolder &)> work;
};

const CrashOperation *findCrashOperation(const QString &name);
QStringList crashOperationNames();

// Reads the stored settings and opens the library, as a start does.
bool openLibraryAsStarted();
