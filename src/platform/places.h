#pragma once

#include <QString>

// The desktop's own folders that the scan windows offer beside the mounted
// volumes (the Linux counterpart of drive letters).
QString HomeFolder();
QString MusicFolder();    // the user's music folder, whether it exists or not
QString DownloadFolder(); // where the desktop's browsers save downloads
