#pragma once

#include <QString>

// The application folder: $QUILLORA_HOME when set, else the per-user data
// folder (~/.local/share/Velmont/Quillora). Holds MP3.mdb and debug.log.
QString ApplicationFolder();

// Company and product names of the program's version record.
QString CompanyName(); // "Velmont"
QString ProductName(); // "Quillora"
