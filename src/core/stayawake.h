#pragma once

#include <functional>
#include <memory>

// While a long job runs (a burn, the preparation of tracks, a scan, a copy)
// the machine should not go to sleep. A job holds a token for as long as it
// runs; the program installs the desktop's way of keeping awake, and without
// it the tokens do nothing.
using StayAwakeToken = std::shared_ptr<void>;

void SetStayAwakeProvider(std::function<StayAwakeToken()> provider);
StayAwakeToken StayAwake();
