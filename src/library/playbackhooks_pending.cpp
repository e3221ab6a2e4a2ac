#include "library/playbackhooks.h"

// The play list window is not built yet.
QTreeWidget *VisiblePlayList() { return nullptr; }
