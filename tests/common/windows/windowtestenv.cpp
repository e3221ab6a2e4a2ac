// Every window test links this file: its environments mark the playing sound
// in the panes and forget the modal windows' answers when they end.
#include "testenv.h"

#include "ui/core/modalwindow.h"
#include "ui/mainwindow/nowplaying.h"

namespace {

const bool windowHooksSet = [] {
    TestEnvironment::setWindowHooks(InstallPaneHooks, [] { setModalResponder({}); });
    return true;
}();

} // namespace
