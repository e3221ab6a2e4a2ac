#pragma once

#include <QString>

// Waits on the window thread that keep the windows alive: events are
// processed until the time has passed (monotonic clock).
void WaitSeconds(float seconds);
// Waits up to the given seconds, one check a second, for a file to appear.
bool WaitForFile(const QString &path, int seconds);
