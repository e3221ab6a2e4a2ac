#pragma once

#include "cli/arguments.h"

// The commands of quillora-cli. Each returns its exit status and has written
// its results and messages.

// info FILE...: kind, sample rate, channels, bit rate, exact length, and
// whether the file can go to a CD as it is (or why not).
int InfoCommand(const Arguments &arguments);
// convert FILE OUT [--normalize]: the CD-format WAV the burn would make.
int ConvertCommand(const Arguments &arguments);

// scan FOLDER... [--min-mp3 KB] [--min-wav KB]: the update window's scan.
int ScanCommand(const Arguments &arguments);
// list [CATEGORY]: the category tree, or one category's files and links.
int ListCommand(const Arguments &arguments);
// search TEXT [--performer | --time]: the search window's search.
int SearchCommand(const Arguments &arguments);

// cd list | show NAME | new NAME | add NAME FILE...
int CdCommand(const Arguments &arguments);
// burn NAME [--recorder image|DEVICE] [--test] [--normalize]
int BurnCommand(const Arguments &arguments);
