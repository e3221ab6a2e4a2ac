#pragma once

#include <functional>

// Runs a handler on the UI thread when the session manager or the user asks
// the process to end (SIGTERM, SIGINT, SIGHUP), so settings get saved.
void installTerminationHandler(std::function<void()> handler);
