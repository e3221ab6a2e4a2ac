#pragma once

// The exit statuses of quillora-cli.
enum ExitStatus : int {
    ExitOk = 0,
    ExitFailed = 1,      // the command ran and failed (its message says why)
    ExitUsage = 2,       // the command line is wrong
    ExitLibraryHeld = 3, // a running copy of the program holds the library
};
